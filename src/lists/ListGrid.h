// The grid shape of the reference-list dialogs on a QTableWidget: Qt row r is
// the list's element r (the header row is Qt's own). An empty list shows one
// placeholder row in a disabled grid; a disabled grid stands for an empty list
// and its placeholder row is never stored.
#pragma once

#include <QColor>
#include <QStringList>

#include <functional>
#include <vector>

class QTableWidget;

namespace orvo {

// Makes a column read-only with the given background; rows written later by
// SetGridRow keep it so.
void MarkReadOnlyColumn(QTableWidget& grid, int column, const QColor& background);

// Writes the texts of one row (missing texts are empty), keeping read-only columns so.
void SetGridRow(QTableWidget& grid, int row, const QStringList& texts);
QStringList GridRowTexts(const QTableWidget& grid, int row);
std::vector<QStringList> GridRows(const QTableWidget& grid);

// Fills the grid from the list's rows; none gives the placeholder row, current
// and disabled.
void FillListGrid(QTableWidget& grid, const std::vector<QStringList>& rows, const QStringList& placeholder);
// Add: a disabled grid reuses its placeholder row, an enabled one gets a new
// last row; the row gets the given texts, the grid is enabled, and the row's
// first editable cell is open for typing (EditGridRow).
void AddListGridRow(QTableWidget& grid, const QStringList& texts);
// Makes the row current, scrolled whole into view, and opens the editor of its
// first visible, editable cell, with the keyboard focus in it: after Add or
// Insert the user types at once.
void EditGridRow(QTableWidget& grid, int row);
// Remove: deletes the current row; the only row gives the placeholder state.
void RemoveListGridRow(QTableWidget& grid, const QStringList& placeholder);
// The rows that OK stores: all rows of an enabled grid, none of a disabled one.
std::vector<QStringList> StoredListGridRows(const QTableWidget& grid);

// Runs a store that converts the grid's cells. A cell that cannot be read is
// named in the error box by its row (the first data row is 1) and column
// header, and becomes the current cell; false then, and the store has
// changed nothing.
bool StoreGridCells(QTableWidget& grid, const std::function<void()>& store);

// One more than the largest integer in a column of the rows, but at least
// `floor` + 1 (companies and personnel count from 1, regulations from 10000).
// Throws ConversionError for a cell that is not an integer.
int NextIDInColumn(const std::vector<QStringList>& rows, int column, int floor = 0);

}  // namespace orvo
