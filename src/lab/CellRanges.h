// Cell ranges of an import sheet: column letters, the range text
// "[sheet]A1:B9" with its optional operator suffix, and reading it.
#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {

// 1 to 26 are A to Z, 27 to 702 are AA to ZZ; empty for anything else.
QString ColumnNumberToLetters(int column);
// One or two letters back to their number, taken as they stand (a lower-case
// letter reads above 26); 0 for any other length.
int ColumnLettersToNumber(const QString& letters);

// letters + row + ":" + letters + row
QString FormatCellRange(int firstColumn, int firstRow, int lastColumn, int lastRow);

struct SCellRangeText {
    int Sheet = 1;  // from 1
    QString Range;  // the range part, operator suffix removed
};

// Splits a range text into its sheet number and its range part. The range
// part runs up to and including the first operator (+ - / *) found before the
// last character; the rest (a number or another range) takes no part in the
// values. A missing or unreadable sheet number means sheet 1.
SCellRangeText SplitCellRangeText(const QString& text);

struct SCellReference {
    int FirstColumn = 0;
    int FirstRow = 0;
    int LastColumn = 0;
    int LastRow = 0;
};

class CellRangeError : public std::runtime_error {
public:
    explicit CellRangeError(const QString& range);
    QString message() const { return QString::fromUtf8(what()); }
};

// Reads "B7:B9" character by character: first column letters, first row,
// last column letters, last row. A range without a row number (a first cell
// alone, say) cannot be read and throws CellRangeError.
SCellReference ParseCellReference(const QString& range);

}  // namespace orvo
