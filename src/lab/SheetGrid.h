// The texts of one sheet of an import file as the import dialog's sheet grid
// holds them: column 0 has the row numbers, row 0 the column letters, and the
// cell in grid column c and row r (both from 1) the text of the sheet's cell
// in column c and row r. The grid grows as cells are read and never shrinks.
#pragma once

#include "platform/Workbook.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace orvo {

// The text a sheet cell becomes: a string as it is; a number between 40000
// and 50000 (both excluded) as the date in the short date format, any other
// as a general number; a boolean as "Yes" or "No". Other cells (blank, error,
// formulas) give no text: *written is then false.
QString SheetCellText(const SheetCell& cell, bool* written, const QLocale& locale = QLocale());

class SheetGrid {
public:
    int ColumnCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    // Header texts in row 0 and column 0; "" outside the grid.
    QString Text(int column, int row) const;

    // The 1-based sheet that loads read.
    int Page = 1;

    // Empties every cell from column 1 and row 1; the size stays.
    void ClearCells();
    // Reads the file into the grid: a name holding ".xls" (in any letter case)
    // as a workbook, any other as CSV. Cells of other sheets are ignored.
    // Throws WorkbookError when the file cannot be read.
    void LoadWorkbook(const QString& fileName);
    // Puts one cell's text into the grid, growing it as needed.
    void ReadCell(const SheetCell& cell);

    // The texts a range text names, read from the file: the sheet it names is
    // loaded, then one row across or one column down is walked. Throws
    // CellRangeError when the range cannot be read.
    QStringList EvaluateCellRange(const QString& rangeText, const QString& fileName);

private:
    static quint64 key(int column, int row) { return (quint64(quint32(column)) << 32) | quint32(row); }

    int m_columns = 27;  // heading column and A to Z
    int m_rows = 255;
    QHash<quint64, QString> m_texts;
};

}  // namespace orvo
