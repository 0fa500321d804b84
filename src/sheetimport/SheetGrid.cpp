#include "sheetimport/SheetGrid.h"

#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "sheetimport/CellRanges.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// Row numbers above this are taken as "to the end", which the walk cannot
// mean: the range then stands for its first row alone.
constexpr int kLastRowLimit = 10000;

// The range text read, its rows as the walk takes them. A range of one row
// is walked across, any other down its first column.
SCellRange walkedRange(const QString& rangeText)
{
    SCellRange parsed = ParseCellRangeText(rangeText);
    if (parsed.Cells.LastRow > kLastRowLimit)
        parsed.Cells.LastRow = parsed.Cells.FirstRow;
    return parsed;
}

}  // namespace

QString RangeValueCell(const QString& rangeText, qsizetype index)
{
    const SCellRange range = walkedRange(rangeText);
    const SCellReference& cells = range.Cells;
    const bool across = cells.FirstRow == cells.LastRow;
    const qint64 column = cells.FirstColumn + (across ? index : 0);
    const qint64 row = cells.FirstRow + (across ? 0 : index);
    return QStringLiteral("[%1]%2%3").arg(range.Sheet).arg(ColumnNumberToLetters(int(column))).arg(row);
}

namespace {

// The cell's text, its dates and numbers written by the caller's functions.
template <typename DateText, typename NumberText>
QString textOfCell(const SheetCell& cell, bool* written, DateText&& dateText, NumberText&& numberText)
{
    *written = true;
    switch (cell.Type) {
    case CellType::String:
    case CellType::StringFormula:
        return cell.Text;
    case CellType::Float:
    case CellType::FloatFormula:
        return cell.Date ? dateText(std::floor(cell.Number)) : numberText(cell.Number);
    case CellType::Boolean:
    case CellType::BooleanFormula:
        return cell.Boolean ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        break;
    }
    *written = false;
    return QString();
}

QString dateText(double day, const QLocale& locale, const QString& format)
{
    const QDate date = DateFromDayNumber(day);
    return date.isValid() ? locale.toString(date, format) : QString();
}

}  // namespace

QString SheetCellText(const SheetCell& cell, bool* written, const QLocale& locale)
{
    const QString format = ShortDateFormat(locale);
    return textOfCell(
        cell, written, [&](double day) { return dateText(day, locale, format); },
        [&](double number) { return ScreenNumberText(number, locale); });
}

QString SheetGrid::cellText(const SheetCell& cell) const
{
    bool written = false;
    return textOfCell(
        cell, &written,
        [this](double day) {
            // A date column repeats a few days down thousands of rows, and
            // the locale's formatting is slow: each day is written once.
            if (!(std::fabs(day) < 1e9))
                return dateText(day, m_locale, m_dateFormat);
            const auto key = qint64(day);
            if (const auto found = m_dateTexts.constFind(key); found != m_dateTexts.constEnd())
                return *found;
            if (m_dateTexts.size() >= kMaxDateTexts)
                m_dateTexts.clear();
            return *m_dateTexts.insert(key, dateText(day, m_locale, m_dateFormat));
        },
        [this](double number) { return GeneralNumberText(number, m_decimalPoint); });
}

QString SheetGrid::Text(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return QString();
    if (column == 0)
        return row == 0 ? QString() : QString::number(row);
    if (row == 0)
        return ColumnNumberToLetters(column);
    if (!m_sheet)
        return QString();
    const auto cell = m_sheet->cell(column - 1, row - 1);
    return cell ? cellText(*cell) : QString();
}

void SheetGrid::SetPage(int page)
{
    m_page = page;
    // Emptied first, so that a sheet that cannot be read leaves the grid empty.
    m_sheet = nullptr;
    if (!m_book)
        return;
    m_sheet = &m_book->sheet(m_page - 1);
    m_columns = std::max(m_columns, m_sheet->columnCount() + 1);
    m_rows = std::max(m_rows, m_sheet->rowCount() + 1);
}

void SheetGrid::LoadWorkbook(const QString& fileName)
{
    ClearCells();
    m_book = Workbook::open(fileName);
    SetPage(m_page);
}

QStringList SheetGrid::SheetNames() const
{
    return m_book ? m_book->sheetNames() : QStringList();
}

void SheetGrid::ClearCells()
{
    m_book.reset();
    m_sheet = nullptr;
}

QString SheetGrid::rangeValue(const SheetCell& cell, qsizetype index, std::vector<SErrorValue>* errors) const
{
    if (errors && (cell.Type == CellType::Error || cell.Type == CellType::ErrorFormula))
        errors->push_back({index, cell.Text});
    return cellText(cell);
}

QString SheetGrid::rangeValue(int column, int row, qsizetype index, std::vector<SErrorValue>* errors) const
{
    const auto cell = m_sheet ? m_sheet->cell(column - 1, row - 1) : std::nullopt;
    return cell ? rangeValue(*cell, index, errors) : QString();
}

QStringList SheetGrid::EvaluateCellRange(const QString& rangeText, std::vector<SErrorValue>* errors)
{
    if (rangeText.isEmpty())
        return {};
    const SCellRange parsed = walkedRange(rangeText);
    const SCellReference& range = parsed.Cells;
    // A sheet the file does not have would give empty values, stored as if
    // the sheet had said so: a script made for another workbook.
    if (m_book && parsed.Sheet > m_book->sheetCount())
        throw CellRangeError(rangeText, QStringLiteral("the file has no sheet %1.").arg(parsed.Sheet));
    if (parsed.Sheet != m_page || (m_book && !m_sheet))
        SetPage(parsed.Sheet);
    QStringList values;
    if (range.FirstRow == range.LastRow) {
        for (int column = range.FirstColumn; column <= range.LastColumn; ++column)
            values << rangeValue(column, range.FirstRow, values.size(), errors);
    } else if (m_sheet && range.FirstColumn >= 1 && range.FirstColumn < m_columns && range.FirstRow >= 1
               && range.FirstRow <= range.LastRow) {
        // Down a column of a long result table: the sheet walks its stored
        // cells once, and the rows it lacks are empty.
        values.reserve(range.LastRow - range.FirstRow + 1);
        int row = range.FirstRow;
        for (const auto& [at, cell] :
             m_sheet->columnCells(range.FirstColumn - 1, range.FirstRow - 1, range.LastRow - 1)) {
            for (; row <= at; ++row)
                values.append(QString());
            values.append(rangeValue(cell, values.size(), errors));
            ++row;
        }
        for (; row <= range.LastRow; ++row)
            values.append(QString());
    } else {
        for (int row = range.FirstRow; row <= range.LastRow; ++row)
            values << rangeValue(range.FirstColumn, row, values.size(), errors);
    }
    return values;
}

}  // namespace orvo
