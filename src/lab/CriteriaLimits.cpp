#include "lab/CriteriaLimits.h"

#include "lab/UnitConversion.h"
#include "lists/pHLimit.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <iterator>

namespace orvo {

LimitSet::LimitSet(const TParameterCriteriaLimits& limits, int regID, int limitID)
{
    for (const SParameterCriteriaLimits& limit : limits) {
        if (limit.RegID != regID || limit.LimitID != limitID)
            continue;
        const int at = int(m_criteria.size());
        m_criteria.push_back(&limit);
        if (!limit.CASRegistryNumber.isEmpty())
            m_byCas[limit.CASRegistryNumber].push_back(at);
        m_byName[limit.Parameter].push_back(at);
    }
}

std::vector<const SParameterCriteriaLimits*> LimitSet::For(const QString& casNumber, const QString& parameter) const
{
    static const std::vector<int> none;
    const auto byCas = casNumber.isEmpty() ? m_byCas.constEnd() : m_byCas.constFind(casNumber);
    const std::vector<int>& cas = byCas == m_byCas.constEnd() ? none : *byCas;
    const auto byName = m_byName.constFind(parameter);
    const std::vector<int>& name = byName == m_byName.constEnd() ? none : *byName;
    // Both lists ascend; a limit on both is taken once.
    std::vector<int> positions;
    std::set_union(cas.begin(), cas.end(), name.begin(), name.end(), std::back_inserter(positions));
    std::vector<const SParameterCriteriaLimits*> found;
    found.reserve(positions.size());
    for (const int at : positions)
        found.push_back(m_criteria[size_t(at)]);
    return found;
}

namespace {

// A value that keeps its own units is compared with its limit in them, and
// the row shows both in them, when the pair converts; a pair that does not
// convert leaves the row not compared.
void limitInRowUnits(ResultRow& row)
{
    if (const auto limit = TryConvertUnits(row.Limit, row.LimitUnits, row.Units)) {
        row.Limit = *limit;
        row.LimitUnits = row.Units;
    }
}

}  // namespace

void LookupLimit(ResultRow& row, const LimitSet& criteria)
{
    row.HasLimit = false;
    row.Limit = 0;
    row.LimitText.clear();
    row.LimitUnits.clear();
    // Each match converts from the row's own value, not from the one before.
    const double value = row.Concentration;
    const QString units = row.Units;
    for (const SParameterCriteriaLimits* limit : criteria.For(row.CASRegistryNumber, row.Parameter)) {
        if (IsPHParameter(limit->Parameter) || IsPHParameter(row.Parameter)) {
            // The pH limit is a text, not a unit: there is nothing to convert.
            if (limit->LimitUnits.trimmed().isEmpty())
                continue;
            row.HasLimit = true;
            row.Limit = 0;
            row.LimitText = limit->LimitUnits;
            row.LimitUnits = QString::fromLatin1(kPHUnits);
            if (row.Kind == ConcentrationKind::Empty)
                row.Units = row.LimitUnits;
            continue;
        }
        if (limit->CriteriaLimit == 0)
            continue;  // no limit set for the parameter
        row.HasLimit = true;
        row.Limit = limit->CriteriaLimit;
        row.LimitText.clear();
        row.LimitUnits = limit->LimitUnits;
        if (row.Kind == ConcentrationKind::Empty) {
            row.Units = limit->LimitUnits;
            continue;
        }
        // A non-detect without a value keeps its marker in the units it came
        // with: converted, it would pass for a (negative) detection limit.
        if (row.Kind == ConcentrationKind::NonDetect && value == kNoConcentration) {
            limitInRowUnits(row);
            continue;
        }
        // A value (also a non-detect's detection limit) moves into the
        // limit's units only together with its number, so that units and
        // number always belong together. One that would come out as the
        // missing-result mark stays in its own units.
        const std::optional<double> converted = TryConvertUnits(value, units, limit->LimitUnits);
        if (converted && *converted != kNoConcentration) {
            row.Concentration = *converted;
            row.Units = limit->LimitUnits;
        } else if (!converted && row.Kind == ConcentrationKind::NonDetect && value == 0) {
            row.Units = limit->LimitUnits;
        } else {
            row.Concentration = value;
            row.Units = units;
            limitInRowUnits(row);
        }
    }
}

void LookupLimit(ResultRow& row, const TParameterCriteriaLimits& limits, int regID, int limitID)
{
    LookupLimit(row, LimitSet(limits, regID, limitID));
}

bool LimitFails(double concentration, const QString& limitText)
{
    const std::optional<PHLimitBounds> bounds = ReadPHLimitBounds(limitText);
    return bounds
           && ((bounds->Least && concentration < *bounds->Least)
               || (bounds->Greatest && concentration > *bounds->Greatest));
}

bool RowHighlighted(const ResultRow& row)
{
    if (row.Kind != ConcentrationKind::Detected || !row.HasLimit)
        return false;
    if (!row.LimitText.isEmpty())
        return LimitFails(row.Concentration, row.LimitText);
    return row.Units == row.LimitUnits && row.Limit != 0 && row.Concentration > row.Limit;
}

bool RowNotCompared(const ResultRow& row)
{
    if (row.Kind != ConcentrationKind::Detected || !row.HasLimit)
        return false;
    if (!row.LimitText.isEmpty())
        return !ReadPHLimitBounds(row.LimitText);
    // The look-up leaves a detected value in other units than its limit's
    // only when the pair does not convert.
    return row.Units != row.LimitUnits;
}

QString NotComparedReason(const ResultRow& row, const QLocale& locale)
{
    if (!row.LimitText.isEmpty())
        return QStringLiteral("Not compared with the pH limit \"%1\": it is not written as 7, 6.5 - 8.5, < 9 or > 4.")
            .arg(row.LimitText);
    const QString limit = ScreenNumberText(row.Limit, locale) + QLatin1Char(' ') + row.LimitUnits;
    if (row.Units.isEmpty())
        return QStringLiteral("Not compared with the limit of %1: the result has no units.").arg(limit);
    return QStringLiteral("Not compared with the limit of %1: %2 does not convert to %3.")
        .arg(limit, row.Units, row.LimitUnits);
}

}  // namespace orvo
