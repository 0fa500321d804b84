#include "lab/ResultRows.h"

#include "lab/CriteriaLimits.h"
#include "lab/EditorChoices.h"
#include "lab/QAQCRows.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace orvo {

int FindResult(const TParameterResults& results, int parameterID, const QString& parameter)
{
    for (size_t i = 0; i < results.size(); ++i) {
        const SParameterResult& result = results[i];
        if ((parameterID != 0 && result.ParameterID == parameterID)
            || (!parameter.isEmpty() && result.Parameter == parameter))
            return static_cast<int>(i);
    }
    return -1;
}

int FindResultForRow(const TParameterResults& results, const ResultRow& row)
{
    // A row of a result without a name, or of the second result of one
    // parameter, goes back to that result and no other.
    if (row.ResultIndex >= 0 && static_cast<size_t>(row.ResultIndex) < results.size())
        return row.ResultIndex;
    return FindResult(results, row.ParameterID, row.Parameter);
}

std::vector<ResultRow> BuildResultRows(const ORVOLists& lists, const TLabData& data,
                                       const ResultGridOptions& options)
{
    std::vector<ResultRow> rows;
    const QString& selection = options.Selection;
    const bool all = selection == QLatin1String(kAllParameters);
    const bool group = std::find(lists.ParameterGroups.begin(), lists.ParameterGroups.end(), selection)
                       != lists.ParameterGroups.end();
    // The limit set is read once, not once per row.
    const std::vector<const SParameterCriteriaLimits*> criteria =
        options.DisplayLimits ? LimitSetCriteria(lists.ParameterCriteriaLimits, options.RegID, options.LimitID)
                              : std::vector<const SParameterCriteriaLimits*>{};

    auto addRow = [&](const QString& name, const QString& casNumber, int parameterID, int k) {
        ResultRow row;
        row.Parameter = name;
        row.CASRegistryNumber = casNumber;
        row.ParameterID = parameterID;
        const SParameterResult* result = k >= 0 ? &data.Results[static_cast<size_t>(k)] : nullptr;
        if (result) {
            row.HasResult = true;
            row.ResultIndex = k;
            row.Kind = ConcentrationKindOf(*result);
            row.Concentration = row.Kind == ConcentrationKind::Empty ? 0 : result->Concentration;
            row.Units = result->Units;
        } else {
            row.Units = DefaultUnits(options.Matrix);
        }
        row.QAQC = QAQCOf(result, lists.LabResultDescriptors);
        if (options.DisplayLimits)
            LookupLimit(row, criteria);
        rows.push_back(std::move(row));
    };

    if (all || group) {
        for (const SParameters& parameter : lists.Parameters) {
            if (!all && parameter.Group != selection)
                continue;
            const int k = FindResult(data.Results, parameter.ParameterID, parameter.Parameter);
            if (k >= 0 || !options.ShowAnalysed)
                addRow(parameter.Parameter, parameter.CASRegistryNumber, parameter.ParameterID, k);
        }
        return rows;
    }

    if (selection.isEmpty()) {
        for (size_t k = 0; k < data.Results.size(); ++k) {
            const SParameterResult& result = data.Results[k];
            QString casNumber;
            for (const SParameters& parameter : lists.Parameters) {
                if (result.ParameterID != 0 ? parameter.ParameterID == result.ParameterID
                                            : !result.Parameter.isEmpty() && parameter.Parameter == result.Parameter)
                    casNumber = parameter.CASRegistryNumber;
            }
            addRow(result.Parameter, casNumber, result.ParameterID, static_cast<int>(k));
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
    // No parameter chosen, or the pick was cancelled: nothing to show.
    if (single.Parameter.isEmpty())
        return rows;
    addRow(single.Parameter, single.CASRegistryNumber, single.ParameterID,
           FindResult(data.Results, single.ParameterID, single.Parameter));
    return rows;
}

ResultRow PlaceholderRow(const QString& matrix)
{
    ResultRow row;
    row.Units = DefaultUnits(matrix);
    return row;
}

void StoreResultRows(const std::vector<ResultRow>& rows, bool gridEnabled, const QString& selection,
                     TLabData& data)
{
    data.Parameters = selection;
    if (!gridEnabled)
        return;
    for (const ResultRow& row : rows) {
        int k = FindResultForRow(data.Results, row);
        if (row.Kind == ConcentrationKind::Empty) {
            if (k >= 0 && row.QAQCEdited)
                ApplyQAQC(row.QAQC, data.Results[static_cast<size_t>(k)]);
            continue;
        }
        const bool added = k < 0;
        if (added) {
            data.Results.emplace_back();
            k = static_cast<int>(data.Results.size()) - 1;
        }
        SParameterResult& result = data.Results[static_cast<size_t>(k)];
        result.Parameter = row.Parameter;
        // A pH limit is a text; the result keeps its numeric Limit then.
        if (row.HasLimit && row.LimitText.isEmpty())
            result.Limit = row.Limit;
        result.Units = row.Units;
        result.ParameterID = row.ParameterID;
        result.Detectable = row.Kind == ConcentrationKind::Detected;
        result.Concentration = row.Concentration;
        if (added || row.QAQCEdited)
            ApplyQAQC(row.QAQC, result);
    }
}

}  // namespace orvo
