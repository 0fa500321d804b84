// The pH limit dialog: composes the limit text of a pH parameter from a type
// (equal, between, less than, greater than) and one or two values.
#pragma once

#include "lists/ListDialog.h"

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace orvo {

class TORVOpHEntryForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOpHEntryForm(QWidget* parent = nullptr);
    ~TORVOpHEntryForm() override;

    QGroupBox* TypeGroup = nullptr;
    QButtonGroup* TypeButtons = nullptr;  // ids 0 to 3 in the order of the type texts
    QLabel* Value1Label = nullptr;
    QLineEdit* Value1Edit = nullptr;
    QLabel* Value2Label = nullptr;
    QLineEdit* Value2Edit = nullptr;

    // The chosen type's index; setting it runs TypeGroupClick.
    int typeIndex() const;
    void setTypeIndex(int index);
    // Shows the edits and labels of the chosen type.
    void TypeGroupClick();

    // Reads a limit text into the type and the edits, its numbers shown in
    // the user's locale.
    void setLimitText(const QString& text);
    // The text of the chosen type and the edits, its numbers written with ".".
    QString limitText() const;

    // Refuses, in sight, a value that does not read as a number, and an
    // empty value of a range or a bound; else closes as confirmed.
    void OkBtnClick() override;

    int helpContext() const override { return 129; }

protected:
    void fill() override {}

private:
    TORVOpHEntryForm* m_previous = nullptr;
};

// The dialog while it exists.
extern TORVOpHEntryForm* ORVOpHEntryForm;

// Runs the dialog (through RunDialog) over a limit text; the composed text on
// OK, nothing on Cancel.
std::optional<QString> EditPHLimit(const QString& text, QWidget* parent = nullptr);

}  // namespace orvo
