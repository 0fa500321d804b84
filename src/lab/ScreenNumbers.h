// Numbers as the lab editor shows and reads them: the general number form with
// the user's decimal separator; reading takes "." or the locale's decimal
// comma and refuses group separators.
#pragma once

#include <QLocale>
#include <QString>

namespace orvo {

// Shortest text of up to 15 significant digits, exponents like 1E-5.
QString DecimalText(double value, const QLocale& locale = QLocale());

// Reads a number; surrounding blanks are ignored. Empty text, words, group
// separators and infinities are refused (*ok false, result 0).
double ReadDecimal(const QString& text, bool* ok, const QLocale& locale = QLocale());

// Reads a whole number that fits 32 bits (optional sign, decimal digits).
int ReadWholeNumber(const QString& text, bool* ok);

}  // namespace orvo
