/*
 * Converts between the regulation list and the editor's rows of texts, one text per column in
 * RegulationColumn order. It also supplies the placeholder row, the next RegID and the removal of
 * a regulation's limits. A row carries no regulation type, so RegulationsFromRows gives every
 * regulation the environmental type, whatever type it had before.
 */
#include "lists/RegulationRows.h"

#include "data/NewIds.h"
#include "data/Schema.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"

namespace orvo {

namespace {

// Removes the matching entries by moving the last entry into each freed place;
// the moved entry is examined in its new place like any other.
template <typename T>
void SwapRemoveWithRegID(std::vector<T>& entries, int regID)
{
    std::size_t i = 0;
    while (i < entries.size()) {
        if (entries[i].RegID == regID) {
            // The order of the rest is not kept. Removing RegID 1 from [A(1), B(2), C(1)] moves C
            // to place 0; C matches, so B moves there, and B stays, giving [B].
            entries[i] = entries.back();
            entries.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace

QString EnvironmentalRegulationType()
{
    return QStringLiteral("Environmental");
}

QStringList EmptyRegulationRow()
{
    // The "0" is the sixth text, the kRegIDColumn place.
    return {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0")};
}

std::vector<QStringList> RegulationRows(const TRegulations& regulations)
{
    std::vector<QStringList> rows;
    rows.reserve(regulations.size());
    for (const SRegulations& r : regulations)
        rows.push_back({r.Organization, r.Description, r.DateIssued, r.State, r.Country, IntegerText(r.RegID)});
    return rows;
}

int NextRegID(const std::vector<QStringList>& rows, Database* db)
{
    // The candidate from the rows goes in lowered by one, together with the four table columns
    // whose stored RegIDs the result must pass.
    return NextFreeID(db, NextIDInColumn(rows, kRegIDColumn, 9999) - 1,
                      {{Tables::Regulations, "RegID"},
                       {Tables::Lab, "RegID"},
                       {Tables::RegLimits, "RegID"},
                       {Tables::ParameterCriteriaLimits, "RegID"}});
}

TRegulations RegulationsFromRows(const std::vector<QStringList>& rows)
{
    TRegulations regulations;
    regulations.reserve(rows.size());
    for (const QStringList& row : rows) {
        SRegulations r;
        // A RegID that is not a number throws out of the loop, so the regulations built so far are
        // dropped with it.
        r.RegID = StrictInteger(row.value(kRegIDColumn));
        r.Organization = row.value(kRegOrganizationColumn);
        r.Description = row.value(kRegDescriptionColumn);
        r.DateIssued = row.value(kRegDateIssuedColumn);
        r.State = row.value(kRegStateColumn);
        r.Country = row.value(kRegCountryColumn);
        r.Type = EnvironmentalRegulationType();
        regulations.push_back(r);
    }
    return regulations;
}

void RemoveRegulationLimits(TRegLimits& limits, TParameterCriteriaLimits& criteria, int regID)
{
    SwapRemoveWithRegID(limits, regID);
    SwapRemoveWithRegID(criteria, regID);
}

}  // namespace orvo
