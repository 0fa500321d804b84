// The cells of one row of the lab editor's results grid: the values a row
// holds, the texts they show, what a typed concentration means, and the
// default units.
#pragma once

#include "data/LabData.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace orvo {

// What a concentration cell holds: nothing, a detected value, or a result
// below detection (shown as the non-detect text).
enum class ConcentrationKind { Empty, Detected, NonDetect };

// The concentration of a result that has no value: a sheet's empty or
// unreadable result, also one not detected. It stands for no number, so it
// is kept as it is, in its own units, and never converted; no real value is
// ever stored as it (it is not typed, and no conversion gives it).
inline constexpr double kNoConcentration = -1.0;

// The QA/QC values of one result, as the QA/QC grid edits them.
struct QAQCValues {
    QString AnalyticMethod;
    QString PrepMethod;
    double EQL = 0;
    double MDL = 0;
    TDescriptors Descriptors;

    bool operator==(const QAQCValues&) const = default;
};

// One data row of the results grid. Values, not texts: the grid formats
// them when it paints, so nothing is rounded by being shown.
struct ResultRow {
    QString Parameter;
    QString CASRegistryNumber;
    int ParameterID = 0;

    ConcentrationKind Kind = ConcentrationKind::Empty;
    // Detected: the value; NonDetect: the detection limit kept with it (0
    // when none was typed, kNoConcentration when a sheet gave none). Always
    // in Units.
    double Concentration = 0;
    QString Units;

    // The criteria limit the row is compared with: a number in LimitUnits,
    // or the text of a pH limit (LimitText), or none.
    bool HasLimit = false;
    double Limit = 0;
    QString LimitText;
    QString LimitUnits;

    // The analysis had a result for the row when the row was built, and
    // which one (-1: none).
    bool HasResult = false;
    int ResultIndex = -1;
    // The QA/QC values that go with the row's result, and whether somebody
    // changed them.
    QAQCValues QAQC;
    bool QAQCEdited = false;
    // Somebody typed the row's concentration.
    bool ConcentrationEdited = false;
    // The row of a stored result that no row of the selection shows (its
    // group is unknown, or its parameter is in another group). Its result
    // goes back as it is unless its concentration was typed.
    bool Unlisted = false;

    bool operator==(const ResultRow&) const = default;
};

// The row's concentration as a result holds it: the non-detect text for a
// result below detection, empty for a detected one with kNoConcentration.
ConcentrationKind ConcentrationKindOf(const SParameterResult& result);

// The texts of the Concentration and Limit cells; a limit that the row's
// value is not compared with shows as not compared (RowNotCompared).
QString ConcentrationCellText(const ResultRow& row, const QString& nonDetect, const QLocale& locale = QLocale());
QString LimitCellText(const ResultRow& row, const QLocale& locale = QLocale());

// Units of a row without a result: "mg/L" for a "Water" or "Fluid" sample,
// "mg/kg" for any other matrix.
QString DefaultUnits(const QString& matrix);

// A typed concentration, read: the non-detect text (no value of its own),
// "<x" (below detection, x kept as the detection limit), a number, or empty.
struct ConcentrationEntry {
    ConcentrationKind Kind = ConcentrationKind::Empty;
    std::optional<double> Value;
};
// Nothing when the text is none of those ("<" without a number, words), and
// for -1 (also "<-1"), which stands for a missing result (kNoConcentration)
// and would be taken for one once stored.
std::optional<ConcentrationEntry> ReadConcentrationEntry(const QString& entry, const QString& nonDetect,
                                                         const QLocale& locale = QLocale());
bool ConcentrationEntryAccepted(const QString& entry, const QString& nonDetect, const QLocale& locale = QLocale());
// The number of a typed concentration: the text without its blanks and
// without the "<" of a detection limit.
QString ConcentrationNumberText(const QString& entry);
// Whether the text is -1 or "<-1", in any form that reads as that number.
bool IsMissingResultMark(const QString& entry, const QLocale& locale = QLocale());

}  // namespace orvo
