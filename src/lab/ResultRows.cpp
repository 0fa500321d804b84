#include "lab/ResultRows.h"

#include "lab/CriteriaLimits.h"
#include "lab/EditorChoices.h"
#include "lab/QAQCRows.h"
#include "lab/UnitConversion.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace orvo {

int FindResult(const TParameterResults& results, int parameterID, const QString& parameter)
{
    return ResultFinder(results).find(parameterID, parameter);
}

ResultFinder::ResultFinder(const TParameterResults& results)
    : m_results(results)
{
    for (size_t k = 0; k < results.size(); ++k)
        note(static_cast<int>(k));
}

namespace {

// Adds a position to an ascending list, once.
void insertPosition(std::vector<int>& positions, int k)
{
    const auto at = std::lower_bound(positions.begin(), positions.end(), k);
    if (at == positions.end() || *at != k)
        positions.insert(at, k);
}

}  // namespace

void ResultFinder::note(int k)
{
    const SParameterResult& result = m_results[static_cast<size_t>(k)];
    if (result.ParameterID != 0)
        insertPosition(m_byID[result.ParameterID], k);
    if (!result.Parameter.isEmpty())
        insertPosition(m_byName[result.Parameter], k);
}

int ResultFinder::find(int parameterID, const QString& parameter) const
{
    int found = -1;
    if (parameterID != 0) {
        if (const auto ids = m_byID.constFind(parameterID); ids != m_byID.constEnd()) {
            for (const int k : *ids) {
                if (m_results[static_cast<size_t>(k)].ParameterID == parameterID) {
                    found = k;
                    break;
                }
            }
        }
    }
    if (!parameter.isEmpty()) {
        if (const auto names = m_byName.constFind(parameter); names != m_byName.constEnd()) {
            for (const int k : *names) {
                if (found >= 0 && k >= found)
                    break;
                if (m_results[static_cast<size_t>(k)].Parameter == parameter) {
                    found = k;
                    break;
                }
            }
        }
    }
    return found;
}

int FindResultForRow(const TParameterResults& results, const ResultRow& row)
{
    return ResultFinder(results).find(row);
}

int ResultFinder::find(const ResultRow& row) const
{
    // A row of a result without a name, or of the second result of one
    // parameter, goes back to that result and no other.
    if (row.ResultIndex >= 0 && static_cast<size_t>(row.ResultIndex) < m_results.size())
        return row.ResultIndex;
    return find(row.ParameterID, row.Parameter);
}

std::vector<ResultRow> BuildResultRows(const ORVOLists& lists, const TLabData& data, const ResultGridOptions& options)
{
    std::vector<ResultRow> rows;
    const QString& selection = options.Selection;
    const bool all = selection == QLatin1String(kAllParameters);
    const bool group = std::find(lists.ParameterGroups.begin(), lists.ParameterGroups.end(), selection)
                       != lists.ParameterGroups.end();
    // The limit set is read once, not once per row.
    static const TParameterCriteriaLimits noLimits;
    const LimitSet criteria(options.DisplayLimits ? lists.ParameterCriteriaLimits : noLimits, options.RegID,
                            options.LimitID);
    const ResultFinder results(data.Results);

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
            const int k = results.find(parameter.ParameterID, parameter.Parameter);
            if (k >= 0 || !options.ShowAnalysed)
                addRow(parameter.Parameter, parameter.CASRegistryNumber, parameter.ParameterID, k);
        }
    } else if (!selection.isEmpty()) {
        PickedParameter single;
        bool listed = true;
        if (selection == QLatin1String(kIndividualParameter)) {
            single = options.Picked;
        } else {
            single.Parameter = selection;
            listed = false;
            for (const SParameters& parameter : lists.Parameters) {
                if (parameter.Parameter == selection) {
                    single.ParameterID = parameter.ParameterID;
                    single.CASRegistryNumber = parameter.CASRegistryNumber;
                    listed = true;
                }
            }
        }
        const int k = single.Parameter.isEmpty() ? -1 : results.find(single.ParameterID, single.Parameter);
        // No parameter chosen, a cancelled pick, or a name that neither the
        // list nor a result knows (a group no longer in the list): no row.
        if (!single.Parameter.isEmpty() && (listed || k >= 0))
            addRow(single.Parameter, single.CASRegistryNumber, single.ParameterID, k);
    }

    // No stored result is hidden: those without a row of the selection (an
    // empty or unknown selection, a parameter in another group, a second
    // result of one parameter) follow in rows of their own, in their order.
    std::vector<bool> shown(data.Results.size(), false);
    for (const ResultRow& row : rows) {
        if (row.ResultIndex >= 0)
            shown[static_cast<size_t>(row.ResultIndex)] = true;
    }
    if (std::find(shown.begin(), shown.end(), false) == shown.end())
        return rows;
    // Each result's CAS number from the last parameter of its ID (or,
    // without one, of its name), found in one pass over the list.
    QHash<int, QString> casByID;
    QHash<QString, QString> casByName;
    for (const SParameters& parameter : lists.Parameters) {
        casByID.insert(parameter.ParameterID, parameter.CASRegistryNumber);
        casByName.insert(parameter.Parameter, parameter.CASRegistryNumber);
    }
    for (size_t k = 0; k < data.Results.size(); ++k) {
        if (shown[k])
            continue;
        const SParameterResult& result = data.Results[k];
        const QString casNumber = result.ParameterID != 0      ? casByID.value(result.ParameterID)
                                  : result.Parameter.isEmpty() ? QString()
                                                               : casByName.value(result.Parameter);
        addRow(result.Parameter, casNumber, result.ParameterID, static_cast<int>(k));
        rows.back().Unlisted = true;
    }
    return rows;
}

ResultRow PlaceholderRow(const QString& matrix)
{
    ResultRow row;
    row.Units = DefaultUnits(matrix);
    return row;
}

namespace {

// The limit the row shows, stored with its result in the units the result
// is kept in (a row kept in its own units shows its value in the limit's);
// a row that shows no limit stores none. A pH limit is a text, which the
// number does not hold: the result keeps its number then.
void storeShownLimit(const ResultRow& row, SParameterResult& result)
{
    if (!row.HasLimit) {
        result.Limit = 0;
        return;
    }
    if (!row.LimitText.isEmpty())
        return;
    // Units that do not convert keep the limit as the row shows it, as a
    // row that was not compared does.
    result.Limit = TryConvertUnits(row.Limit, row.LimitUnits, result.Units).value_or(row.Limit);
}

}  // namespace

void StoreResultRows(const std::vector<ResultRow>& rows, bool gridEnabled, const QString& selection, TLabData& data)
{
    data.Parameters = selection;
    if (!gridEnabled)
        return;
    ResultFinder results(data.Results);
    for (const ResultRow& row : rows) {
        int k = results.find(row);
        if (row.Kind == ConcentrationKind::Empty || (row.Unlisted && !row.ConcentrationEdited)) {
            if (k < 0)
                continue;
            SParameterResult& result = data.Results[static_cast<size_t>(k)];
            if (row.QAQCEdited)
                ApplyQAQC(row.QAQC, result);
            storeShownLimit(row, result);
            continue;
        }
        const bool added = k < 0;
        if (added) {
            data.Results.emplace_back();
            k = static_cast<int>(data.Results.size()) - 1;
        }
        SParameterResult& result = data.Results[static_cast<size_t>(k)];
        const bool renamed = added || result.Parameter != row.Parameter || result.ParameterID != row.ParameterID;
        result.Parameter = row.Parameter;
        result.Units = row.Units;
        storeShownLimit(row, result);
        result.ParameterID = row.ParameterID;
        result.Detectable = row.Kind == ConcentrationKind::Detected;
        result.Concentration = row.Concentration;
        if (added || row.QAQCEdited)
            ApplyQAQC(row.QAQC, result);
        if (renamed)
            results.note(k);
    }
}

}  // namespace orvo
