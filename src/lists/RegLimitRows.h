// The limit-set editor's rows as texts, apart from the grid: one regulation's
// sets, the ID of an added set, and the list that storing the grid rebuilds.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <vector>

namespace orvo {

class Database;

enum RegLimitColumn {
    kLimitDescriptionColumn = 0,
    kLimitMatrixColumn = 1,
    kLimitZoningColumn = 2,
    kLimitSoilTextureColumn = 3,
    kLimitDepthsColumn = 4,
    kLimitIDColumn = 5,
    kLimitColumnCount = 6,
};

// The texts of the placeholder row: empty, LimitID "0".
QStringList EmptyRegLimitRow();

// One row per limit set of the regulation, in list order.
std::vector<QStringList> RegLimitRows(const TRegLimits& limits, int regID);

// The LimitID of a new set of the regulation: one more than the largest
// LimitID of the rows and of the regulation's criteria limits, so that a new
// set never takes over the criteria limits that a removed set left behind.
// With a database, also past the regulation's stored sets, criteria limits
// and analyses, so that old analyses never name a new set.
int NextLimitID(const std::vector<QStringList>& rows, const TParameterCriteriaLimits& criteria, int regID,
                Database* db = nullptr);

// Deletes the criteria limits of every limit set that `before` held and
// `after` no longer holds: they leave with their set.
void RemoveCriteriaOfRemovedSets(TParameterCriteriaLimits& criteria, const TRegLimits& before, const TRegLimits& after);

// The whole list after storing the rows of the regulation: every other set in
// its order, then one set per row. Throws ConversionError for a LimitID that
// is not a number; nothing is returned then.
TRegLimits StoreRegLimitRows(const TRegLimits& limits, int regID, const std::vector<QStringList>& rows);

// The columns of the regulation drop-down: Organization, Description,
// Date Issued and RegID, one row per regulation in list order.
std::vector<QStringList> RegulationChoiceRows(const TRegulations& regulations);

}  // namespace orvo
