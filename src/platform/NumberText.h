// Numbers as text, the one rule of the whole program. Written: the shortest
// text of up to 15 significant digits, exponents like 1E-5, with "." in files
// and the user's decimal separator on screen and in mail. Read: "." or the
// locale's own decimal separator, never group separators.
#pragma once

#include <QLocale>
#include <QString>

namespace orvo {

// The general number form with the given decimal separator; 0 and -0 are "0".
QString GeneralNumberText(double value, const QString& decimalPoint = QStringLiteral("."));

// As files carry it: always ".", whatever the user's locale.
QString FileNumberText(double value);
// As screens and mail show it: the locale's decimal separator.
QString ScreenNumberText(double value, const QLocale& locale = QLocale());

// Reads a number written with "." or, standing alone, the locale's decimal
// separator ("1.000,5" mixes both and is refused); surrounding blanks are
// allowed. Empty text, group separators, words, infinities and NaN are refused
// (*ok false, result 0).
double ReadNumber(const QString& text, bool* ok, const QLocale& locale = QLocale());

// Whether the text is a number in the grouped form of a locale whose decimal
// separator is "," and whose group separator is "." ("1.000", "12.345",
// "1.000.000", "1.000,5"): one thousand to a reader of that locale, while
// ReadNumber takes its "." for the decimal point of files and reads 1. Never
// for another locale, where no such text has two readings.
bool IsLocaleGroupedNumber(const QString& text, const QLocale& locale = QLocale());

// ReadNumber for a text a person typed or a sheet holds, which may be
// written in the locale's grouped form: such a text (IsLocaleGroupedNumber)
// is refused (*ok false), never read as another number. Files the program
// writes hold no grouped numbers and are read with ReadNumber.
double ReadEnteredNumber(const QString& text, bool* ok, const QLocale& locale = QLocale());

// Reads a whole number (optional sign, decimal digits, surrounding blanks)
// that fits 32 bits; anything else is refused (*ok false, result 0).
int ReadInteger(const QString& text, bool* ok);

}  // namespace orvo
