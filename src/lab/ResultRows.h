// The rows of the lab editor's results grid: built from the parameter
// selection, the analysis's results and the chosen limit set, and stored
// back into the analysis's results.
#pragma once

#include "data/LabData.h"
#include "data/ORVOLists.h"
#include "lab/ResultCells.h"

#include <QHash>
#include <QString>

#include <vector>

namespace orvo {

// Index of the first result with the parameter ID or (tested second, for each
// result) the parameter name; -1 when none. ID 0 and an empty name identify
// no parameter, so they match nothing.
int FindResult(const TParameterResults& results, int parameterID, const QString& parameter);
// The row's own result when it was built from one, else FindResult.
int FindResultForRow(const TParameterResults& results, const ResultRow& row);

// FindResult over one analysis's results, each look-up in constant time: a
// grid of thousands of rows would otherwise walk the results once a row.
class ResultFinder {
public:
    explicit ResultFinder(const TParameterResults& results);
    int find(int parameterID, const QString& parameter) const;
    // FindResultForRow.
    int find(const ResultRow& row) const;
    // Result k has been added, or given this parameter ID and name.
    void note(int k);

private:
    const TParameterResults& m_results;
    // Positions, ascending, of the results that had the ID or name; a result
    // since given another one is passed over.
    QHash<int, std::vector<int>> m_byID;
    QHash<QString, std::vector<int>> m_byName;
};

// A parameter picked through "Individual Parameter"; a cancelled pick leaves
// an empty name and CAS number and ID 0.
struct PickedParameter {
    QString Parameter;
    QString CASRegistryNumber;
    int ParameterID = 0;
};

struct ResultGridOptions {
    QString Selection;  // the parameter selection's text
    bool ShowAnalysed = false;
    bool DisplayLimits = true;
    int RegID = 0;
    int LimitID = 0;
    QString Matrix;          // the sample's matrix, for the default units
    PickedParameter Picked;  // used when Selection is "Individual Parameter"
};

// The data rows for the selection: for a group or "All Parameters" one row per
// parameter of the list (in list order) that has a result, and also those
// without one unless ShowAnalysed is set; for a parameter's name or a picked
// parameter one row; for an empty selection (an analysis stored without one)
// or a name that no parameter or result has (an unknown group) none. After
// them, so that none is hidden, one Unlisted row for each result that no row
// shows, in their order. Empty when no row was made, also for a cancelled
// pick: the grid is then disabled and shows PlaceholderRow.
std::vector<ResultRow> BuildResultRows(const ORVOLists& lists, const TLabData& data, const ResultGridOptions& options);

// The one row of a disabled grid.
ResultRow PlaceholderRow(const QString& matrix);

// Copies the rows back into the analysis: Parameters takes the selection's
// text; each row with a concentration updates its result (or appends one,
// which takes the row's QA/QC values too); a row without a concentration, or
// an Unlisted one whose concentration nobody typed, only gives changed QA/QC
// values to an existing result. Every row with a result gives it the limit
// the row shows, in the units the result is kept in, or none when it shows
// none (a pH limit, a text, leaves the number as it is). No result is ever
// removed, and a disabled grid leaves the results as they are.
void StoreResultRows(const std::vector<ResultRow>& rows, bool gridEnabled, const QString& selection, TLabData& data);

}  // namespace orvo
