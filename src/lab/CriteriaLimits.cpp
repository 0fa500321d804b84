#include "lab/CriteriaLimits.h"

#include "lab/UnitConversion.h"
#include "platform/NumberText.h"

namespace orvo {

bool IsPHParameter(const QString& name)
{
    return name == QLatin1String("pH") || name.contains(QLatin1String("pH "));
}

bool CriteriaLimitMatches(const SParameterCriteriaLimits& limit, int regID, int limitID,
                          const QString& casNumber, const QString& parameter)
{
    if (limit.RegID != regID || limit.LimitID != limitID)
        return false;
    // Two parameters without CAS numbers are not the same parameter.
    const bool sameCas = !casNumber.isEmpty() && limit.CASRegistryNumber == casNumber;
    return sameCas || limit.Parameter == parameter;
}

std::vector<const SParameterCriteriaLimits*> MatchingCriteriaLimits(const TParameterCriteriaLimits& limits,
                                                                    int regID, int limitID,
                                                                    const QString& casNumber,
                                                                    const QString& parameter)
{
    std::vector<const SParameterCriteriaLimits*> matches;
    for (const SParameterCriteriaLimits& limit : limits) {
        if (CriteriaLimitMatches(limit, regID, limitID, casNumber, parameter))
            matches.push_back(&limit);
    }
    return matches;
}

void LookupLimit(ResultRow& row, const SParameterResult* result, const TParameterCriteriaLimits& limits,
                 int regID, int limitID, const QString& casNumber, const QString& parameter,
                 const QLocale& locale)
{
    row.Limit.clear();
    for (const SParameterCriteriaLimits* limit :
         MatchingCriteriaLimits(limits, regID, limitID, casNumber, parameter)) {
        const bool noValue = row.Concentration.isEmpty() || result == nullptr || !result->Detectable;
        if (IsPHParameter(limit->Parameter) || IsPHParameter(parameter)) {
            // The pH limit is a text, not a unit: there is nothing to convert.
            row.Limit = limit->LimitUnits;
            if (noValue)
                row.Units = QString::fromLatin1(kPHUnits);
            continue;
        }
        row.Limit = ScreenNumberText(limit->CriteriaLimit, locale);
        if (noValue) {
            row.Units = limit->LimitUnits;
            continue;
        }
        if (const auto converted = TryConvertUnits(result->Concentration, result->Units, limit->LimitUnits)) {
            row.Concentration = ScreenNumberText(*converted, locale);
            row.Units = limit->LimitUnits;
        }
    }
}

bool LimitFails(double concentration, const QString& limitText, const QLocale& locale)
{
    bool ok = false;
    const double plain = ReadNumber(limitText, &ok, locale);
    if (ok)
        return concentration > plain;

    // A range; a dash may also belong to a negative bound or an exponent, so
    // the separator is the first dash with a number on both sides.
    for (qsizetype dash = limitText.indexOf(QLatin1Char('-')); dash >= 0;
         dash = limitText.indexOf(QLatin1Char('-'), dash + 1)) {
        bool lowOk = false;
        bool highOk = false;
        const double low = ReadNumber(limitText.left(dash), &lowOk, locale);
        const double high = ReadNumber(limitText.mid(dash + 1), &highOk, locale);
        if (lowOk && highOk)
            return concentration < low || concentration > high;
    }

    const QString trimmed = limitText.trimmed();
    if (trimmed.startsWith(QLatin1Char('>'))) {
        const double bound = ReadNumber(trimmed.mid(1), &ok, locale);
        return ok && concentration < bound;
    }
    if (trimmed.startsWith(QLatin1Char('<'))) {
        const double bound = ReadNumber(trimmed.mid(1), &ok, locale);
        return ok && concentration > bound;
    }
    return false;
}

bool ConcentrationHighlighted(const QString& concentration, const QString& limit, const QString& nonDetect,
                              const QLocale& locale)
{
    if (concentration.isEmpty() || concentration == nonDetect || limit.isEmpty())
        return false;
    bool ok = false;
    const double value = ReadNumber(concentration, &ok, locale);
    return ok && LimitFails(value, limit, locale);
}

}  // namespace orvo
