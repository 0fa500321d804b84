/*
 * Converts a regulation's limit sets between SRegLimits records and grid rows of six texts, in the
 * column order of RegLimitColumn with LimitID last. RegLimitRows reads one regulation's sets out
 * into rows. StoreRegLimitRows rebuilds the list from edited rows, replacing only that
 * regulation's sets. NextLimitID picks the ID for an added row. RemoveCriteriaOfRemovedSets
 * compares two snapshots of the list; throughout, a set is keyed by the pair RegID and LimitID,
 * since LimitIDs count per regulation.
 */
#include "lists/RegLimitRows.h"

#include "data/NewIds.h"
#include "data/Schema.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"

#include <algorithm>
#include <set>
#include <utility>

namespace orvo {

QStringList EmptyRegLimitRow()
{
    // Five empty texts then LimitID "0", six entries in all to match kLimitColumnCount.
    return {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0")};
}

std::vector<QStringList> RegLimitRows(const TRegLimits& limits, int regID)
{
    std::vector<QStringList> rows;
    for (const SRegLimits& l : limits) {
        if (l.RegID == regID)
            rows.push_back({l.Description, l.Matrix, l.Zoning, l.SoilTexture, l.Depths, IntegerText(l.LimitID)});
    }
    return rows;
}

int NextLimitID(const std::vector<QStringList>& rows, const TParameterCriteriaLimits& criteria, int regID, Database* db)
{
    // Example: rows whose largest LimitID is 4 give 5, and a criteria limit of this regulation
    // with LimitID 6 raises that to 7.
    int next = NextIDInColumn(rows, kLimitIDColumn);
    for (const SParameterCriteriaLimits& c : criteria) {
        if (c.RegID == regID)
            next = std::max(next, c.LimitID + 1);
    }
    // next minus 1 is the floor, and the search is confined to this RegID in the three tables.
    return NextFreeIDWithin(db, next - 1, "RegID", regID,
                            {{Tables::RegLimits, "LimitID"},
                             {Tables::ParameterCriteriaLimits, "LimitID"},
                             {Tables::Lab, "LimitID"}});
}

void RemoveCriteriaOfRemovedSets(TParameterCriteriaLimits& criteria, const TRegLimits& before, const TRegLimits& after)
{
    // Pairs, because the same LimitID can belong to sets of different regulations.
    std::set<std::pair<int, int>> kept;
    for (const SRegLimits& set : after)
        kept.insert({set.RegID, set.LimitID});
    std::set<std::pair<int, int>> removed;
    for (const SRegLimits& set : before)
        if (!kept.contains({set.RegID, set.LimitID}))
            removed.insert({set.RegID, set.LimitID});
    std::erase_if(criteria, [&](const SParameterCriteriaLimits& c) { return removed.contains({c.RegID, c.LimitID}); });
}

TRegLimits StoreRegLimitRows(const TRegLimits& limits, int regID, const std::vector<QStringList>& rows)
{
    TRegLimits stored;
    stored.reserve(limits.size() + rows.size());
    for (const SRegLimits& l : limits) {
        // Other regulations' sets keep their order, and this regulation's sets always end up at
        // the end of the list.
        if (l.RegID != regID)
            stored.push_back(l);
    }
    for (const QStringList& row : rows) {
        SRegLimits l;
        l.RegID = regID;
        // A LimitID that is not a number throws here, before anything is returned, so a caller
        // that assigns the result keeps its old list.
        l.LimitID = StrictInteger(row.value(kLimitIDColumn));
        l.Description = row.value(kLimitDescriptionColumn);
        l.Matrix = row.value(kLimitMatrixColumn);
        l.Zoning = row.value(kLimitZoningColumn);
        l.SoilTexture = row.value(kLimitSoilTextureColumn);
        l.Depths = row.value(kLimitDepthsColumn);
        stored.push_back(l);
    }
    return stored;
}

std::vector<QStringList> RegulationChoiceRows(const TRegulations& regulations)
{
    std::vector<QStringList> rows;
    rows.reserve(regulations.size());
    for (const SRegulations& r : regulations)
        rows.push_back({r.Organization, r.Description, r.DateIssued, IntegerText(r.RegID)});
    return rows;
}

}  // namespace orvo
