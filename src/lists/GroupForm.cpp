/*
 * Lists the parameter group names from the lists in a single-selection box; OK or a double click
 * copies the selected name into GroupName and accepts. PickParameterGroup builds the dialog on the
 * stack, gives it the main form and the lists, and returns the name only when the dialog was
 * accepted.
 */
#include "lists/GroupForm.h"

#include "data/ORVOLists.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GuardedConnect.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace orvo {

TORVOGroupForm* ORVOGroupForm = nullptr;

TORVOGroupForm::TORVOGroupForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOGroupForm = this;
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Select Group"));

    GroupListBox = new QListWidget(this);
    GroupListBox->setObjectName(QStringLiteral("GroupListBox"));
    GroupListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    GroupListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConnectGuarded(GroupListBox, &QListWidget::itemDoubleClicked, this, &TORVOGroupForm::GroupListBoxDblClick);

    layOut({}, GroupListBox);
    resize(260, 360);
}

TORVOGroupForm::~TORVOGroupForm()
{
    // Clears the global only if it still points here, so destroying an older instance leaves a
    // newer one registered.
    if (ORVOGroupForm == this)
        ORVOGroupForm = nullptr;
}

void TORVOGroupForm::fill()
{
    // Blocks the box's signals while items are added.
    const QSignalBlocker blocker(GroupListBox);
    if (const ORVOLists* source = lists()) {
        for (const QString& name : source->ParameterGroups)
            GroupListBox->addItem(name);
    }
}

void TORVOGroupForm::OkBtnClick()
{
    const QList<QListWidgetItem*> selected = GroupListBox->selectedItems();
    // With nothing selected OK does nothing and GroupName keeps its previous value.
    if (selected.isEmpty())
        return;
    GroupName = selected.first()->text();
    accept();
}

void TORVOGroupForm::GroupListBoxDblClick()
{
    OkBtnClick();
}

std::optional<QString> PickParameterGroup(TMainForm* mainForm, ORVOLists* lists, QWidget* parent)
{
    TORVOGroupForm dialog(parent);
    dialog.MainForm = mainForm;
    dialog.Lists = lists;
    // Any result other than Accepted, including closing by the frame, yields no group.
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GroupName;
}

}  // namespace orvo
