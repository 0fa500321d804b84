// The picker of a parameter group name. The caller reads `GroupName` after OK.
#pragma once

#include "lists/ListDialog.h"

#include <QString>

#include <optional>

class QListWidget;

namespace orvo {

class TORVOGroupForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOGroupForm(QWidget* parent = nullptr);
    ~TORVOGroupForm() override;

    // The chosen group; empty until OK sets it.
    QString GroupName;

    QListWidget* GroupListBox = nullptr;

    // Takes the selected line and closes as confirmed; without a selected
    // line the dialog stays open.
    void OkBtnClick() override;
    // Chooses the double-clicked line, as OK does.
    void GroupListBoxDblClick();
    int helpContext() const override { return 7438; }

protected:
    void fill() override;
};

// The dialog while it exists.
extern TORVOGroupForm* ORVOGroupForm;

// Runs the picker over the lists (through RunDialog) for the parameters
// dialog; the chosen group, or nothing on Cancel.
std::optional<QString> PickParameterGroup(TMainForm* mainForm, ORVOLists* lists, QWidget* parent = nullptr);

}  // namespace orvo
