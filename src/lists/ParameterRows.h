// The parameter editor's rows as texts, apart from the grid: one group's
// parameters as rows, the ID of an added parameter, the list rebuilt from
// one group's rows, and moving a parameter to another group.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <vector>

namespace orvo {

class Database;

enum ParameterColumn {
    kParamNameColumn = 0,
    kParamCASColumn = 1,
    kParamTypeColumn = 2,
    kParamAliasNameColumn = 3,
    kParamAliasCodeColumn = 4,
    kParamIDColumn = 5,
    kParamColumnCount = 6,
};

// The Type column's texts: "Both", "Dissolved", "Non-Dissolved".
QStringList DissolvedTexts();
// 1 "Dissolved", 2 "Non-Dissolved", any other value "Both".
QString DissolvedText(int dissolved);
// "Dissolved" 1, "Non-Dissolved" 2, anything else (also "Both", empty) 0.
int DissolvedCode(const QString& text);

// The placeholder row: empty, ID "0".
QStringList EmptyParameterRow();

// One row per parameter of the group (exact match), in list order.
std::vector<QStringList> ParameterRows(const TParameters& parameters, const QString& group);

// One more than the largest ParameterID of the whole list and of the rows'
// ID cells; 1 when there are none. With a database, also past every stored
// parameter ID: of the parameter table, the analyses' results and the
// criteria limits, so that old analyses never show a new parameter. Throws
// ConversionError for an ID cell that is not a number.
int NextParameterID(const TParameters& parameters, const std::vector<QStringList>& rows, Database* db = nullptr);

// The list with the group's parameters replaced by one parameter per row (in
// row order, GroupIndex from 1), after every parameter of other groups in its
// order. Throws ConversionError for an ID cell that is not a number; the
// list is not touched then.
TParameters StoreGroupParameters(const TParameters& parameters, const QString& group,
                                 const std::vector<QStringList>& rows);

// Gives the first parameter with the ID the new group; false when no
// parameter has that ID.
bool MoveParameterToGroup(TParameters& parameters, int parameterID, const QString& group);

// What the lab editor takes from the chosen row of the picker.
struct ParameterChoice {
    QString Parameter;
    QString CASRegistryNumber;
    int ParameterID = 0;

    bool operator==(const ParameterChoice&) const = default;
};

// The chosen row's Parameter, CAS Registry Number and ID (0 when the ID
// cell is not a number).
ParameterChoice ParameterChoiceFromRow(const QStringList& row);

}  // namespace orvo
