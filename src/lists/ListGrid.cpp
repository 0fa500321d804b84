/*
 * Keeps read-only columns as dynamic properties on the QTableWidget itself: a list of column
 * numbers and one background colour. SetGridRow, which creates fresh items for every cell,
 * reapplies them to each row it writes. FillListGrid, AddListGridRow and RemoveListGridRow keep
 * the placeholder rule, and StoredListGridRows returns nothing for a disabled grid. The writers
 * block the grid's signals, so filling and editing rows emits no cell-change signals.
 * StoreGridCells turns a CellConversionError from a store into an error box and a current cell.
 */
#include "lists/ListGrid.h"

#include "lists/ListConversions.h"
#include "platform/Guarded.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <QVariant>

#include <algorithm>

namespace orvo {

namespace {

// There is one background per grid: the latest MarkReadOnlyColumn call sets the colour of all
// read-only columns of that grid.
constexpr const char* kReadOnlyColumns = "orvoReadOnlyColumns";
constexpr const char* kReadOnlyBackground = "orvoReadOnlyBackground";

bool IsReadOnly(const QTableWidget& grid, int column)
{
    return grid.property(kReadOnlyColumns).toList().contains(column);
}

// A row just added lies past the scroll range that the grid laid out before
// it: the range is brought up to date first, or the row, and the editor
// opened in it, would stay cut off at the bottom.
void ShowRow(QTableWidget& grid, QTableWidgetItem* item)
{
    if (!item)
        return;
    grid.doItemsLayout();
    grid.scrollToItem(item);
}

}  // namespace

void MarkReadOnlyColumn(QTableWidget& grid, int column, const QColor& background)
{
    // A column marked twice stays listed once.
    QVariantList columns = grid.property(kReadOnlyColumns).toList();
    if (!columns.contains(column))
        columns << column;
    grid.setProperty(kReadOnlyColumns, columns);
    grid.setProperty(kReadOnlyBackground, background);
    // Existing rows are rewritten with their own texts, so their new items pick up the flag and
    // the colour.
    for (int row = 0; row < grid.rowCount(); ++row)
        SetGridRow(grid, row, GridRowTexts(grid, row));
}

void SetGridRow(QTableWidget& grid, int row, const QStringList& texts)
{
    const QSignalBlocker blocker(grid);
    for (int column = 0; column < grid.columnCount(); ++column) {
        // setItem replaces, and deletes, any item already in the cell, so every call rebuilds the
        // row's items.
        auto* item = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
        if (IsReadOnly(grid, column)) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(grid.property(kReadOnlyBackground).value<QColor>());
        }
        grid.setItem(row, column, item);
    }
}

QStringList GridRowTexts(const QTableWidget& grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem* item = grid.item(row, column);
        // A cell without an item reads as empty text.
        texts << (item ? item->text() : QString());
    }
    return texts;
}

std::vector<QStringList> GridRows(const QTableWidget& grid)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.push_back(GridRowTexts(grid, row));
    return rows;
}

void FillListGrid(QTableWidget& grid, const std::vector<QStringList>& rows, const QStringList& placeholder)
{
    const QSignalBlocker blocker(grid);
    // An empty list gives one placeholder row, current at (0, 0), in a disabled grid.
    if (rows.empty()) {
        grid.setRowCount(1);
        SetGridRow(grid, 0, placeholder);
        grid.setCurrentCell(0, 0);
        grid.setEnabled(false);
        return;
    }
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < grid.rowCount(); ++row)
        SetGridRow(grid, row, rows[static_cast<std::size_t>(row)]);
    grid.setEnabled(true);
}

void AddListGridRow(QTableWidget& grid, const QStringList& texts)
{
    const QSignalBlocker blocker(grid);
    // A disabled grid with rows reuses its placeholder row 0, and an empty grid gets one row. For
    // example, an enabled grid with 3 rows grows to 4, and the new row is 3.
    if (grid.isEnabled() || grid.rowCount() == 0)
        grid.setRowCount(grid.rowCount() + 1);
    // This still sees the state before setEnabled(true) below, which is what picks the reused row
    // 0.
    const int row = grid.isEnabled() ? grid.rowCount() - 1 : 0;
    SetGridRow(grid, row, texts);
    // Keeps the current column, or column 0 when currentColumn() is -1.
    grid.setCurrentCell(row, std::max(grid.currentColumn(), 0));
    grid.setEnabled(true);
    EditGridRow(grid, row);
}

void EditGridRow(QTableWidget& grid, int row)
{
    if (row < 0 || row >= grid.rowCount())
        return;
    for (int column = 0; column < grid.columnCount(); ++column) {
        QTableWidgetItem* item = grid.item(row, column);
        // Hidden columns, missing items and read-only cells are skipped, so the editor opens in
        // the first cell the user can type into.
        if (grid.isColumnHidden(column) || !item || !(item->flags() & Qt::ItemIsEditable))
            continue;
        // Focus comes first, so the editor that editItem opens takes the keystrokes.
        grid.setFocus(Qt::OtherFocusReason);
        grid.setCurrentCell(row, column);
        ShowRow(grid, item);
        grid.editItem(item);
        return;
    }
    // When no cell is editable, the row is still made current and brought into view.
    grid.setCurrentCell(row, std::max(grid.currentColumn(), 0));
    ShowRow(grid, grid.currentItem());
}

void RemoveListGridRow(QTableWidget& grid, const QStringList& placeholder)
{
    const int row = grid.currentRow();
    // Nothing is removed from a disabled (placeholder) grid or when no row is current.
    if (!grid.isEnabled() || row < 0)
        return;
    // Removing the only row returns to the placeholder state rather than leaving zero rows.
    if (grid.rowCount() <= 1) {
        FillListGrid(grid, {}, placeholder);
        return;
    }
    const QSignalBlocker blocker(grid);
    grid.removeRow(row);
}

std::vector<QStringList> StoredListGridRows(const QTableWidget& grid)
{
    return grid.isEnabled() ? GridRows(grid) : std::vector<QStringList>();
}

bool StoreGridCells(QTableWidget& grid, const std::function<void()>& store)
{
    try {
        store();
        return true;
    } catch (const CellConversionError& e) {
        const QTableWidgetItem* header = grid.horizontalHeaderItem(e.column);
        // The row shown counts from 1 (e.row 0 reads "row 1"), and the column is named by its
        // header text, or by its number from 1 when there is no header item.
        ShowGeneralError(QStringLiteral("%1 (row %2, column \"%3\").")
                             .arg(QString::fromUtf8(e.what()), QString::number(e.row + 1),
                                  header ? header->text() : QString::number(e.column + 1)));
        // The cell is focused only when it lies in the grid and can be seen.
        if (e.row >= 0 && e.row < grid.rowCount() && !grid.isColumnHidden(e.column)) {
            grid.setFocus(Qt::OtherFocusReason);
            grid.setCurrentCell(e.row, e.column);
        }
        return false;
    }
}

int NextIDInColumn(const std::vector<QStringList>& rows, int column, int floor)
{
    // With ID cells 3 and 7 and floor 0 the result is 8; with no rows and floor 10000 it is 10001.
    // A missing cell reads as empty text and throws.
    int largest = floor;
    for (const QStringList& row : rows)
        largest = std::max(largest, StrictInteger(column < row.size() ? row.at(column) : QString()));
    return largest + 1;
}

}  // namespace orvo
