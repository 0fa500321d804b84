// The fields of a lab analysis that the sheet import fills: the labels of its
// header rows and result columns, and how a text read from the sheet becomes
// a field's value.
#pragma once

#include "data/LabData.h"
#include "lab/CellEditor.h"
#include "lab/ResultCells.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The header rows of the import grid, from 1, in the order they are read.
enum ImportHeaderRow {
    kImportLabReferenceRow = 1,
    kImportClientRow,
    kImportClientIDRow,
    kImportProjectRow,
    kImportSampleNumberRow,
    kImportParametersRow,
    kImportSequenceRow,
    kImportContainerRow,
    kImportContainerVolumeRow,
    kImportVolumeUnitsRow,
    kImportPreservativeRow,
    kImportArrivalTemperatureRow,
    kImportTemperatureUnitsRow,
    kImportCOCRow,
    kImportDateAnalysedRow,
    kImportDateCollectedRow,
    kImportDateShippedRow,
    kImportDateReceivedRow,
    kImportShippingCompanyRow,
    kImportShippingMethodRow,
    kImportTrackingIDRow,
    kImportExtractionDateRow,
    kImportDateAnalysisSentRow,
    kImportDateAnalysisReceivedRow,
    kImportReceivedByRow,
    kImportDateStoredRow,
    kImportStorageLocationRow,
    kImportStoragePeriodRow,
    kImportStoragePeriodUnitsRow,
    kImportDisposedRow,
    kImportDateDisposedRow,
    kImportDisposalMethodRow,
};
constexpr int kImportHeaderRows = kImportDisposalMethodRow;

// The result rows of the import grid, from 1; one row per result-descriptor
// definition follows them.
enum ImportResultRow {
    kImportParameterRow = 1,
    kImportParameterIDRow,
    kImportResultRow,
    kImportUnitsRow,
    kImportDetectableRow,
    kImportAnalyticMethodRow,
    kImportPrepMethodRow,
};
constexpr int kImportResultRows = kImportPrepMethodRow;

// "Lab Reference ID" to "Disposal Method".
QStringList ImportHeaderLabels();
// "Parameter" to "Preparation Method", then the definitions' names in list order.
QStringList ImportResultLabels(const TLabResultDescriptors& descriptors);

// A whole number; 0 for anything else.
int ImportInteger(const QString& text);
// A number written with "." or the locale's decimal separator; `otherwise`
// for anything else, also for the locale's grouped form ("1.000" where the
// decimal separator is ","), which has two readings.
double ImportNumber(const QString& text, double otherwise, const QLocale& locale = QLocale());
// A date as a day number: short-date text (as the sheet grid shows a date
// cell), optionally followed by a time; an ISO date (yyyy-MM-dd, optionally
// with a time); or a plain day number, as a number cell without a date format
// gives it. Nothing for anything else.
std::optional<TDateTime> ImportDate(const QString& text, const QLocale& locale = QLocale());
// "Celsius" when the text holds a "c" in any letter case, else "Fahrenheit".
QString ImportTemperatureUnits(const QString& text);
// "Disposed": the first value holds a "y" in any letter case.
bool ImportDisposed(const QStringList& values);
// "Detectable": the value is "yes" or "y" in any letter case.
bool ImportDetectable(const QString& text);

// Whether a header field reads its text as a value of a kind: "Client ID" as
// a whole number, "Container Volume", "Arrival Temperature" and "Storage
// Period" as a number, the date fields as a date. The other fields take any
// text.
bool ImportHeaderFieldIsTyped(int row);
// Whether a header field's text reads as the field takes it. An empty (or
// blank) text reads, and so does any text of a field that is not typed.
bool ImportHeaderValueReads(int row, const QString& text, const QLocale& locale = QLocale());
// Whether a "Result" value reads: empty (or blank), a number or "<x"; not
// -1, and not a number in the locale's grouped form.
bool ImportResultReads(const QString& text, const QLocale& locale = QLocale());

// A result descriptor's value as the import stores it. For a descriptor
// whose cells take a number, a whole number, a date or a time, the value the
// text reads as (in the user's locale, "." also taken for numbers; a date
// also as ImportDate reads one, from 1900 on), in the stored form free of the
// locale (StoredValueText.h); nothing when it reads as none. An empty or
// blank text, and the text of any other descriptor, as it stands.
std::optional<QString> ImportDescriptorValue(const QString& text, CellKind kind, const QLocale& locale = QLocale());

// A "Result" value with the "Detectable" value beside it.
struct SImportedConcentration {
    double Concentration = kNoConcentration;
    bool Detectable = false;
};
// "<x" (x a number) is a non-detect below x, as a typed "<x" in the editor;
// a number is its value, anything else kNoConcentration. An empty
// "Detectable" value (no range, an empty cell) counts as detected, so a
// result without a number is an empty one; any other value follows
// ImportDetectable.
SImportedConcentration ImportConcentration(const QString& result, const QString& detectable,
                                           const QLocale& locale = QLocale());

}  // namespace orvo
