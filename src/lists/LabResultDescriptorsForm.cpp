/*
 * Edits the lab result descriptors in a grid of name and type rows, with a lookup-value list
 * beside it that is shown only while the current row's type is "Lookup". RowValues runs parallel
 * to the grid rows; each handler that adds, removes or swaps grid rows changes RowValues at the
 * same index. Edits in the lookup list are copied back into the current row's RowValues entry when
 * an editor closes or a value is removed. OK checks the rows, stores them and saves; Cancel and
 * Escape reload the list from storage before closing.
 */
#include "lists/LabResultDescriptorsForm.h"

#include "data/ORVOLists.h"
#include "lists/ListGrid.h"
#include "platform/Prompt.h"
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvo {

TORVOLabResultDescriptorsForm* ORVOLabResultDescriptorsForm = nullptr;

TORVOLabResultDescriptorsForm::TORVOLabResultDescriptorsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOLabResultDescriptorsForm = this;
    setWindowTitle(QStringLiteral("Lab Result Descriptors"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new descriptor"),
                        &TORVOLabResultDescriptorsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Delete the selected descriptor"),
                           &TORVOLabResultDescriptorsForm::RemoveBtnClick);
    MoveUpBtn = makeButton("MoveUpBtn", QStringLiteral("Move Up"),
                           QStringLiteral("Move the selected descriptor up in the list"),
                           &TORVOLabResultDescriptorsForm::MoveUpBtnClick);
    MoveDownBtn = makeButton("MoveDownBtn", QStringLiteral("Move Down"),
                             QStringLiteral("Move the selected descriptor down in the list"),
                             &TORVOLabResultDescriptorsForm::MoveDownBtnClick);
    AddLookupBtn = makeButton("AddLookupBtn", QStringLiteral("Add"), QStringLiteral("Add a new lookup value"),
                              &TORVOLabResultDescriptorsForm::AddLookupBtnClick);
    RemoveLookupBtn = makeButton("RemoveLookupBtn", QStringLiteral("Remove"),
                                 QStringLiteral("Remove the selected lookup value"),
                                 &TORVOLabResultDescriptorsForm::RemoveLookupBtnClick);

    // The Cancel button reloads the list; closing by the window frame does not.
    disconnect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, &TORVOLabResultDescriptorsForm::CancelBtnClick);

    // The grid starts with one row, so it never has zero rows; fill sets RowValues to match.
    DescriptorGrid = new QTableWidget(1, kDescriptorColumnCount, this);
    DescriptorGrid->setObjectName(QStringLiteral("DescriptorGrid"));
    DescriptorGrid->setHorizontalHeaderLabels({QStringLiteral("Descriptor"), QStringLiteral("Type")});
    DescriptorGrid->verticalHeader()->hide();
    SetUpGrid(*DescriptorGrid);
    DescriptorGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The type column is edited through a drop-down of the type names; the name column uses the
    // default editor.
    DescriptorGrid->setItemDelegateForColumn(kDescriptorTypeColumn,
                                             new ChoiceDelegate(DescriptorTypeNames(), DescriptorGrid));
    DescriptorGrid->setColumnWidth(kDescriptorNameColumn, 240);
    DescriptorGrid->setColumnWidth(kDescriptorTypeColumn, 132);
    SetGridRow(*DescriptorGrid, 0, NewDescriptorRow());
    ConnectGuarded(DescriptorGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // currentCellChanged reports row -1 when there is no current cell; that case is ignored.
        if (row >= 0)
            DescriptorGridSelectCell(column, row);
    });
    // A click on the cell that is already current selects it again.
    ConnectGuarded(DescriptorGrid, &QTableWidget::cellPressed, this,
                   [this](int row, int column) { DescriptorGridSelectCell(column, row); });
    // Only edits by the user reach here: the program writes rows with the
    // grid's signals blocked.
    ConnectGuarded(DescriptorGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // Only a type change can show or hide the lookup list; name edits leave it as it is.
        if (column != kDescriptorTypeColumn)
            return;
        const QTableWidgetItem* item = DescriptorGrid->item(row, column);
        DescriptorGridComboChange(column, row, item ? item->text() : QString());
    });

    LookupList = new QListWidget(this);
    LookupList->setObjectName(QStringLiteral("LookupList"));
    // The list shows its values sorted, and rebuildSelectedValues reads them in shown order, so
    // the stored values are sorted too.
    LookupList->setSortingEnabled(true);
    LookupList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::SelectedClicked);
    // closeEditor fires whenever an item editor closes, so every finished edit rewrites the
    // current row's values.
    ConnectGuarded(LookupList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                   &TORVOLabResultDescriptorsForm::LookupListEditDone);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(DescriptorGrid, 3);
    auto* lookup = new QVBoxLayout;
    auto* lookupButtons = new QHBoxLayout;
    lookupButtons->addWidget(AddLookupBtn);
    lookupButtons->addWidget(RemoveLookupBtn);
    lookupButtons->addStretch(1);
    lookup->addLayout(lookupButtons);
    lookup->addWidget(LookupList, 1);
    bodyLayout->addLayout(lookup, 2);
    layOut({AddBtn, RemoveBtn, MoveUpBtn, MoveDownBtn}, body);
    setLookupVisible(false);
    resize(680, 420);
}

TORVOLabResultDescriptorsForm::~TORVOLabResultDescriptorsForm()
{
    if (ORVOLabResultDescriptorsForm == this)
        ORVOLabResultDescriptorsForm = nullptr;
}

void TORVOLabResultDescriptorsForm::fill()
{
    const ORVOLists* source = lists();
    // A missing lists object is treated as an empty list.
    const TLabResultDescriptors descriptors = source ? source->LabResultDescriptors : TLabResultDescriptors();
    const QSignalBlocker blocker(DescriptorGrid);
    // An empty list shows one blank "Normal" row; on OK it counts as untouched and is skipped, so
    // saving keeps the list empty.
    if (descriptors.empty()) {
        DescriptorGrid->setRowCount(1);
        SetGridRow(*DescriptorGrid, 0, NewDescriptorRow());
        RowValues.assign(1, SValues());
    } else {
        const std::vector<QStringList> rows = DescriptorRows(descriptors);
        DescriptorGrid->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < DescriptorGrid->rowCount(); ++r)
            SetGridRow(*DescriptorGrid, r, rows[static_cast<std::size_t>(r)]);
        RowValues = DescriptorRowValues(descriptors);
    }
    // The blocker is still alive here, so this emits no currentCellChanged.
    DescriptorGrid->setCurrentCell(0, kDescriptorNameColumn);
    // The lookup values shown belong to the current row from the start, not
    // only once a row is clicked.
    showLookupValues(0);
}

void TORVOLabResultDescriptorsForm::setLookupVisible(bool visible)
{
    LookupList->setVisible(visible);
    AddLookupBtn->setVisible(visible);
    RemoveLookupBtn->setVisible(visible);
}

void TORVOLabResultDescriptorsForm::showLookupValues(int row)
{
    // A null item (row -1 or past the end) hides the list like a non-"Lookup" type does.
    const QTableWidgetItem* type = DescriptorGrid->item(row, kDescriptorTypeColumn);
    if (!type || type->text() != QLatin1String("Lookup")) {
        setLookupVisible(false);
        return;
    }
    setLookupVisible(true);
    LookupList->clear();
    // When RowValues has no entry for the row, the list is shown empty.
    if (row >= 0 && static_cast<std::size_t>(row) < RowValues.size()) {
        for (const QString& value : RowValues[static_cast<std::size_t>(row)].Values)
            LookupList->addItem(value);
    }
    // Makes every item editable so the list's edit triggers can open an editor on it.
    for (int i = 0; i < LookupList->count(); ++i)
        LookupList->item(i)->setFlags(LookupList->item(i)->flags() | Qt::ItemIsEditable);
}

void TORVOLabResultDescriptorsForm::DescriptorGridSelectCell(int /*column*/, int row)
{
    showLookupValues(row);
}

void TORVOLabResultDescriptorsForm::DescriptorGridComboChange(int column, int row, const QString& text)
{
    // Choosing another type only hides the list; the row's RowValues entry is kept, so switching
    // back to "Lookup" shows the old values. DescriptorsFromRows still drops them for a row that
    // is not "Lookup".
    if (column == kDescriptorTypeColumn && text == QLatin1String("Lookup"))
        showLookupValues(row);
    else
        setLookupVisible(false);
}

void TORVOLabResultDescriptorsForm::selectRow(int row)
{
    {
        const QSignalBlocker blocker(DescriptorGrid);
        // Keeps the current column, or column 0 when there is none (-1). Blocking avoids a second
        // showLookupValues from currentCellChanged.
        DescriptorGrid->setCurrentCell(row, std::max(DescriptorGrid->currentColumn(), 0));
    }
    // The lookup list always belongs to the selected row, so that an edit
    // there can only change that row's values.
    showLookupValues(row);
}

void TORVOLabResultDescriptorsForm::AddBtnClick()
{
    const int row = DescriptorGrid->rowCount();
    {
        const QSignalBlocker blocker(DescriptorGrid);
        DescriptorGrid->setRowCount(row + 1);
        SetGridRow(*DescriptorGrid, row, NewDescriptorRow());
    }
    // Resizing and then resetting the entry also clears any values left at that index.
    RowValues.resize(static_cast<std::size_t>(row) + 1);
    RowValues[static_cast<std::size_t>(row)] = SValues();
    selectRow(row);
    EditGridRow(*DescriptorGrid, row);
}

void TORVOLabResultDescriptorsForm::RemoveBtnClick()
{
    const int row = DescriptorGrid->currentRow();
    if (row < 0 || row >= DescriptorGrid->rowCount())
        return;
    // The last row is blanked instead of removed, so the grid keeps one row, as fill gives for an
    // empty list.
    if (DescriptorGrid->rowCount() <= 1) {
        {
            const QSignalBlocker blocker(DescriptorGrid);
            DescriptorGrid->setRowCount(1);
            SetGridRow(*DescriptorGrid, 0, NewDescriptorRow());
        }
        RowValues.assign(1, SValues());
        selectRow(0);
        return;
    }
    {
        const QSignalBlocker blocker(DescriptorGrid);
        DescriptorGrid->removeRow(row);
    }
    if (static_cast<std::size_t>(row) < RowValues.size())
        RowValues.erase(RowValues.begin() + row);
    // Example: removing row 2 of 3 selects the new last row 1; removing row 0 of 3 selects the new
    // row 0.
    selectRow(std::min(row, DescriptorGrid->rowCount() - 1));
}

void TORVOLabResultDescriptorsForm::exchangeRows(int row, int other)
{
    // Swaps the texts of both rows and their values, and moves the selection with the moved row.
    const QStringList moving = GridRowTexts(*DescriptorGrid, row);
    SetGridRow(*DescriptorGrid, row, GridRowTexts(*DescriptorGrid, other));
    SetGridRow(*DescriptorGrid, other, moving);
    const auto a = static_cast<std::size_t>(row);
    const auto b = static_cast<std::size_t>(other);
    // The values are swapped only when both rows have entries.
    if (a < RowValues.size() && b < RowValues.size())
        std::swap(RowValues[a], RowValues[b]);
    selectRow(other);
}

void TORVOLabResultDescriptorsForm::MoveUpBtnClick()
{
    const int row = DescriptorGrid->currentRow();
    if (row > 0 && row < DescriptorGrid->rowCount())
        exchangeRows(row, row - 1);
}

void TORVOLabResultDescriptorsForm::MoveDownBtnClick()
{
    const int row = DescriptorGrid->currentRow();
    if (row >= 0 && row < DescriptorGrid->rowCount() - 1)
        exchangeRows(row, row + 1);
}

void TORVOLabResultDescriptorsForm::rebuildSelectedValues()
{
    // Uses the grid's current row, which selectRow and showLookupValues keep as the row whose
    // values the list shows.
    const int row = DescriptorGrid->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= RowValues.size())
        return;
    QStringList values;
    for (int i = 0; i < LookupList->count(); ++i)
        values << LookupList->item(i)->text();
    RowValues[static_cast<std::size_t>(row)].Values = values;
}

void TORVOLabResultDescriptorsForm::LookupListEditDone()
{
    rebuildSelectedValues();
}

void TORVOLabResultDescriptorsForm::AddLookupBtnClick()
{
    // The new empty value reaches RowValues only when its editor closes or a later rebuild runs.
    auto* item = new QListWidgetItem(QString());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    LookupList->addItem(item);
    LookupList->setCurrentItem(item);
    if (LookupList->isVisible())
        LookupList->editItem(item);
}

void TORVOLabResultDescriptorsForm::RemoveLookupBtnClick()
{
    QListWidgetItem* item = LookupList->currentItem();
    // A current item that is not also selected is not removed.
    if (!item || !item->isSelected())
        return;
    // Deleting the item takes it out of the list before the row's values are rebuilt from what
    // remains.
    delete item;
    rebuildSelectedValues();
}

void TORVOLabResultDescriptorsForm::StoreDescriptors()
{
    if (ORVOLists* target = lists())
        target->LabResultDescriptors = DescriptorsFromRows(GridRows(*DescriptorGrid), RowValues);
}

void TORVOLabResultDescriptorsForm::OkBtnClick()
{
    // The grid gets focus with the offending row's name cell current, so the user lands on it.
    if (const auto problem = FindDescriptorProblem(GridRows(*DescriptorGrid), RowValues)) {
        ShowMessage(problem->message, windowTitle());
        DescriptorGrid->setFocus(Qt::OtherFocusReason);
        DescriptorGrid->setCurrentCell(problem->row, kDescriptorNameColumn);
        return;
    }
    StoreDescriptors();
    // A failed save keeps the dialog open, though the lists object already holds the new rows.
    if (ORVOLists* target = lists(); target && !target->SaveLabResultDescriptors())
        return;
    accept();
}

void TORVOLabResultDescriptorsForm::CancelBtnClick()
{
    // Reloading drops rows stored by an OK whose save failed, as well as unsaved edits.
    if (ORVOLists* source = lists())
        source->LoadLabResultDescriptors();
    QDialog::reject();
}

void TORVOLabResultDescriptorsForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button; only the window frame closes without reloading.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtn->click();
        return;
    }
    // Every other key goes to the base dialog.
    TORVOListDialog::keyPressEvent(event);
}

}  // namespace orvo
