// The regulation editor's rows as texts, apart from the grid: how the list is
// shown, the ID of an added regulation, the list that OK rebuilds, and the
// limit sets and criteria limits that leave with a removed regulation.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <vector>

namespace orvo {

class Database;

enum RegulationColumn {
    kRegOrganizationColumn = 0,
    kRegDescriptionColumn = 1,
    kRegDateIssuedColumn = 2,
    kRegStateColumn = 3,
    kRegCountryColumn = 4,
    kRegIDColumn = 5,
    kRegColumnCount = 6,
};

// The type every regulation gets when the editor stores the list.
QString EnvironmentalRegulationType();

// The texts of the placeholder row: empty, RegID "0".
QStringList EmptyRegulationRow();

// One row per regulation in list order.
std::vector<QStringList> RegulationRows(const TRegulations& regulations);

// One more than the largest RegID of the rows, but at least 10000. With a
// database, also past every stored RegID: of the regulation table, the
// analyses, the limit sets and the criteria limits, so that old analyses
// never name a new regulation.
int NextRegID(const std::vector<QStringList>& rows, Database* db = nullptr);

// One regulation per row, each of the environmental type. Throws
// ConversionError for a RegID that is not a number; nothing is returned then.
TRegulations RegulationsFromRows(const std::vector<QStringList>& rows);

// Takes every limit set and criteria limit of the regulation out of the
// lists. Each removal moves the list's last entry into the freed place.
void RemoveRegulationLimits(TRegLimits& limits, TParameterCriteriaLimits& criteria, int regID);

}  // namespace orvo
