/*
 * Maps the criteria limits of one regulation and limit set to five-column grid rows and back, and
 * swaps a stored group into the full list. pH parameters bypass the number conversion in both
 * directions; their text travels through the Limit column.
 */
#include "lists/CriteriaLimitRows.h"

#include "lists/ListConversions.h"

#include <algorithm>

namespace orvo {

bool IsPHParameter(const QString& parameter)
{
    // "pH" and "pH (field)" match; "Phosphorus" and "pHosphate" do not.
    return parameter == QLatin1String("pH") || parameter.contains(QLatin1String("pH "));
}

QString NormaliseUnits(const QString& units)
{
    static const QStringList kMicroUnits{QStringLiteral("ug/g"), QStringLiteral("ug/mg"), QStringLiteral("ug/kg"),
                                         QStringLiteral("ug/l"), QStringLiteral("ug/L")};
    if (kMicroUnits.contains(units))
        return QChar(0x00B5) + units.mid(1);
    return units;
}

QStringList CriteriaLimitRow(const SParameterCriteriaLimits& limit)
{
    const bool pH = IsPHParameter(limit.Parameter);
    // A pH row shows its LimitUnits text in the Limit column and a fixed "pH units" as its units;
    // other rows show the number and the normalised units.
    return {limit.Parameter, limit.CASRegistryNumber, pH ? limit.LimitUnits : FloatText(limit.CriteriaLimit),
            pH ? QStringLiteral("pH units") : NormaliseUnits(limit.LimitUnits), IntegerText(limit.ParameterID)};
}

QStringList CriteriaLimitPlaceholder()
{
    return {QString(), QString(), QStringLiteral("0"), QString(), QStringLiteral("0")};
}

std::vector<QStringList> CriteriaLimitRows(const TParameterCriteriaLimits& limits, int regID, int limitID)
{
    std::vector<QStringList> rows;
    for (const SParameterCriteriaLimits& limit : limits)
        if (limit.RegID == regID && limit.LimitID == limitID)
            rows.push_back(CriteriaLimitRow(limit));
    return rows;
}

TParameterCriteriaLimits CriteriaLimitsFromRows(const std::vector<QStringList>& rows, int regID, int limitID)
{
    TParameterCriteriaLimits group;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QStringList& row = rows[index];
        const int at = static_cast<int>(index);
        const QString parameter = row.value(kLimitParameterColumn);
        const QString cas = row.value(kLimitCASColumn);
        // A row blank in both name and CAS, such as an untouched placeholder, adds nothing.
        if (parameter.isEmpty() && cas.isEmpty())
            continue;
        SParameterCriteriaLimits limit;
        limit.RegID = regID;
        limit.LimitID = limitID;
        limit.Parameter = parameter;
        limit.CASRegistryNumber = cas;
        if (IsPHParameter(parameter)) {
            limit.CriteriaLimit = 0;
            // The Units column is ignored for pH rows; the text from the Limit column is what gets
            // stored.
            limit.LimitUnits = row.value(kLimitValueColumn);
        } else {
            limit.CriteriaLimit = StrictFloatCell(row, at, kLimitValueColumn);
            limit.LimitUnits = row.value(kLimitUnitsColumn);
        }
        limit.ParameterID = StrictIntegerCell(row, at, kLimitParameterIDColumn);
        group.push_back(limit);
    }
    return group;
}

void ReplaceCriteriaLimitGroup(TParameterCriteriaLimits& limits, int regID, int limitID,
                               const TParameterCriteriaLimits& group)
{
    // The group moves to the end of the list, and the other groups keep their order.
    std::erase_if(limits, [&](const SParameterCriteriaLimits& l) { return l.RegID == regID && l.LimitID == limitID; });
    limits.insert(limits.end(), group.begin(), group.end());
}

QString LimitSetText(const SRegLimits& set)
{
    // Empty parts still get their separator: a set with only description "Soil" and depths "0-1 m"
    // reads "Soil, , , , 0-1 m".
    return QStringList{set.Description, set.Matrix, set.SoilTexture, set.Zoning, set.Depths}.join(QStringLiteral(", "));
}

}  // namespace orvo
