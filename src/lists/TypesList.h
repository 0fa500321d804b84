// The four plain string lists that the types-list editor edits, by list code,
// and the order its list box keeps: alphabetical without regard to case.
#pragma once

#include "data/ORVOLists.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

struct TypesListKind {
    int listType;
    const char* caption;
    std::vector<QString> ORVOLists::*list;
    void (ORVOLists::*save)();
    int helpContext;
};

// The kind of a list code (5, 13, 14, 17); nullptr for any other code.
const TypesListKind* TypesListKindFor(int listType);

// The list box's order: letter case plays no part.
bool TypeNameLess(const QString& a, const QString& b);
// The texts in that order; equal texts keep their order.
QStringList SortedTypeNames(const std::vector<QString>& names);
// Where a new line goes among sorted lines: after every line that does not
// sort after it.
int TypeNameInsertPosition(const QStringList& sortedLines, const QString& text);

}  // namespace orvo
