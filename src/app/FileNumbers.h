// Numbers as the program's exchange files carry them: always "." as the
// decimal separator, whatever the user's locale, so that a file reads the same
// everywhere.
#pragma once

#include <QLocale>
#include <QString>

namespace orvo {

// General form: up to 15 significant digits, no trailing zeros, exponent form
// ("1E-5", "1.5E20") for very small or very large values.
QString FileNumberText(double value);

// Reads a number written with "." or, when the locale uses one, a decimal
// comma; surrounding blanks are allowed. Group separators, empty text, words
// and infinities are refused (*ok false, result 0).
double ReadFileNumber(const QString& text, bool* ok, const QLocale& locale = QLocale());

// Reads a whole number (optional sign, decimal digits) that fits 32 bits.
int ReadFileInteger(const QString& text, bool* ok);

}  // namespace orvo
