/*
 * A dialog that edits storage periods in a three-column grid: a number editor on the period, a
 * choice of StoragePeriodUnits on the units, and a hidden read-only ID. fill, Add and Remove set
 * the rows directly, and the grid always keeps at least one row. OK converts every row before it
 * stores and saves the list, and Cancel reloads the list. The global ORVOStoragePeriodsForm names
 * the newest instance, and its destructor clears it only while it still names that instance.
 */
#include "lists/StoragePeriodsForm.h"

#include "data/ORVOLists.h"
#include "lists/ListGrid.h"
#include "lists/StoragePeriodRows.h"
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/NumberDelegate.h"

#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace orvo {

TORVOStoragePeriodsForm* ORVOStoragePeriodsForm = nullptr;

TORVOStoragePeriodsForm::TORVOStoragePeriodsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOStoragePeriodsForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOStoragePeriodsForm::CancelBtnClick);
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Storage Periods"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new storage period"),
                        &TORVOStoragePeriodsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected  storage period"),
                           &TORVOStoragePeriodsForm::RemoveBtnClick);

    StorageGrid = new QTableWidget(1, kStorageColumnCount, this);
    StorageGrid->setObjectName(QStringLiteral("StorageGrid"));
    StorageGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Storage Period"), QStringLiteral("Units"), QStringLiteral("ID")});
    StorageGrid->verticalHeader()->hide();
    SetUpGrid(*StorageGrid);
    StorageGrid->setItemDelegateForColumn(kStorageUnitsColumn, new ChoiceDelegate(StoragePeriodUnits(), StorageGrid));
    StorageGrid->setItemDelegateForColumn(kStoragePeriodColumn, new NumberDelegate(StorageGrid));
    MarkReadOnlyColumn(*StorageGrid, kStorageIDColumn, palette().color(QPalette::Base));
    StorageGrid->setColumnHidden(kStorageIDColumn, true);
    // With this off, the widths set below are kept as given.
    StorageGrid->horizontalHeader()->setStretchLastSection(false);
    StorageGrid->setColumnWidth(kStoragePeriodColumn, 120);
    StorageGrid->setColumnWidth(kStorageUnitsColumn, 120);
    // Row 0 holds the empty row with ID 1 until fill replaces the rows.
    SetGridRow(*StorageGrid, 0, EmptyStoragePeriodRow());
    StorageGrid->setCurrentCell(0, kStoragePeriodColumn);

    layOut({AddBtn, RemoveBtn}, StorageGrid);
    resize(300, 300);
}

TORVOStoragePeriodsForm::~TORVOStoragePeriodsForm()
{
    if (ORVOStoragePeriodsForm == this)
        ORVOStoragePeriodsForm = nullptr;
}

void TORVOStoragePeriodsForm::fill()
{
    // Without lists, StoragePeriodRows gets this empty list and gives the one empty row with ID 1.
    static const TStoragePeriods kNone;
    const ORVOLists* source = lists();
    std::vector<QStringList> rows = StoragePeriodRows(source ? source->StoragePeriods : kNone);
    // The empty row of an empty list takes an ID that no stored row uses.
    if (source && source->StoragePeriods.empty())
        rows = {EmptyStoragePeriodRow(NextStoragePeriodID({}, database()))};
    // Rows are written directly, so the grid's row count is exactly the number of rows built
    // above.
    StorageGrid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < StorageGrid->rowCount(); ++row)
        SetGridRow(*StorageGrid, row, rows[static_cast<std::size_t>(row)]);
    StorageGrid->setCurrentCell(0, kStoragePeriodColumn);
}

void TORVOStoragePeriodsForm::AddBtnClick()
{
    // The ID is taken before the row is added: rows with IDs 1 and 2 give 3, unless the database
    // already holds a higher ID.
    const int id = NextStoragePeriodID(GridRows(*StorageGrid), database());
    const int row = StorageGrid->rowCount();
    StorageGrid->setRowCount(row + 1);
    SetGridRow(*StorageGrid, row, {QString(), QString(), QString::number(id)});
    EditGridRow(*StorageGrid, row);
}

void TORVOStoragePeriodsForm::RemoveBtnClick()
{
    const int row = StorageGrid->currentRow();
    // The last row is never removed; it is replaced by an empty row whose ID passes its own.
    // Removing the only row, with ID 7, leaves an empty row with ID 8 unless a stored ID is
    // higher. This runs before the row < 0 check, so it works even with no current row.
    if (StorageGrid->rowCount() <= 1) {
        const int id = NextStoragePeriodID(GridRows(*StorageGrid), database());
        StorageGrid->setRowCount(1);
        SetGridRow(*StorageGrid, 0, EmptyStoragePeriodRow(id));
        StorageGrid->setCurrentCell(0, kStoragePeriodColumn);
        return;
    }
    if (row < 0)
        return;
    // The removed row's ID is not stored again, since OK writes only what the rows hold.
    StorageGrid->removeRow(row);
}

void TORVOStoragePeriodsForm::OkBtnClick()
{
    ORVOLists* target = lists();
    if (target) {
        // The whole list is read before anything is stored, so that a period
        // that is not a number leaves the list, the table and the dialog as
        // they are.
        if (!StoreGridCells(*StorageGrid,
                            [&] { target->StoragePeriods = StoragePeriodsFromRows(GridRows(*StorageGrid)); }))
            return;
        // A failed save keeps the dialog open with StoragePeriods already holding the grid's list;
        // Cancel then reloads it.
        if (!target->SaveStoragePeriods())
            return;
    }
    accept();
}

void TORVOStoragePeriodsForm::CancelBtnClick()
{
    // Reloading also drops a list that an OK with a failed save had assigned.
    if (ORVOLists* source = lists())
        source->LoadStoragePeriods();
    QDialog::reject();
}

}  // namespace orvo
