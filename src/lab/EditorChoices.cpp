/*
 * Builds and searches the lists behind the lab editor's drop-downs. The index helpers scan the
 * whole list and keep the last match, so with duplicate IDs the later row wins. -1 stands for no
 * row.
 */
#include "lab/EditorChoices.h"

#include "lists/CompanyRecords.h"

namespace orvo {

QStringList ParameterSelectionItems(const TParameterGroups& groups)
{
    QStringList items{QString::fromLatin1(kAllParameters), QString::fromLatin1(kIndividualParameter)};
    for (const QString& group : groups)
        items.append(group);
    return items;
}

int ComboIndexOf(const QStringList& items, const QString& text)
{
    const qsizetype index = items.indexOf(text);
    // A missing text maps past the end: with 4 items it gives 4, which selects nothing in the
    // combo.
    return static_cast<int>(index < 0 ? items.size() : index);
}

int ClientIndexFor(const TCompanies& clients, int clientID)
{
    return FindLastCompany(clients, clientID);
}

QStringList ClientInfoValues(const SCompanies& client)
{
    return {client.AccountNumber, client.PhoneNumber1, client.PhoneNumber2, client.ContactName, client.Email,
            client.Street1,       client.Street2,      client.City,         client.State};
}

int RegulationIndexFor(const TRegulations& regulations, int regID)
{
    int found = -1;
    // There is no early break. For IDs [3, 5, 3] and regID 3 the result is 2, not 0.
    for (size_t i = 0; i < regulations.size(); ++i) {
        if (regulations[i].RegID == regID)
            found = static_cast<int>(i);
    }
    return found;
}

TRegLimits LimitSetsOfRegulation(const TRegLimits& limits, int regID)
{
    TRegLimits offered;
    for (const SRegLimits& limit : limits) {
        if (limit.RegID == regID)
            offered.push_back(limit);
    }
    return offered;
}

// The matrix must equal the sample's text exactly, case included.
TRegLimits LimitSetsForMatrix(const TRegLimits& limits, int regID, const QString& matrix)
{
    TRegLimits offered;
    for (const SRegLimits& limit : limits) {
        if (limit.RegID == regID && limit.Matrix == matrix)
            offered.push_back(limit);
    }
    return offered;
}

int FirstLimitID(const TRegLimits& offered)
{
    return offered.empty() ? -1 : offered.front().LimitID;
}

int LimitSetIndexFor(const TRegLimits& offered, int limitID)
{
    int found = -1;
    // As in RegulationIndexFor, the last matching row is kept.
    for (size_t i = 0; i < offered.size(); ++i) {
        if (offered[i].LimitID == limitID)
            found = static_cast<int>(i);
    }
    return found;
}

RowChoice ChooseRow(const std::vector<int>& rowIDs, int wantedID)
{
    RowChoice choice{-1, wantedID};
    for (size_t i = 0; i < rowIDs.size(); ++i) {
        if (rowIDs[i] == wantedID)
            choice.row = static_cast<int>(i);
    }
    // With IDs [7, 9] and wanted 4 nothing matches, so row 0 is chosen and the id becomes 7. With
    // no IDs the result stays {-1, 4}.
    if (choice.row < 0 && !rowIDs.empty())
        choice = {0, rowIDs.front()};
    return choice;
}

}  // namespace orvo
