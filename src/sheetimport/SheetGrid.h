// The import dialog's picture of one sheet of an import file, over a
// workbook read once: column 0 has the row numbers, row 0 the column letters,
// and the cell in grid column c and row r (both from 1) the text of the
// sheet's cell in column c and row r. Nothing is held per grid cell, so a
// model can present a sheet of a million rows. The grid grows with the sheets
// shown and never shrinks; loading a file empties it of the file before.
#pragma once

#include "platform/DateText.h"
#include "sheets/Workbook.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvo {

// The text a sheet cell becomes: a string as it is; a number that its file
// formats as a date as that date in the short date format, any other number
// in general format; a boolean as "Yes" or "No"; a formula by its cached
// value in the same way. Other cells (blank, error) give no text: *written is
// then false.
QString SheetCellText(const SheetCell& cell, bool* written, const QLocale& locale = QLocale());

// The cell that value `index` (from 0) of SheetGrid::EvaluateCellRange of
// the range text was read from, as the range text of that one cell, for
// example "[1]B27". Throws CellRangeError when the range text cannot be read.
QString RangeValueCell(const QString& rangeText, qsizetype index);

// An error value (#N/A, #DIV/0!, ...) met by a range: the index of its value
// (from 0), which is empty, and the error's text, empty when the file does
// not say which error it is.
struct SErrorValue {
    qsizetype Index = 0;
    QString Text;

    bool operator==(const SErrorValue&) const = default;
};

class SheetGrid {
public:
    int ColumnCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    // Header texts in row 0 and column 0; "" outside the grid.
    QString Text(int column, int row) const;

    // The 1-based sheet shown and read.
    int Page() const { return m_page; }
    // Shows another sheet of the loaded file, read on first use (a page past
    // the file's sheets shows an empty sheet). Throws WorkbookError when the
    // sheet cannot be read; the grid is then empty.
    void SetPage(int page);

    // Reads the file, its reader chosen as Workbook::open does; then the
    // page's sheet. Throws WorkbookError when it cannot be read; the grid is
    // then empty.
    void LoadWorkbook(const QString& fileName);
    bool HasWorkbook() const { return m_book.has_value(); }
    // The sheets of the loaded file, in order; none before a load.
    QStringList SheetNames() const;
    // Forgets the loaded file: every cell from column 1 and row 1 is empty.
    void ClearCells();

    // The texts a range text names on the loaded file: its sheet becomes the
    // page, then one row across or one column down is walked (a last row
    // above 10000 stands for the first). Throws CellRangeError when the range
    // cannot be read or names a sheet the loaded file does not have,
    // WorkbookError when its sheet cannot be read. The error values among
    // the values go to `errors`, in their order, when it is given.
    QStringList EvaluateCellRange(const QString& rangeText, std::vector<SErrorValue>* errors = nullptr);

private:
    QString cellText(const SheetCell& cell) const;
    // The text of a cell a range meets as value `index`; an error value is
    // noted in `errors`, when given.
    QString rangeValue(const SheetCell& cell, qsizetype index, std::vector<SErrorValue>* errors) const;
    // The same for the cell at (column, row), from 1, which may hold nothing.
    QString rangeValue(int column, int row, qsizetype index, std::vector<SErrorValue>* errors) const;

    // Day texts kept at most; a sheet of more distinct days starts again.
    static constexpr qsizetype kMaxDateTexts = 1 << 16;

    const QLocale m_locale;
    const QString m_dateFormat = ShortDateFormat(m_locale);
    const QString m_decimalPoint = m_locale.decimalPoint();
    mutable QHash<qint64, QString> m_dateTexts;
    std::optional<Workbook> m_book;
    const Sheet* m_sheet = nullptr;
    int m_page = 1;
    int m_columns = 27;  // heading column and A to Z
    int m_rows = 255;
};

}  // namespace orvo
