#include "platform/DateText.h"

#include <QRegularExpression>
#include <QStringList>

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

QDate EarliestDate()
{
    return QDate(1900, 1, 1);
}

namespace {

// The format with each field of two letters out of `letters` cut to one
// ("HH:mm" to "H:mm" for "H"), so that the field reads with or without its
// leading zero; quoted literal text is left alone.
QString WithoutLeadingZeros(const QString& format, QStringView letters)
{
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            while (end < format.size() && format.at(end) == c)
                ++end;
        result += format.mid(i, end - i == 2 && letters.contains(c) ? 1 : end - i);
        i = end;
    }
    return result;
}

// Some locales' formats carry a no-break blank where people type a blank.
QString WithPlainBlanks(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

}  // namespace

QDate ReadDateText(const QString& text, const QLocale& locale)
{
    const QString typed = WithPlainBlanks(text.trimmed());
    if (typed.isEmpty())
        return QDate();
    const QDate date = locale.toDate(typed, WithoutLeadingZeros(WithPlainBlanks(ShortDateFormat(locale)), u"dM"));
    return date.isValid() ? date : QDate::fromString(typed, QStringLiteral("yyyy-MM-dd"));
}

QString FileDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FileTimeText(const QTime& time)
{
    if (!time.isValid())
        return QString();
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

QString ShortTimeFormat(const QLocale& locale)
{
    return locale.timeFormat(QLocale::ShortFormat);
}

QString ShortTimeText(const QTime& time, const QLocale& locale)
{
    return time.isValid() ? locale.toString(time, ShortTimeFormat(locale)) : QString();
}

QTime ReadTimeText(const QString& text, const QLocale& locale)
{
    const QString typed = WithPlainBlanks(text.trimmed());
    if (typed.isEmpty())
        return QTime();
    const QString shown = WithoutLeadingZeros(WithPlainBlanks(ShortTimeFormat(locale)), u"Hh");
    QStringList formats{shown};
    // "2:05PM" as well as "2:05 PM".
    static const QRegularExpression blankBeforeNoon(QStringLiteral(" +(?=[Aa][Pp])"));
    if (QString joined = QString(shown).remove(blankBeforeNoon); joined != shown)
        formats << joined;
    formats << QStringLiteral("H:mm") << QStringLiteral("H:mm:ss");
    for (const QString& format : formats) {
        const QTime time = locale.toTime(typed, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

}  // namespace orvo
