/*
 * Converts numbers to and from exchange-file text with Qt's C locale, so '.' is the decimal point
 * in every locale. A decimal comma is accepted on reading only as a second try, for locales that
 * write one.
 */
#include "app/FileNumbers.h"

#include <cmath>

namespace orvo {

namespace {

// A C locale that refuses group separators, so "1,000" fails instead of reading as 1000.
QLocale strictC()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

}  // namespace

QString FileNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Qt writes exponents as "e-05" or "e+20"; toInt drops the sign and padding zeros, so 1e-05
    // becomes "1E-5" and 1.5e+20 becomes "1.5E20".
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    return text;
}

double ReadFileNumber(const QString& text, bool* ok, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const QLocale c = strictC();
    bool read = false;
    // Blank text is never parsed, so read stays false and the result is 0.
    double value = trimmed.isEmpty() ? 0 : c.toDouble(trimmed, &read);
    // A decimal comma stands for the point only where the locale writes one,
    // and only alone: "1.000,5" mixes both and is refused.
    if (!read && locale.decimalPoint() == QLatin1String(",") && trimmed.count(QLatin1Char(',')) == 1
        && !trimmed.contains(QLatin1Char('.'))) {
        QString pointed = trimmed;
        pointed.replace(QLatin1Char(','), QLatin1Char('.'));
        value = c.toDouble(pointed, &read);
    }
    if (read && !std::isfinite(value))
        read = false;
    if (ok)
        *ok = read;
    return read ? value : 0;
}

int ReadFileInteger(const QString& text, bool* ok)
{
    bool read = false;
    const QString trimmed = text.trimmed();
    const int value = trimmed.isEmpty() ? 0 : strictC().toInt(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

}  // namespace orvo
