// Comparing results with the criteria limits of a regulation's limit set:
// finding a parameter's limits, putting them on a results row (converting
// the concentration into the limit's units), and deciding the highlight.
// The comparison never flags what it cannot compare: a limit of 0 is no
// limit, and a value in other units than its limit is not compared.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "lab/ResultCells.h"
#include "lists/CriteriaLimitRows.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <vector>

namespace orvo {

// A pH parameter (IsPHParameter) has a criteria limit that is a text kept in
// LimitUnits: "7", "6.5 - 8.5", "< 9" or "> 4", with CriteriaLimit 0. Its
// row's units read:
inline constexpr const char* kPHUnits = "pH units";

// The criteria limits of one limit set, found by parameter: a grid of
// thousands of rows looks each one up without a walk through the whole set.
class LimitSet {
public:
    LimitSet(const TParameterCriteriaLimits& limits, int regID, int limitID);

    // The limits for a parameter, in list order: those with its CAS Registry
    // Number (when it has one) and those with its name. Two parameters
    // without CAS numbers are not the same parameter.
    std::vector<const SParameterCriteriaLimits*> For(const QString& casNumber, const QString& parameter) const;

private:
    std::vector<const SParameterCriteriaLimits*> m_criteria;
    QHash<QString, std::vector<int>> m_byCas;  // positions in m_criteria, ascending
    QHash<QString, std::vector<int>> m_byName;
};

// Puts the row's limit on it from the limit set's criteria for its parameter.
// Each matching limit in turn decides, so the last one counts. A limit of 0
// is no limit. A numeric limit's units go to a row without a value; a row's
// value is converted from its own units into the limit's when the pair
// converts, else it keeps both. A value that stays in its own units although
// the pair converts (a non-detect with kNoConcentration, and a value that
// would come out as kNoConcentration) has its limit put into those units. A
// pH limit shows its text and, on a row without a value, "pH units".
void LookupLimit(ResultRow& row, const LimitSet& criteria);
// The same over the whole list, for one limit set.
void LookupLimit(ResultRow& row, const TParameterCriteriaLimits& limits, int regID, int limitID);

// Whether a concentration fails a limit text: a range "a - b" fails outside
// [a, b]; "> n" fails below n; "< n" fails above n; a plain number is a
// maximum. Its numbers read with "." or "," whatever the user's locale, so
// a limit typed under one locale is compared under any other. A limit text
// of none of these forms fails nothing: its row is not compared.
bool LimitFails(double concentration, const QString& limitText);

// Whether the row's concentration gets the highlight: only a detected value
// against a limit it fails, in the limit's own units (a pH limit has none).
bool RowHighlighted(const ResultRow& row);

// Whether the row has a detected value and a limit that it is not compared
// with: its units have no conversion into the numeric limit's, or its pH
// limit text does not read. The row says so, so that nobody takes the
// missing highlight for a pass.
bool RowNotCompared(const ResultRow& row);
// What the Limit cell of such a row shows, and why it was not compared.
inline constexpr const char* kNotComparedText = "not compared";
QString NotComparedReason(const ResultRow& row, const QLocale& locale = QLocale());

}  // namespace orvo
