// The grid shape of the reference-list dialogs on a QTableWidget: Qt row r is
// the list's element r (the header row is Qt's own). An empty list shows one
// placeholder row in a disabled grid; a disabled grid stands for an empty list
// and its placeholder row is never stored.
#pragma once

#include <QColor>
#include <QStringList>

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
// last row; the row becomes current with the given texts and the grid is enabled.
void AddListGridRow(QTableWidget& grid, const QStringList& texts);
// Remove: deletes the current row; the only row gives the placeholder state.
void RemoveListGridRow(QTableWidget& grid, const QStringList& placeholder);
// The rows that OK stores: all rows of an enabled grid, none of a disabled one.
std::vector<QStringList> StoredListGridRows(const QTableWidget& grid);

// One more than the largest integer in a column of the rows, but at least
// `floor` + 1 (companies and personnel count from 1, regulations from 10000).
// Throws ConversionError for a cell that is not an integer.
int NextIDInColumn(const std::vector<QStringList>& rows, int column, int floor = 0);

}  // namespace orvo
