/*
 * Fills the import dialog's sheet grid from a workbook or CSV file and reads cell ranges back out
 * of it. The file reader hands each cell to ReadCell, which keeps only cells of the current Page.
 * It moves them one column and one row on, past the header column and row, and stores their text
 * under a packed column-and-row key. EvaluateCellRange switches Page first, clearing the held
 * texts when the sheet changes. It then reloads the file on every call before walking the range.
 */
#include "lab/SheetGrid.h"

#include "lab/CellRanges.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"

#include <cmath>

namespace orvo {

namespace {

// Row numbers above this are taken as "to the end", which the walk cannot
// mean: the range then stands for its first row alone.
constexpr int kLastRowLimit = 10000;

}  // namespace

QString SheetCellText(const SheetCell& cell, bool* written, const QLocale& locale)
{
    *written = true;
    switch (cell.Type) {
    case CellType::String:
        return cell.Text;
    case CellType::Float:
        // Numbers in this open interval are shown as the date of their whole part, so 40000.75 and
        // 40000.2 give the same date; 40000 and 50000 themselves stay numbers.
        if (cell.Number > 40000 && cell.Number < 50000)
            return ShortDateText(std::floor(cell.Number), locale);
        return ScreenNumberText(cell.Number, locale);
    case CellType::Boolean:
        return cell.Boolean ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        break;
    }
    *written = false;
    return QString();
}

QString SheetGrid::Text(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return QString();
    // Column 0 holds the row numbers, with the corner cell (0, 0) left empty.
    if (column == 0)
        return row == 0 ? QString() : QString::number(row);
    if (row == 0)
        return ColumnNumberToLetters(column);
    // Cells never read, or read without a text, give an empty string.
    return m_texts.value(key(column, row));
}

void SheetGrid::ClearCells()
{
    m_texts.clear();
}

void SheetGrid::ReadCell(const SheetCell& cell)
{
    // Page counts sheets from 1, while cell.Sheet counts from 0.
    if (cell.Sheet != Page - 1)
        return;
    const int column = cell.Column + 1;
    const int row = cell.Row + 1;
    // A cell with Row 300 lands in grid row 301 and makes RowCount 302, so the grid always has an
    // index for its last row.
    if (row >= m_rows)
        m_rows = row + 1;
    if (column >= m_columns)
        m_columns = column + 1;
    bool written = false;
    const QString text = SheetCellText(cell, &written);
    if (written)
        m_texts.insert(key(column, row), text);
}

void SheetGrid::LoadWorkbook(const QString& fileName)
{
    const auto reader = [this](const SheetCell& cell) { ReadCell(cell); };
    // Any name containing ".xls", ".xlsx" included, goes to the workbook reader.
    if (fileName.toLower().contains(QLatin1String(".xls")))
        ReadWorkbookFile(fileName, reader);
    else
        ReadCsvFile(fileName, reader);
}

QStringList SheetGrid::EvaluateCellRange(const QString& rangeText, const QString& fileName)
{
    if (rangeText.isEmpty())
        return {};
    const SCellRangeText split = SplitCellRangeText(rangeText);
    SCellReference range = ParseCellReference(split.Range);
    // On the same sheet, the reload writes over the texts already held.
    if (split.Sheet != Page) {
        Page = split.Sheet;
        ClearCells();
    }
    LoadWorkbook(fileName);
    if (range.LastRow > kLastRowLimit)
        range.LastRow = range.FirstRow;
    QStringList values;
    // A one-row range is read across its columns. Any taller range is read down its first column
    // only, whatever LastColumn says.
    if (range.FirstRow == range.LastRow) {
        for (int column = range.FirstColumn; column <= range.LastColumn; ++column)
            values << Text(column, range.FirstRow);
    } else {
        for (int row = range.FirstRow; row <= range.LastRow; ++row)
            values << Text(range.FirstColumn, row);
    }
    return values;
}

}  // namespace orvo
