/*
 * Converts between doubles and the editor's number texts. Reading always goes through the C locale
 * with group separators refused, so "1,000" is never read as a thousand.
 */
#include "lab/ScreenNumbers.h"

#include "platform/NumberText.h"

#include <cmath>

namespace orvo {

namespace {

QLocale strictC()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

}  // namespace

QString DecimalText(double value, const QLocale& locale)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    return GeneralNumberText(value, locale.decimalPoint());
}

double ReadDecimal(const QString& text, bool* ok, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const QLocale c = strictC();
    bool read = false;
    double value = trimmed.isEmpty() ? 0 : c.toDouble(trimmed, &read);
    // The locale's own separator counts only alone: "1.000,5" mixes both.
    const QString point = locale.decimalPoint();
    // Only a one-character separator other than "." gets a second try. Under a comma locale "2,5"
    // becomes "2.5" and reads 2.5, while "1.000,5" and "1,2,3" stay refused.
    if (!read && point != QLatin1String(".") && point.size() == 1 && trimmed.count(point) == 1
        && !trimmed.contains(QLatin1Char('.'))) {
        QString pointed = trimmed;
        pointed.replace(point, QStringLiteral("."));
        value = c.toDouble(pointed, &read);
    }
    // Texts such as "inf" or "nan" that the C locale reads are refused too, and every refusal
    // returns 0.
    if (read && !std::isfinite(value))
        read = false;
    if (ok)
        *ok = read;
    return read ? value : 0;
}

int ReadWholeNumber(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    bool read = false;
    // Empty text is refused without parsing. Digits out of the int range fail in toInt.
    const int value = trimmed.isEmpty() ? 0 : strictC().toInt(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

}  // namespace orvo
