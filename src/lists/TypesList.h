// The four plain string lists that the types-list editor edits, by list code,
// and the order its list box keeps: alphabetical without regard to case.
#pragma once

#include "data/ORVOLists.h"

#include <QString>
#include <QStringList>

#include <optional>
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

// One line of the list box: its text now, and the name it was filled with
// (none for a line added since).
struct TypeLine {
    QString Text;
    std::optional<QString> Origin;
};

// What an edit of the list did to the names it was filled with. A name kept
// by one of its lines is unchanged; one whose lines all show another text is
// renamed to the text of the first of them; one without a line left is
// removed, unless another line shows it.
struct TypeNameChanges {
    GroupRenames Renamed;
    QStringList Removed;
};
TypeNameChanges ChangedTypeNames(const std::vector<QString>& filled, const std::vector<TypeLine>& lines);

// Why the parameter groups cannot lose these names: a sentence for each that
// parameters still name, saying how many; empty when none is in use.
QString GroupRemovalRefusal(const QStringList& removed, const TParameters& parameters);

}  // namespace orvo
