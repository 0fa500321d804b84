// The reference-list dialogs' number conversions, over the program's one number
// rule: a cell that does not hold its number throws, and the texts they write
// back are integers as plain decimal text and floating-point values
// in the general number form with the user's decimal separator.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace orvo {

// A cell or edit that does not hold the number it must hold. The message is
// the conversion's error text, shown by the general error report.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A grid cell that does not hold the number it must hold: its row (0 for
// the first data row) and column, with the conversion's error text.
class CellConversionError : public ConversionError {
public:
    CellConversionError(const ConversionError& error, int row, int column);
    int row = 0;
    int column = 0;
};

// Reads a whole number (optional sign, decimal digits, surrounding blanks)
// that fits 32 bits; throws ConversionError otherwise, also for empty text.
int StrictInteger(const QString& text);

// Reads a floating-point number written with "." or the locale's decimal
// separator, with an optional exponent, as typed into a grid. Group
// separators (also the locale's grouped form, such as "1.000" where the
// decimal separator is ","), empty text, words, infinities and NaN are
// refused with ConversionError.
double StrictFloat(const QString& text, const QLocale& locale = QLocale());

// The same conversions of cell `column` of grid row `row` (texts of that
// row): a failure throws CellConversionError naming the cell.
int StrictIntegerCell(const QStringList& texts, int row, int column);
double StrictFloatCell(const QStringList& texts, int row, int column, const QLocale& locale = QLocale());

// Decimal text of an integer ("%i").
QString IntegerText(int value);
// The general number form with the locale's decimal separator.
QString FloatText(double value, const QLocale& locale = QLocale());

}  // namespace orvo
