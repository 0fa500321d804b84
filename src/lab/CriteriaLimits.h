// Comparing results with the criteria limits of a regulation's limit set:
// finding a parameter's limits, writing them into a results row (converting
// the concentration into the limit's units), and deciding the highlight.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "lab/ResultCells.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace orvo {

// A pH parameter's name contains "pH " or is exactly "pH" (letter case
// counts). Its criteria limit is a text kept in LimitUnits: "7", "6.5 - 8.5",
// "< 9" or "> 4", with CriteriaLimit 0.
bool IsPHParameter(const QString& name);
inline constexpr const char* kPHUnits = "pH units";

// Whether a criteria limit belongs to the limit set and the parameter: same
// RegID and LimitID, and the same CAS Registry Number or the same name. An
// empty CAS number identifies nothing, so it matches by name only.
bool CriteriaLimitMatches(const SParameterCriteriaLimits& limit, int regID, int limitID,
                          const QString& casNumber, const QString& parameter);

// The matching limits in list order; the last one is the one a row shows.
std::vector<const SParameterCriteriaLimits*> MatchingCriteriaLimits(const TParameterCriteriaLimits& limits,
                                                                    int regID, int limitID,
                                                                    const QString& casNumber,
                                                                    const QString& parameter);

// Fills the row's limit from the limit set. `result` is the row's result or
// null. Each matching limit in turn writes the limit; the limit's units go to
// a row without a concentration or with a non-detected result; a detected
// result's stored concentration is converted into the limit's units when the
// pair converts, else the row keeps its concentration and units. A pH limit
// shows its text as the limit and, on a row without a value, "pH units".
void LookupLimit(ResultRow& row, const SParameterResult* result, const TParameterCriteriaLimits& limits,
                 int regID, int limitID, const QString& casNumber, const QString& parameter,
                 const QLocale& locale = QLocale());

// Whether a concentration fails a limit text: a range "a - b" fails outside
// [a, b]; "> n" fails below n; "< n" fails above n; a plain number is a
// maximum. A limit text of none of these forms fails nothing.
bool LimitFails(double concentration, const QString& limitText, const QLocale& locale = QLocale());

// Whether a concentration cell gets the highlight: only a number (not the
// non-detect text, not empty, not a "<" entry) against a non-empty limit that
// it fails.
bool ConcentrationHighlighted(const QString& concentration, const QString& limit, const QString& nonDetect,
                              const QLocale& locale = QLocale());

}  // namespace orvo
