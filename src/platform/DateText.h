// Dates as the program stores them (day numbers) and as it shows them (the
// user's short date format, always with a four-digit year); times of day as
// the user's locale shows them and in the one form that stored values carry.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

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

// Reads a date written whole: in the locale's short form with a four-digit
// year, its day and month also without a leading zero ("12.4.2024" where
// ShortDateText writes "12.04.2024"), or as 2024-04-12. Any year; an invalid
// QDate for anything else.
QDate ReadDateText(const QString& text, const QLocale& locale = QLocale());

// A date as stored values carry it, free of the locale: 2024-04-12.
QString FileDateText(const QDate& date);

// The earliest date a date cell takes, 1 January 1900: the day numbers that
// analyses store begin there.
QDate EarliestDate();

// The short time format of the locale ("h:mm AP", "HH:mm").
QString ShortTimeFormat(const QLocale& locale = QLocale());
// A time as the locale shows it.
QString ShortTimeText(const QTime& time, const QLocale& locale = QLocale());

// A time as stored values carry it, free of the locale: 14:05, or 14:05:30
// when it has seconds.
QString FileTimeText(const QTime& time);

// Reads a time written whole: in the locale's short time format (the hour
// also without its leading zero, "PM" in either letter case and with or
// without the blank before it), or on the 24-hour clock as "14:05" or
// "14:05:30". An invalid QTime for anything else: "25:00" and "14:75" are no
// times, and neither is a text with anything after the time.
QTime ReadTimeText(const QString& text, const QLocale& locale = QLocale());

}  // namespace orvo
