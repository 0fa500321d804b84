// What the lab editor's drop-downs offer and select: parameter selections,
// clients, regulations and the limit sets of a regulation.
#pragma once

#include "data/ListRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

inline constexpr const char* kAllParameters = "All Parameters";
inline constexpr const char* kIndividualParameter = "Individual Parameter";

// "All Parameters", "Individual Parameter", then the groups in list order.
QStringList ParameterSelectionItems(const TParameterGroups& groups);

// Position of the first item equal to `text`, or the number of items (which
// selects nothing) when none is.
int ComboIndexOf(const QStringList& items, const QString& text);

// The client row an opened analysis shows: the last client with that ID; -1
// (no client) when none has it, so that a save never stores another client.
int ClientIndexFor(const TCompanies& clients, int clientID);
// The client grid's values, rows 0 to 8: account number, both phones,
// contact, e-mail, both streets, city, state.
QStringList ClientInfoValues(const SCompanies& client);

// Row of the last regulation with `regID`, -1 when none.
int RegulationIndexFor(const TRegulations& regulations, int regID);

// The limit sets of a regulation in list order, as the set-up offers them.
TRegLimits LimitSetsOfRegulation(const TRegLimits& limits, int regID);
// The limit sets offered after a change of regulation or matrix: those of
// the regulation whose matrix equals the sample's exactly.
TRegLimits LimitSetsForMatrix(const TRegLimits& limits, int regID, const QString& matrix);
// The LimitID a change of regulation or matrix selects: the first offered
// set's, or -1 when none is offered (so no limit is found).
int FirstLimitID(const TRegLimits& offered);
// Row of the last offered set with `limitID`, -1 when none.
int LimitSetIndexFor(const TRegLimits& offered, int limitID);

// Selecting a stored analysis's regulation or limit set among the rows' IDs:
// the last row with the wanted ID; else row 0, whose ID is then adopted; with
// no rows, no row and the wanted ID kept.
struct RowChoice {
    int row = -1;
    int id = 0;
};
RowChoice ChooseRow(const std::vector<int>& rowIDs, int wantedID);

}  // namespace orvo
