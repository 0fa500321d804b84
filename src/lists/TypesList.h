// The four plain string lists that the types-list editor edits, by list code,
// and the order its list box keeps: alphabetical without regard to case.
#pragma once

#include "data/ORVOLists.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

// The list codes of the four plain lists.
inline constexpr int kDisposalMethodsList = 5;
inline constexpr int kShippingMethodsList = 13;
inline constexpr int kStorageLocationsList = 14;
inline constexpr int kParameterGroupsList = 17;

struct TypesListKind {
    int listType;
    const char* caption;
    std::vector<QString> ORVOLists::*list;
    bool (ORVOLists::*save)();
    int helpContext;
};

// The kind of a list code; nullptr for any other code.
const TypesListKind* TypesListKindFor(int listType);

// The list box's order: letter case plays no part.
bool TypeNameLess(const QString& a, const QString& b);
// The texts in that order; equal texts keep their order.
QStringList SortedTypeNames(const std::vector<QString>& names);
// Where a new line goes among sorted lines: after every line that does not
// sort after it.
int TypeNameInsertPosition(const QStringList& sortedLines, const QString& text);

}  // namespace orvo
