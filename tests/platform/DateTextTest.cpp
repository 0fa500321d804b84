/*
 * Tests the day numbers used for dates, where day 0 is 30 December 1899 and the fraction is the
 * time of day. It also covers short date and time texts in a locale, with years always written in
 * four digits, and the reading of such texts back.
 */
#include "platform/DateText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvo;

TEST(DateText, DayNumbersAndDates)
{
    struct Case {
        double day;
        QDate date;
    };
    // Day 0 is 1899-12-30, so day 2 is 1900-01-01 and day 36526 is 2000-01-01. For -1.25, only the
    // fraction is the time, and the whole part -1 gives 1899-12-29.
    const Case cases[] = {
        {0, QDate(1899, 12, 30)},     {2, QDate(1900, 1, 1)},
        {61, QDate(1900, 3, 1)},      {36526, QDate(2000, 1, 1)},
        {45000, QDate(2023, 3, 15)},  {45000.75, QDate(2023, 3, 15)},  // the time of day is not part of the date
        {-1.25, QDate(1899, 12, 29)},  // before day 0 the fraction still only gives the time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DateFromDayNumber(c.day), c.date);
        // The date gives back only the whole day, std::trunc(45000.75) = 45000.
        EXPECT_EQ(DayNumberFromDate(c.date), std::trunc(c.day));
    }
}

TEST(DateText, NumbersThatAreNoDateGiveNoText)
{
    // NaN, infinity and 1e300, far beyond any QDate, give an invalid date and an empty text.
    for (const double day :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(day);
        EXPECT_FALSE(DateFromDayNumber(day).isValid());
        EXPECT_EQ(ShortDateText(day, QLocale(QLocale::English, QLocale::UnitedStates)), QString());
    }
    // An invalid date counts as day 0.
    EXPECT_EQ(DayNumberFromDate(QDate()), 0.0);
}

TEST(DateText, YearFieldsAreWidenedToFourDigits)
{
    // Every run of "y", even a single one, becomes "yyyy"; "y" inside quotes is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"M/d/yy", "M/d/yyyy"},
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"d/M/y", "d/M/yyyy"},
        {"yyyy-MM-dd", "yyyy-MM-dd"},
        {"yy'y'MM", "yyyy'y'MM"},  // quoted text is kept as it is
        {"d 'day of year' yy", "d 'day of year' yyyy"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(WithFourDigitYear(QString::fromLatin1(format)), QString::fromLatin1(expected)) << format;
}

TEST(DateText, ShortDatesCarryTheWholeYearAndReadBack)
{
    const QDate date(2023, 3, 15);
    const std::pair<QLocale, const char*> cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/15/2023"},
        {QLocale(QLocale::German, QLocale::Germany), "15.03.2023"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "15/03/2023"},
    };
    // The QDate and the day-number overloads give the same text, and reading that text returns the
    // date.
    for (const auto& [locale, expected] : cases) {
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(ShortDateText(date, locale), QString::fromLatin1(expected));
        EXPECT_EQ(ShortDateText(DayNumberFromDate(date), locale), QString::fromLatin1(expected));
        EXPECT_EQ(DateFromShortText(QString::fromLatin1(expected), locale), date);
    }
    // A year before 2000 stays distinguishable from one after it.
    EXPECT_EQ(ShortDateText(QDate(1999, 1, 2), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("1/2/1999"));
    EXPECT_FALSE(
        DateFromShortText(QStringLiteral("not a date"), QLocale(QLocale::English, QLocale::UnitedStates)).isValid());
}

// A time is read whole in the locale's short form or on the 24-hour clock;
// the no-break blanks some locales put before "PM" read as typed blanks.
TEST(DateText, TimesReadWholeInTheLocalesFormOrOnThe24HourClock)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The whole text must read. "13:05 PM" and "24:00" are out of range, "2:5 PM" lacks two-digit
    // minutes, a trailing "Uhr" is left over, and an empty text gives no time. Surrounding blanks,
    // as in " 14:05 ", are trimmed.
    const struct {
        const QLocale& locale;
        QString text;
        QTime time;  // invalid: no time
    } cases[] = {
        {english, QStringLiteral("2:05 PM"), {14, 5}},
        {english, QStringLiteral("2:05\u202FPM"), {14, 5}},
        {english, QStringLiteral("02:05 pm"), {14, 5}},
        {english, QStringLiteral(" 14:05 "), {14, 5}},
        {english, QStringLiteral("14:05:30"), {14, 5, 30}},
        {english, QStringLiteral("13:05 PM"), {}},
        {english, QStringLiteral("2:5 PM"), {}},
        {german, QStringLiteral("08:15"), {8, 15}},
        {german, QStringLiteral("24:00"), {}},
        {german, QStringLiteral("14:05 Uhr"), {}},
        {german, QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ReadTimeText(c.text, c.locale), c.time);
    }
    // The English form uses the 12-hour clock, the German form the 24-hour clock.
    EXPECT_EQ(ShortTimeText(QTime(14, 5), english), QStringLiteral("2:05 PM"));
    EXPECT_EQ(ShortTimeText(QTime(14, 5), german), QStringLiteral("14:05"));
}
