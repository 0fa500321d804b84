#include "platform/DateText.h"

#include <cmath>

namespace orvo {

namespace {

const QDate kDayZero(1899, 12, 30);

}  // namespace

QDate DateFromDayNumber(double dayNumber)
{
    if (!std::isfinite(dayNumber))
        return QDate();
    // Before day 0 the whole part still names the day and the fraction the
    // time (-1.25 is 29 December 1899, 6:00), so the date is cut toward zero.
    const double days = std::trunc(dayNumber);
    // Beyond what QDate can hold, the number is not a date.
    if (std::fabs(days) > 1e9)
        return QDate();
    return kDayZero.addDays(static_cast<qint64>(days));
}

double DayNumberFromDate(const QDate& date)
{
    return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0.0;
}

QString WithFourDigitYear(const QString& format)
{
    QString result;
    result.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (!quoted && c == QLatin1Char('y')) {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == QLatin1Char('y'))
                ++end;
            result += QStringLiteral("yyyy");
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

QString ShortDateFormat(const QLocale& locale)
{
    return WithFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString ShortDateText(double dayNumber, const QLocale& locale)
{
    return ShortDateText(DateFromDayNumber(dayNumber), locale);
}

QString ShortDateText(const QDate& date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    return locale.toString(date, ShortDateFormat(locale));
}

QDate DateFromShortText(const QString& text, const QLocale& locale)
{
    return locale.toDate(text.trimmed(), ShortDateFormat(locale));
}

}  // namespace orvo
