// How the criteria limits of one (regulation, limit set) pair are shown in
// the grid of the criteria-limit editor and stored back. A pH parameter keeps
// its limit as text (a value, range or bound) in LimitUnits, with 0 as the
// number.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <vector>

namespace orvo {

enum CriteriaLimitColumn {
    kLimitParameterColumn = 0,
    kLimitCASColumn = 1,
    kLimitValueColumn = 2,
    kLimitUnitsColumn = 3,
    kLimitParameterIDColumn = 4,
    kLimitColumnCount = 5
};

// A parameter whose name contains "pH " or is exactly "pH" (letter case counts).
bool IsPHParameter(const QString& parameter);

// "ug/g", "ug/mg", "ug/kg", "ug/l" and "ug/L" with the micro sign; other texts unchanged.
QString NormaliseUnits(const QString& units);

// The row of an element, and the placeholder row of a group without limits.
QStringList CriteriaLimitRow(const SParameterCriteriaLimits& limit);
QStringList CriteriaLimitPlaceholder();

// The rows of the pair's elements, in list order.
std::vector<QStringList> CriteriaLimitRows(const TParameterCriteriaLimits& limits, int regID, int limitID);

// The elements of the rows for the pair; rows without a parameter and without
// a CAS number are dropped. Throws ConversionError for a limit (of a parameter
// that is not a pH parameter) or a parameter ID that is not a number.
TParameterCriteriaLimits CriteriaLimitsFromRows(const std::vector<QStringList>& rows, int regID, int limitID);

// Removes the pair's elements and appends `group` in their place at the end.
void ReplaceCriteriaLimitGroup(TParameterCriteriaLimits& limits, int regID, int limitID,
                               const TParameterCriteriaLimits& group);

// The text of a limit set in its drop-down: description, matrix, texture,
// zoning and depths, separated by ", ".
QString LimitSetText(const SRegLimits& set);

}  // namespace orvo
