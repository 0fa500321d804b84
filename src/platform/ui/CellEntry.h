// Texts typed into grid cells that hold a value (a number, a date): what
// is typed shows as typed, nothing is dropped on the way, and Enter or Tab
// on a text that does not read refuses it where it stands, with a message
// that shows the form the cell expects. The editor stays open with the
// typing to correct, and the cell keeps its value meanwhile. One rule for
// every grid of the program, the lab editor's and the reference lists'.
#pragma once

#include <QLocale>
#include <QValidator>

class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace orvo {

// The key filter of such a cell: it takes every keystroke (Intermediate for
// a text the cell does not take, never Invalid) and knows the texts the cell
// takes and how to refuse the others. Owned by its line edit, it takes the
// text that edit opened on until somebody changes it.
class CellEntryValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const final;

    // Whether the cell takes the text as a value.
    virtual bool takes(const QString& text) const = 0;
    // The message that refuses a text the cell does not take, and its caption.
    virtual QString refusal(const QString& text) const = 0;
    virtual QString refusalCaption() const = 0;
};

// A decimal number in the user's locale, "." also accepted, or a whole
// number; empty is taken (an empty cell). A group separator or the other
// decimal separator ("0,4" or "1,000" where the locale's is ".") makes the
// text one that does not read: it is refused, never read as 4, 1 or 1000.
// Where the locale's is "," and its group separator ".", a text in the
// grouped form ("1.000") means one thousand to one reader and one to
// another: it is refused too, while "0.4" and "1.2345" read with ".".
class NumberValidator : public CellEntryValidator {
    Q_OBJECT

public:
    explicit NumberValidator(bool wholeNumber, QObject* parent = nullptr);

    bool takes(const QString& text) const override;
    QString refusal(const QString& text) const override;
    QString refusalCaption() const override;

private:
    bool m_whole = false;
};

// The form a decimal number is written in, as the refusals show it ("0.4",
// or "0,4" where that is the locale's separator).
QString NumberExample(const QLocale& locale = QLocale());
// The message that refuses a number text.
QString NumberRefusal(const QString& text, bool wholeNumber, const QLocale& locale = QLocale());
// The message that refuses a text in the locale's grouped form
// (IsLocaleGroupedNumber), showing the form of each number it can mean.
QString GroupedNumberRefusal(const QString& text, const QLocale& locale = QLocale());

// The editor of such a cell: a line edit without a frame, with the cell's
// key filter (which it then owns).
QLineEdit* NewCellEntryEdit(QWidget* parent, CellEntryValidator* validator);

// For a cell delegate's event filter, before its own handling: Enter, Tab,
// Backtab, Up or Down (the keys that commit and leave a cell) on a line edit
// whose CellEntryValidator does not take the text typed into it shows the
// refusal and takes the key (true). A text that nobody changed since the
// editor opened is the cell's own and is never refused. While the refusal is shown, the editor's loss of
// the focus to it is taken as well, so that the delegate does not close it.
bool RefuseUnreadEntry(QObject* editor, QEvent* event);

// The same check for a commit from outside the editor (Save): false, with
// the refusal shown and the editor given the focus back, when `editor` is
// such a line edit holding a text its cell does not take.
bool EntryReads(QWidget* editor);

}  // namespace orvo
