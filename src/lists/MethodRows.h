// The method editor's rows as texts, apart from the grid: which list a method
// type edits and the list that OK rebuilds from the rows.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <vector>

namespace orvo {

class ORVOLists;

enum MethodColumn {
    kMethodCodeColumn = 0,
    kMethodTextColumn = 1,
    kMethodColumnCount = 2,
};

// The method types: which of the two method lists an editor shows.
inline constexpr int kAnalysisMethods = 1;
inline constexpr int kPreparationMethods = 2;

// What a method type edits.
struct MethodKind {
    int type;
    const char* caption;
    TAnalysisMethods ORVOLists::*list;
    bool (ORVOLists::*save)();
    int helpContext;
};

// The kind of a method type; nullptr for any other number.
const MethodKind* MethodKindFor(int methodType);

// One row (Code, Method) per method in list order.
std::vector<QStringList> MethodRows(const TAnalysisMethods& methods);
// One method per row, texts as typed (no trimming, empty ones kept).
TAnalysisMethods MethodsFromRows(const std::vector<QStringList>& rows);

}  // namespace orvo
