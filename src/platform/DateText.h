// Dates as the program stores them (day numbers) and as it shows them (the
// user's short date format, always with a four-digit year).
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace orvo {

// Day numbers count days from 30 December 1899 (day 0); the fraction is the
// time of day and plays no part in the date.
QDate DateFromDayNumber(double dayNumber);
double DayNumberFromDate(const QDate& date);

// The date format with every year field widened to four digits ("d/M/yy"
// becomes "d/M/yyyy"); quoted literal text is left alone.
QString WithFourDigitYear(const QString& format);
// The locale's short date format with a four-digit year.
QString ShortDateFormat(const QLocale& locale = QLocale());

// The date of a day number, or a date, as short-date text.
QString ShortDateText(double dayNumber, const QLocale& locale = QLocale());
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale());

// Reads short-date text as ShortDateText writes it; an invalid QDate when it
// is not such a date.
QDate DateFromShortText(const QString& text, const QLocale& locale = QLocale());

}  // namespace orvo
