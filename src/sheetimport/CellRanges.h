// Cell ranges of an import sheet: column letters, the range text
// "[sheet]A1:B9" with its optional operator suffix, and reading it.
#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {

// Column letters in base 26: 1 to 26 are A to Z, 27 is AA, 702 ZZ, 703 AAA;
// empty below 1.
QString ColumnNumberToLetters(int column);
// Letters back to their number, any length: lower case reads as upper case
// and "$" is ignored. 0 when there are no letters or anything else is there;
// a number past the sheet's last column stops growing just beyond it.
int ColumnLettersToNumber(const QString& letters);

// letters + row + ":" + letters + row
QString FormatCellRange(int firstColumn, int firstRow, int lastColumn, int lastRow);

struct SCellRangeText {
    int Sheet = 1;  // the bracketed number as written; 1 when there is none
    QString Range;  // the range part, operator suffix removed
};

// Splits a range text into its sheet number and its range part. The range
// part runs up to and including the first operator (+ - / *) found before the
// last character; the rest (a number or another range) takes no part in the
// values. A text without "]", with "[]" or with a sheet text that is no
// number means sheet 1.
SCellRangeText SplitCellRangeText(const QString& text);

struct SCellReference {
    int FirstColumn = 0;
    int FirstRow = 0;
    int LastColumn = 0;
    int LastRow = 0;
};

// "The cell range "<text>" cannot be read.", with the field that holds the
// range when it is known ("The cell range "<text>" (<field>) cannot be
// read.") and after a colon why, when there is more to say than that.
class CellRangeError : public std::runtime_error {
public:
    explicit CellRangeError(const QString& range, const QString& reason = QString(), const QString& field = QString());
    // The same error, naming the field that holds the range.
    CellRangeError(const CellRangeError& error, const QString& field)
        : CellRangeError(error.m_range, error.m_reason, field)
    {
    }
    CellRangeError(const CellRangeError&) = default;
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString m_range;
    QString m_reason;
};

// Reads "B7:B9" character by character: first column letters, first row,
// last column letters, last row ("$" ignored). A last row past the sheet's
// last row, whatever its size, reads as the first row: a range walks no
// further than row 10000, a last row above that stands for the first.
// Throws CellRangeError when a row number is missing or a cell lies outside
// a sheet (below A1, past column XFD or row 1,048,576): a range is never read
// as the row-number column.
SCellReference ParseCellReference(const QString& range);

// The highest sheet number a range text may name.
constexpr int kMaxRangeSheet = 255;

struct SCellRange {
    int Sheet = 1;  // from 1
    SCellReference Cells;
};

// Splits and reads a whole range text; throws CellRangeError naming the text
// when its range part cannot be read or its sheet number is not 1 to 255. A
// range part of one cell ("[1]B7") is refused with the form that reads
// ("write one cell as [1]B7:B7.").
SCellRange ParseCellRangeText(const QString& text);

}  // namespace orvo
