/*
 * Turns the text of cells read from a sheet into the fields of a lab analysis. The label lists
 * give each header row and result row of the import grid its name. The Import* readers turn a
 * cell's text into an integer, a number, a day number, a unit choice, a flag or a stored
 * descriptor text. The *Reads checks call the same readers as the conversions, so a value reported
 * as unread is one the conversion would also fail to read. Nothing here keeps state, and each call
 * takes its locale as an argument.
 */
#include "sheetimport/ImportFields.h"

#include "lab/ResultCells.h"
#include "lab/StoredValueText.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"

#include <QDateTime>
#include <QTime>

namespace orvo {

// Entry row−1 is the label of header row `row`, in ImportHeaderRow order, so that callers can name
// a field by its row.
QStringList ImportHeaderLabels()
{
    return {
        QStringLiteral("Lab Reference ID"),
        QStringLiteral("Client"),
        QStringLiteral("Client ID"),
        QStringLiteral("Project ID"),
        QStringLiteral("Sample Number"),
        QStringLiteral("Parameters"),
        QStringLiteral("Sequence"),
        QStringLiteral("Container Type"),
        QStringLiteral("Container Volume"),
        QStringLiteral("Volume Units"),
        QStringLiteral("Preservative"),
        QStringLiteral("Arrival Temperature"),
        QStringLiteral("Temperature Units"),
        QStringLiteral("COC Number"),
        QStringLiteral("Date Analysed"),
        QStringLiteral("Date Collected"),
        QStringLiteral("Date Shipped to Lab"),
        QStringLiteral("Date Received by Lab"),
        QStringLiteral("Shipping Company"),
        QStringLiteral("Shipping Method"),
        QStringLiteral("Tracking ID"),
        QStringLiteral("Extraction Date"),
        QStringLiteral("Date Analysis Sent"),
        QStringLiteral("Date Analysis Received"),
        QStringLiteral("Received By"),
        QStringLiteral("Date Stored"),
        QStringLiteral("Storage Location"),
        QStringLiteral("Storage Period"),
        QStringLiteral("Storage Period Units"),
        QStringLiteral("Disposed"),
        QStringLiteral("Date Disposed"),
        QStringLiteral("Disposal Method"),
    };
}

// The seven fixed labels hold indexes 0 to 6, so definition j's name lands at index 7+j. That is
// the label of result row 8+j, as EvaluateImportRanges and fillResults count rows.
QStringList ImportResultLabels(const TLabResultDescriptors& descriptors)
{
    QStringList labels{QStringLiteral("Parameter"),
                       QStringLiteral("Parameter ID"),
                       QStringLiteral("Result"),
                       QStringLiteral("Units"),
                       QStringLiteral("Detectable"),
                       QStringLiteral("Analytic Method"),
                       QStringLiteral("Preparation Method")};
    for (const SLabResultDescriptors& definition : descriptors)
        labels << definition.Descriptor;
    return labels;
}

int ImportInteger(const QString& text)
{
    bool ok = false;
    return ReadInteger(text, &ok);
}

double ImportNumber(const QString& text, double otherwise, const QLocale& locale)
{
    bool ok = false;
    const double value = ReadEnteredNumber(text, &ok, locale);
    return ok ? value : otherwise;
}

namespace {

// The locale's short and long time forms are tried first, then four fixed forms: 24-hour with and
// without seconds, then 12-hour with an AM/PM marker. The first valid parse wins, and an invalid
// QTime means nothing read.
QTime readTime(const QString& text, const QLocale& locale)
{
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid())
            return time;
    }
    for (const char* format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return QTime();
}

// Adds the time to the date's day number as a fraction of a day. For example, 18:00 is 64800000
// ms, and 64800000 / 86400000 = 0.75. The default midnight adds 0.
double dayNumber(const QDate& date, const QTime& time = QTime(0, 0))
{
    return DayNumberFromDate(date) + time.msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

std::optional<TDateTime> ImportDate(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool number = false;
    const double day = ReadNumber(trimmed, &number, locale);
    // Text that reads as a number is taken as a day number as it stands, fraction included. It is
    // accepted only when it maps to a valid date, and it is never retried as date text.
    if (number)
        return DateFromDayNumber(day).isValid() ? std::optional<TDateTime>(day) : std::nullopt;
    if (const QDate date = DateFromShortText(trimmed, locale); date.isValid())
        return dayNumber(date);
    // A date format may hold blanks itself: every blank from the right is
    // tried as the one between the date and the time.
    for (qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = trimmed.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        // Example: for "5/3/2024 2:30 PM" the blank before "PM" is tried first. Should "5/3/2024
        // 2:30" not read as a date, the blank before "2:30" splits the text into "5/3/2024" and
        // "2:30 PM".
        const QDate date = DateFromShortText(trimmed.left(blank), locale);
        if (!date.isValid())
            continue;
        const QTime time = readTime(trimmed.mid(blank + 1).trimmed(), locale);
        if (time.isValid())
            return dayNumber(date, time);
    }
    if (const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate); moment.isValid())
        return dayNumber(moment.date(), moment.time());
    if (const QDate date = QDate::fromString(trimmed, Qt::ISODate); date.isValid())
        return dayNumber(date);
    return std::nullopt;
}

QString ImportTemperatureUnits(const QString& text)
{
    // Any text without a "c" gives Fahrenheit, the empty text included: "°C" gives Celsius, while
    // "F" and "" give Fahrenheit.
    return text.contains(QLatin1Char('c'), Qt::CaseInsensitive) ? QStringLiteral("Celsius")
                                                                : QStringLiteral("Fahrenheit");
}

bool ImportDisposed(const QStringList& values)
{
    // Only the row's first value counts: values "No", "Yes" read as not disposed, and an empty row
    // reads as not disposed.
    return !values.isEmpty() && values.first().contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

bool ImportDetectable(const QString& text)
{
    const QString lower = text.toLower();
    return lower == QLatin1String("yes") || lower == QLatin1String("y");
}

bool ImportHeaderFieldIsTyped(int row)
{
    switch (row) {
    case kImportClientIDRow:
    case kImportContainerVolumeRow:
    case kImportArrivalTemperatureRow:
    case kImportStoragePeriodRow:
    case kImportDateAnalysedRow:
    case kImportDateCollectedRow:
    case kImportDateShippedRow:
    case kImportDateReceivedRow:
    case kImportExtractionDateRow:
    case kImportDateAnalysisSentRow:
    case kImportDateAnalysisReceivedRow:
    case kImportDateStoredRow:
    case kImportDateDisposedRow:
        return true;
    default:
        return false;
    }
}

bool ImportHeaderValueReads(int row, const QString& text, const QLocale& locale)
{
    // Blank text passes for every row, so an unfilled field is never reported as unread.
    if (text.trimmed().isEmpty() || !ImportHeaderFieldIsTyped(row))
        return true;
    bool ok = false;
    switch (row) {
    case kImportClientIDRow:
        // An ID that is no whole number leaves the client to be found by
        // name, or the analysis without one.
        ReadInteger(text, &ok);
        return ok;
    case kImportContainerVolumeRow:
    case kImportArrivalTemperatureRow:
    case kImportStoragePeriodRow:
        ReadEnteredNumber(text, &ok, locale);
        return ok;
    default:
        return ImportDate(text, locale).has_value();
    }
}

bool ImportResultReads(const QString& text, const QLocale& locale)
{
    // Blank text passes. Any other text must pass the same read that ImportConcentration does,
    // with no non-detect text given.
    return text.trimmed().isEmpty() || ReadConcentrationEntry(text, QString(), locale).has_value();
}

SImportedConcentration ImportConcentration(const QString& result, const QString& detectable, const QLocale& locale)
{
    // No non-detect text of its own: only "<x" and numbers are read.
    const std::optional<ConcentrationEntry> entry = ReadConcentrationEntry(result, QString(), locale);
    // A "<x" wins over the Detectable column: "<0.5" beside "yes" gives 0.5, not detected. A
    // non-detect without a number falls through and ends as kNoConcentration.
    if (entry && entry->Kind == ConcentrationKind::NonDetect && entry->Value)
        return {*entry->Value, false};
    // Example: "1.2" beside "no" gives 1.2, not detected, while "" beside "" gives
    // kNoConcentration, detected.
    const bool measured = entry && entry->Kind == ConcentrationKind::Detected;
    // Without a "Detectable" value a result that gives no number is missing,
    // not undetected: it stays detected with no concentration, so that it
    // shows empty and is never taken for a non-detect.
    return {measured ? *entry->Value : kNoConcentration, detectable.isEmpty() || ImportDetectable(detectable)};
}

std::optional<QString> ImportDescriptorValue(const QString& text, CellKind kind, const QLocale& locale)
{
    if (!IsTypedKind(kind) || text.trimmed().isEmpty())
        return text;
    bool ok = false;
    QVariant value;
    switch (kind) {
    case CellKind::Decimal:
        if (const double number = ReadEnteredNumber(text, &ok, locale); ok)
            value = number;
        break;
    case CellKind::Integer:
        if (const int number = ReadInteger(text, &ok); ok)
            value = number;
        break;
    case CellKind::Date: {
        // The date reader for entered text goes first. ImportDate then adds day numbers, a date
        // followed by a time, and ISO text, keeping only the date part.
        QDate date = ReadDateText(text, locale);
        if (!date.isValid()) {
            if (const std::optional<TDateTime> day = ImportDate(text, locale))
                date = DateFromDayNumber(*day);
        }
        // A date before EarliestDate leaves value invalid, so it counts as unread like text that
        // is no date.
        if (date.isValid() && date >= EarliestDate())
            value = date;
        break;
    }
    case CellKind::Time:
        if (const QTime time = ReadTimeText(text, locale); time.isValid())
            value = time;
        break;
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    // A typed kind whose text did not read gives nothing. FindUnreadValues reports such a value,
    // and fillResults then stores the text unchanged.
    if (!value.isValid())
        return std::nullopt;
    return StoredValueText(value, kind);
}

}  // namespace orvo
