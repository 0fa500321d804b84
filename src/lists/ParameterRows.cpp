/*
 * Converts the parameter list into grid rows for one group and back. Dissolved is stored as a code
 * and shown as text, and IDs travel as decimal text. StoreGroupParameters rebuilds the whole list:
 * parameters of other groups keep their order, and the group's rows follow in grid order.
 * NextParameterID takes the largest ID from the list and from the grid rows, then passes it to
 * NextFreeID together with the tables whose ParameterID columns are listed.
 */
#include "lists/ParameterRows.h"

#include "data/NewIds.h"
#include "data/Schema.h"
#include "lists/ListConversions.h"

#include <algorithm>

namespace orvo {

QStringList DissolvedTexts()
{
    return {QStringLiteral("Both"), QStringLiteral("Dissolved"), QStringLiteral("Non-Dissolved")};
}

QString DissolvedText(int dissolved)
{
    // Any code other than 1 and 2 shows as "Both".
    if (dissolved == 1)
        return QStringLiteral("Dissolved");
    if (dissolved == 2)
        return QStringLiteral("Non-Dissolved");
    return QStringLiteral("Both");
}

int DissolvedCode(const QString& text)
{
    // Any other text, empty text included, gives 0, so "Both" and 0 map to each other.
    if (text == QLatin1String("Dissolved"))
        return 1;
    if (text == QLatin1String("Non-Dissolved"))
        return 2;
    return 0;
}

QStringList EmptyParameterRow()
{
    QStringList row;
    for (int column = 0; column < kParamColumnCount; ++column)
        row << QString();
    // A new row's ID cell reads "0" rather than empty text, so it passes StrictInteger.
    row[kParamIDColumn] = QStringLiteral("0");
    return row;
}

std::vector<QStringList> ParameterRows(const TParameters& parameters, const QString& group)
{
    std::vector<QStringList> rows;
    for (const SParameters& p : parameters) {
        // Group names must match exactly: case and blanks count.
        if (p.Group != group)
            continue;
        rows.push_back({p.Parameter, p.CASRegistryNumber, DissolvedText(p.Dissolved), p.AliasName, p.AliasCode,
                        IntegerText(p.ParameterID)});
    }
    return rows;
}

int NextParameterID(const TParameters& parameters, const std::vector<QStringList>& rows, Database* db)
{
    int largest = 0;
    for (const SParameters& p : parameters)
        largest = std::max(largest, p.ParameterID);
    // Grid rows can hold IDs that are not yet stored, so they count too. A non-integer ID cell
    // throws ConversionError.
    for (const QStringList& row : rows)
        largest = std::max(largest, StrictInteger(row.value(kParamIDColumn)));
    return NextFreeID(db, largest,
                      {{Tables::Parameters, "ParameterID"},
                       {Tables::LabResults, "ParameterID"},
                       {Tables::ParameterCriteriaLimits, "ParameterID"}});
}

TParameters StoreGroupParameters(const TParameters& parameters, const QString& group,
                                 const std::vector<QStringList>& rows)
{
    TParameters stored;
    stored.reserve(parameters.size() + rows.size());
    for (const SParameters& p : parameters) {
        // Other groups' parameters come first, in their order, so the edited group moves to the
        // end of the list.
        if (p.Group != group)
            stored.push_back(p);
    }
    int index = 0;
    for (const QStringList& row : rows) {
        SParameters p;
        p.Group = group;
        // GroupIndex counts from 1 in grid order: three rows get 1, 2 and 3.
        p.GroupIndex = ++index;
        p.Parameter = row.value(kParamNameColumn);
        p.CASRegistryNumber = row.value(kParamCASColumn);
        p.Dissolved = DissolvedCode(row.value(kParamTypeColumn));
        p.AliasName = row.value(kParamAliasNameColumn);
        p.AliasCode = row.value(kParamAliasCodeColumn);
        // A non-integer ID throws before anything is returned, so the caller's list is unchanged.
        p.ParameterID = StrictInteger(row.value(kParamIDColumn));
        stored.push_back(p);
    }
    return stored;
}

bool MoveParameterToGroup(TParameters& parameters, int parameterID, const QString& group)
{
    // Only the first parameter with that ID moves. Its GroupIndex is kept, and false means no
    // parameter has the ID.
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [parameterID](const SParameters& p) { return p.ParameterID == parameterID; });
    if (found == parameters.end())
        return false;
    found->Group = group;
    return true;
}

ParameterChoice ParameterChoiceFromRow(const QStringList& row)
{
    ParameterChoice choice;
    choice.Parameter = row.value(kParamNameColumn);
    choice.CASRegistryNumber = row.value(kParamCASColumn);
    // Unlike StoreGroupParameters, an unreadable ID gives 0 here instead of throwing.
    try {
        choice.ParameterID = StrictInteger(row.value(kParamIDColumn));
    } catch (const ConversionError&) {
        choice.ParameterID = 0;
    }
    return choice;
}

}  // namespace orvo
