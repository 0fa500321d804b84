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
    const Case cases[] = {
        {0, QDate(1899, 12, 30)},     {2, QDate(1900, 1, 1)},
        {61, QDate(1900, 3, 1)},      {36526, QDate(2000, 1, 1)},
        {45000, QDate(2023, 3, 15)},  {45000.75, QDate(2023, 3, 15)},  // the time of day is not part of the date
        {-1.25, QDate(1899, 12, 29)},  // before day 0 the fraction still only gives the time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DateFromDayNumber(c.day), c.date);
        EXPECT_EQ(DayNumberFromDate(c.date), std::trunc(c.day));
    }
}

TEST(DateText, NumbersThatAreNoDateGiveNoText)
{
    for (const double day :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(day);
        EXPECT_FALSE(DateFromDayNumber(day).isValid());
        EXPECT_EQ(ShortDateText(day, QLocale(QLocale::English, QLocale::UnitedStates)), QString());
    }
    EXPECT_EQ(DayNumberFromDate(QDate()), 0.0);
}

TEST(DateText, YearFieldsAreWidenedToFourDigits)
{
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
