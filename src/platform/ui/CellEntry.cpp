#include "platform/ui/CellEntry.h"

#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/ui/GridStyle.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace orvo {

namespace {

// Set on a line edit while its refusal is shown.
const char* const kRefusing = "orvoRefusing";

bool IsLeavingKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down opens a cell's drop-down rather than leaving the cell.
        return !(event.modifiers() & ~Qt::KeypadModifier);
    default:
        return IsPlainEnter(event);
    }
}

const CellEntryValidator* EntryValidatorOf(const QLineEdit& edit)
{
    return qobject_cast<const CellEntryValidator*>(edit.validator());
}

}  // namespace

QValidator::State CellEntryValidator::validate(QString& input, int&) const
{
    // The text the editor opened on, nobody having changed it, is the cell's
    // own (EntryReads): Enter leaves it as it stands.
    const auto* edit = qobject_cast<const QLineEdit*>(parent());
    if (edit && !edit->isModified() && input == edit->text())
        return Acceptable;
    return takes(input) ? Acceptable : Intermediate;
}

NumberValidator::NumberValidator(bool wholeNumber, QObject* parent)
    : CellEntryValidator(parent)
    , m_whole(wholeNumber)
{
}

bool NumberValidator::takes(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    if (m_whole)
        ReadInteger(text, &ok);
    else
        ReadEnteredNumber(text, &ok);
    return ok;
}

QString NumberValidator::refusal(const QString& text) const
{
    return NumberRefusal(text, m_whole);
}

QString NumberValidator::refusalCaption() const
{
    return QStringLiteral("Invalid Number");
}

QString NumberExample(const QLocale& locale)
{
    return ScreenNumberText(0.4, locale);
}

QString NumberRefusal(const QString& text, bool wholeNumber, const QLocale& locale)
{
    if (!wholeNumber && IsLocaleGroupedNumber(text, locale))
        return GroupedNumberRefusal(text, locale);
    if (wholeNumber)
        return QStringLiteral(
                   "'%1' is not a valid whole number. Write whole numbers like 1500, without thousands "
                   "separators.")
            .arg(text);
    return QStringLiteral("'%1' is not a valid number. Write numbers like %2 or 1500, without thousands separators.")
        .arg(text, NumberExample(locale));
}

QString GroupedNumberRefusal(const QString& text, const QLocale& locale)
{
    const QString typed = text.trimmed();
    const QString group = locale.groupSeparator();
    QString whole = typed;
    whole.remove(group);
    // With one group separator and no decimal one, the separator may be
    // meant as the decimal point that files use.
    if (typed.count(group) == 1 && !typed.contains(locale.decimalPoint())) {
        QString decimal = typed;
        decimal.replace(group, locale.decimalPoint());
        return QStringLiteral("'%1' can be read as %2 or as %3. Write it as one of them, without thousands separators.")
            .arg(typed, whole, decimal);
    }
    return QStringLiteral("'%1' is written with thousands separators. Write it as %2.").arg(typed, whole);
}

QLineEdit* NewCellEntryEdit(QWidget* parent, CellEntryValidator* validator)
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    validator->setParent(edit);
    edit->setValidator(validator);
    return edit;
}

bool RefuseUnreadEntry(QObject* editor, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return false;
    if (event->type() == QEvent::FocusOut)
        return edit->property(kRefusing).toBool();
    if (event->type() != QEvent::KeyPress || !IsLeavingKey(*static_cast<QKeyEvent*>(event)))
        return false;
    return !EntryReads(edit);
}

bool EntryReads(QWidget* editor)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const CellEntryValidator* validator = edit ? EntryValidatorOf(*edit) : nullptr;
    // A text nobody changed is the cell's own, kept as it stands even where
    // it does not read (written elsewhere, under another locale).
    if (!validator || !edit->isModified() || validator->takes(edit->text()))
        return true;
    const QPointer<QLineEdit> guard(edit);
    edit->setProperty(kRefusing, true);
    ShowMessage(validator->refusal(edit->text()), validator->refusalCaption(), PromptIcon::Warning);
    if (guard) {
        guard->setProperty(kRefusing, false);
        guard->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

}  // namespace orvo
