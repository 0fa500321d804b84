/*
 * Runs the parameter dialog, which shows and edits the shared parameter list one group at a time.
 * The group drop-down chooses which group the grid shows. The grid is written back into the list
 * (StoreGroup) before the group changes, before a parameter moves to another group, and on OK.
 * Rows come from ParameterRows, are sorted by the chosen column and are edited in place. Cancel
 * reloads the list, dropping every group stored since it was loaded. In select mode all editing is
 * switched off, and OK or a double click only hands back the current row's cells through
 * selectedParameter. CurrentGroup must name the group the grid shows whenever StoreGroup runs,
 * since it decides which parameters the grid's rows replace.
 */
#include "lists/ParametersForm.h"

#include "data/ORVOLists.h"
#include "lists/GroupForm.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FormComboBox.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

// Points to the dialog constructed last; the destructor clears it only while it still points to
// that dialog.
TORVOParametersForm* ORVOParametersForm = nullptr;

TORVOParametersForm::TORVOParametersForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOParametersForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOParametersForm::CancelBtnClick);
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Parameters"));

    GroupComboBox = new FormComboBox(this);
    GroupComboBox->setObjectName(QStringLiteral("GroupComboBox"));
    GroupComboBox->setEditable(false);
    GroupComboBox->setMinimumWidth(200);
    // activated is emitted only for a choice the user makes, not when code sets the index, so only
    // the user's choice stores the shown group.
    ConnectGuarded(GroupComboBox, &QComboBox::activated, this, &TORVOParametersForm::GroupComboBoxChange);

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new parameter"),
                        &TORVOParametersForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected parameter"),
                           &TORVOParametersForm::RemoveBtnClick);
    ChangeBtn = makeButton("ChangeBtn", QStringLiteral("Change Group"),
                           QStringLiteral("Change the selected parameter's group"),
                           &TORVOParametersForm::ChangeBtnClick);
    ParamUpBtn = makeButton("ParamUpBtn", QString(), QStringLiteral("Move parameter up"),
                            &TORVOParametersForm::ParamUpBtnClick);
    ParamUpBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ParamDownBtn = makeButton("ParamDownBtn", QString(), QStringLiteral("Move parameter down"),
                              &TORVOParametersForm::ParamDownBtnClick);
    ParamDownBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    // One row from the start, so that the placeholder row can be set before fill runs.
    ParameterGrid = new QTableWidget(1, kParamColumnCount, this);
    ParameterGrid->setObjectName(QStringLiteral("ParameterGrid"));
    ParameterGrid->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("CAS Registry Number"),
                                              QStringLiteral("Type"), QStringLiteral("Alias Name"),
                                              QStringLiteral("Alias Code"), QStringLiteral("ID")});
    ParameterGrid->horizontalHeaderItem(kParamNameColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ParameterGrid->verticalHeader()->hide();
    SetUpGrid(*ParameterGrid);
    // The Type column is edited through a choice of the DissolvedTexts, the texts that
    // DissolvedCode reads back when the group is stored.
    ParameterGrid->setItemDelegateForColumn(kParamTypeColumn, new ChoiceDelegate(DissolvedTexts(), ParameterGrid));
    // The ID cell is read-only and hidden, yet it travels with its row through sorting, moving and
    // storing; it is what ties a row to its parameter.
    MarkReadOnlyColumn(*ParameterGrid, kParamIDColumn, palette().color(QPalette::Base));
    ParameterGrid->setColumnHidden(kParamIDColumn, true);
    ParameterGrid->setColumnWidth(kParamNameColumn, 220);
    ParameterGrid->setColumnWidth(kParamCASColumn, 150);
    ParameterGrid->horizontalHeader()->setSortIndicatorShown(true);
    ParameterGrid->horizontalHeader()->setSortIndicator(kParamNameColumn, Qt::AscendingOrder);
    // Until fill runs, the grid holds only the placeholder row, whose ID is "0".
    SetGridRow(*ParameterGrid, 0, EmptyParameterRow());
    // Every header click sorts ascending by that column; SortByColumn keeps the column for later
    // refills.
    ConnectGuarded(ParameterGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   &TORVOParametersForm::SortByColumn);
    ConnectGuarded(ParameterGrid, &QTableWidget::cellDoubleClicked, this, &TORVOParametersForm::ParameterGridDblClick);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* groupLabel = new QLabel(QStringLiteral("Group:"), body);
    groupLabel->setBuddy(GroupComboBox);
    top->addWidget(groupLabel);
    top->addWidget(GroupComboBox);
    top->addWidget(AddBtn);
    top->addWidget(RemoveBtn);
    top->addWidget(ChangeBtn);
    top->addStretch(1);
    bodyLayout->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ParameterGrid, 1);
    auto* side = new QVBoxLayout;
    side->addStretch(1);
    side->addWidget(ParamUpBtn);
    side->addWidget(ParamDownBtn);
    side->addStretch(1);
    middle->addLayout(side);
    bodyLayout->addLayout(middle, 1);
    layOut({}, body);
    resize(820, 460);
}

TORVOParametersForm::~TORVOParametersForm()
{
    if (ORVOParametersForm == this)
        ORVOParametersForm = nullptr;
}

void TORVOParametersForm::fill()
{
    // In select mode the dialog only shows the list: the editing buttons go, every column becomes
    // read-only in the tooltip colour, and a click selects the whole row.
    if (SelectMode) {
        ChangeBtn->hide();
        AddBtn->hide();
        RemoveBtn->hide();
        const QColor info = palette().color(QPalette::ToolTipBase);
        for (int column = 0; column < kParamColumnCount; ++column)
            MarkReadOnlyColumn(*ParameterGrid, column, info);
        ParameterGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    {
        // No signal of the drop-down reaches a receiver while it is cleared and refilled.
        const QSignalBlocker blocker(GroupComboBox);
        GroupComboBox->clear();
        if (const ORVOLists* source = lists()) {
            for (const QString& group : source->ParameterGroups)
                GroupComboBox->addItem(group);
        }
        GroupComboBox->setCurrentIndex(GroupComboBox->count() > 0 ? 0 : -1);
    }
    // CurrentGroup is set without StoreGroup: the grid still holds what it showed before the
    // refill, and that must not be written into the list.
    CurrentGroup = GroupComboBox->count() > 0 ? GroupComboBox->itemText(0) : QString();
    showGroupSorted();
}

void TORVOParametersForm::showGroupSorted()
{
    FillGroupGrid();
    SortGrid();
    // The sort carries the current row along with its parameter; the first
    // row shown is the one a picker's OK takes without a click.
    ParameterGrid->setCurrentCell(0, kParamNameColumn);
}

void TORVOParametersForm::FillGroupGrid()
{
    const ORVOLists* source = lists();
    // Without lists the grid gets no rows, only the placeholder.
    FillListGrid(*ParameterGrid, source ? ParameterRows(source->Parameters, CurrentGroup) : std::vector<QStringList>(),
                 EmptyParameterRow());
    // The first data row starts out current.
    ParameterGrid->setCurrentCell(0, kParamNameColumn);
}

void TORVOParametersForm::StoreGroup()
{
    // If StoreGroupParameters throws, the assignment never happens: the list keeps what it held,
    // and the exception goes on to the caller.
    if (ORVOLists* target = lists())
        target->Parameters = StoreGroupParameters(target->Parameters, CurrentGroup, StoredListGridRows(*ParameterGrid));
}

void TORVOParametersForm::SortGrid()
{
    const QSignalBlocker blocker(ParameterGrid);
    // Always ascending; with signals blocked, reordering the items reaches no receiver.
    ParameterGrid->sortItems(m_sortColumn, Qt::AscendingOrder);
}

void TORVOParametersForm::SortByColumn(int column)
{
    // Any column outside the six known ones is ignored, and the sort column stays as it was.
    if (column < 0 || column >= kParamColumnCount)
        return;
    m_sortColumn = column;
    ParameterGrid->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    SortGrid();
}

void TORVOParametersForm::GroupComboBoxChange()
{
    // The picker only shows: its grid is never written back.
    if (!SelectMode)
        StoreGroup();
    // Read only after the store, so the old group's rows went into the old group.
    CurrentGroup = GroupComboBox->currentText();
    showGroupSorted();
}

void TORVOParametersForm::AddBtnClick()
{
    const ORVOLists* source = lists();
    QStringList row = EmptyParameterRow();
    // The grid's ID cells count as well, so a second Add before any store still gets a new number.
    // For example, with 12 the largest stored ID and a row with 13 just added, the next row gets
    // 14. If an ID cell is not a number, NextParameterID throws and no row is added.
    row[kParamIDColumn] = IntegerText(
        NextParameterID(source ? source->Parameters : TParameters(), GridRows(*ParameterGrid), database()));
    AddListGridRow(*ParameterGrid, row);
}

void TORVOParametersForm::RemoveBtnClick()
{
    RemoveListGridRow(*ParameterGrid, EmptyParameterRow());
}

void TORVOParametersForm::ChangeBtnClick()
{
    const int row = ParameterGrid->currentRow();
    ORVOLists* target = lists();
    // Nothing happens without a list, with the grid disabled, or with no current row.
    if (!target || !ParameterGrid->isEnabled() || row < 0 || row >= ParameterGrid->rowCount())
        return;
    const std::optional<QString> group = PickParameterGroup(MainForm, target, this);
    // The group picker was cancelled, so nothing is stored or moved.
    if (!group)
        return;
    // The ID is read before the store; StoreGroup rebuilds the list from the grid but leaves the
    // grid's rows as they are.
    const int parameterID = StrictInteger(GridRowTexts(*ParameterGrid, row).value(kParamIDColumn));
    // Storing first keeps the edits of the shown group, and lets a row added
    // since the last store move as well.
    StoreGroup();
    // False when no parameter carries the row's ID; the form then stays on the group it shows.
    if (!MoveParameterToGroup(target->Parameters, parameterID, *group))
        return;
    CurrentGroup = *group;
    {
        const QSignalBlocker blocker(GroupComboBox);
        // The drop-down follows CurrentGroup by text; with two items of the same text the last one
        // is chosen. With signals blocked, this reaches no receiver.
        for (int i = GroupComboBox->count() - 1; i >= 0; --i) {
            if (GroupComboBox->itemText(i) == CurrentGroup) {
                GroupComboBox->setCurrentIndex(i);
                break;
            }
        }
    }
    // FillGroupGrid alone: the new group is shown in list order, not re-sorted.
    FillGroupGrid();
}

// Swaps the cell texts of the current row and its neighbour, since row order becomes GroupIndex
// order when the group is stored. For example, with rows A, B, C and C current, by = -1 gives A,
// C, B with row 1 current. Up on the first row or down on the last does nothing.
void TORVOParametersForm::moveCurrentRow(int by)
{
    const int row = ParameterGrid->currentRow();
    const int other = row + by;
    if (row < 0 || other < 0 || other >= ParameterGrid->rowCount())
        return;
    const QStringList moving = GridRowTexts(*ParameterGrid, row);
    SetGridRow(*ParameterGrid, row, GridRowTexts(*ParameterGrid, other));
    SetGridRow(*ParameterGrid, other, moving);
    const QSignalBlocker blocker(ParameterGrid);
    // The current cell moves with the row and keeps its column, or takes column 0 when there is
    // none.
    ParameterGrid->setCurrentCell(other, std::max(ParameterGrid->currentColumn(), 0));
}

void TORVOParametersForm::ParamUpBtnClick()
{
    moveCurrentRow(-1);
}

void TORVOParametersForm::ParamDownBtnClick()
{
    moveCurrentRow(1);
}

void TORVOParametersForm::OkBtnClick()
{
    // In the editor, a failed save keeps the dialog open; the stored group stays in the list.
    if (!SelectMode) {
        StoreGroup();
        if (ORVOLists* target = lists(); target && !target->SaveParameters())
            return;
    }
    accept();
}

void TORVOParametersForm::CancelBtnClick()
{
    // Reloading drops every group stored and every move made since the list was loaded.
    if (ORVOLists* source = lists())
        source->LoadParameters();
    QDialog::reject();
}

void TORVOParametersForm::ParameterGridDblClick()
{
    if (SelectMode)
        OkBtnClick();
}

std::optional<ParameterChoice> TORVOParametersForm::selectedParameter() const
{
    const int row = ParameterGrid->currentRow();
    // With no current row the first row is taken, the one showGroupSorted makes current.
    if (!ParameterGrid->isEnabled() || ParameterGrid->rowCount() == 0)
        return std::nullopt;
    return ParameterChoiceFromRow(GridRowTexts(*ParameterGrid, row < 0 ? 0 : row));
}

std::optional<ParameterChoice> PickParameter(TMainForm* mainForm, ORVOLists* lists, QWidget* parent)
{
    // The dialog lives on the stack; its destructor clears ORVOParametersForm when PickParameter
    // returns.
    TORVOParametersForm dialog(parent);
    dialog.MainForm = mainForm;
    dialog.Lists = lists;
    // Set before RunDialog, so that fill, which reads SelectMode, sets the dialog up as a picker.
    dialog.SelectMode = true;
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read after the dialog has closed but before it is destroyed, so the grid still holds the
    // chosen row.
    return dialog.selectedParameter();
}

}  // namespace orvo
