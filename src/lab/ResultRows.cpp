#include "lab/ResultRows.h"

#include "lab/CriteriaLimits.h"
#include "lab/EditorChoices.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace orvo {

int FindResult(const TParameterResults& results, int parameterID, const QString& parameter)
{
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].ParameterID == parameterID || results[i].Parameter == parameter)
            return static_cast<int>(i);
    }
    return -1;
}

int FindResultForRow(const TParameterResults& results, const ResultRow& row)
{
    bool ok = false;
    const int id = ReadInteger(row.ParameterID, &ok);
    return FindResult(results, id, row.Parameter);
}

std::vector<ResultRow> BuildResultRows(const ORVOLists& lists, const TLabData& data,
                                       const ResultGridOptions& options, const QLocale& locale)
{
    std::vector<ResultRow> rows;
    const QString& selection = options.Selection;
    const bool all = selection == QLatin1String(kAllParameters);
    const bool group = std::find(lists.ParameterGroups.begin(), lists.ParameterGroups.end(), selection)
                       != lists.ParameterGroups.end();

    auto addRow = [&](const QString& name, const QString& casNumber, int parameterID) {
        ResultRow row;
        row.Parameter = name;
        const int k = FindResult(data.Results, parameterID, name);
        const SParameterResult* result = k >= 0 ? &data.Results[k] : nullptr;
        if (result) {
            row.Concentration = ConcentrationText(*result, options.NonDetect, locale);
            row.Units = result->Units;
        } else {
            row.Units = DefaultUnits(options.Matrix);
        }
        if (options.DisplayLimits)
            LookupLimit(row, result, lists.ParameterCriteriaLimits, options.RegID, options.LimitID, casNumber,
                        name, locale);
        row.ParameterID = QString::number(parameterID);
        rows.push_back(row);
    };

    if (all || group) {
        for (const SParameters& parameter : lists.Parameters) {
            if (!all && parameter.Group != selection)
                continue;
            const bool hasResult = FindResult(data.Results, parameter.ParameterID, parameter.Parameter) >= 0;
            if (hasResult || !options.ShowAnalysed)
                addRow(parameter.Parameter, parameter.CASRegistryNumber, parameter.ParameterID);
        }
        return rows;
    }

    PickedParameter single;
    if (selection == QLatin1String(kIndividualParameter)) {
        single = options.Picked;
    } else {
        single.Parameter = selection;
        for (const SParameters& parameter : lists.Parameters) {
            if (parameter.Parameter == selection) {
                single.ParameterID = parameter.ParameterID;
                single.CASRegistryNumber = parameter.CASRegistryNumber;
            }
        }
    }
    addRow(single.Parameter, single.CASRegistryNumber, single.ParameterID);
    return rows;
}

ResultRow PlaceholderRow(const QString& matrix)
{
    ResultRow row;
    row.Units = DefaultUnits(matrix);
    row.ParameterID = QStringLiteral("0");
    return row;
}

void StoreResultRows(const std::vector<ResultRow>& rows, bool gridEnabled, const QString& selection,
                     const QString& nonDetect, TLabData& data, const QLocale& locale)
{
    data.Parameters = selection;
    if (!gridEnabled)
        return;
    for (const ResultRow& row : rows) {
        if (row.Concentration.isEmpty())
            continue;
        int k = FindResultForRow(data.Results, row);
        if (k < 0) {
            data.Results.emplace_back();
            k = static_cast<int>(data.Results.size()) - 1;
        }
        SParameterResult& result = data.Results[k];
        result.Parameter = row.Parameter;
        bool ok = false;
        if (!row.Limit.isEmpty()) {
            const double limit = ReadNumber(row.Limit, &ok, locale);
            if (ok)
                result.Limit = limit;
        }
        result.Units = row.Units;
        result.ParameterID = ReadInteger(row.ParameterID, &ok);
        if (row.Concentration == nonDetect || row.Concentration.contains(QLatin1Char('<'))) {
            result.Detectable = false;
            result.Concentration = 0.0;
            continue;
        }
        const double concentration = ReadNumber(row.Concentration, &ok, locale);
        if (ok) {
            result.Detectable = true;
            result.Concentration = concentration;
        }
    }
}

}  // namespace orvo
