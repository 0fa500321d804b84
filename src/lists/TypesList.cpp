/*
 * Describes the four plain lists the types editor handles and sorts and places their names without
 * regard to case. It works out, from the filled names and the edited lines, which names were
 * renamed or removed. For the parameter groups it also words the refusal to remove groups that
 * parameters still use.
 */
#include "lists/TypesList.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace orvo {

const TypesListKind* TypesListKindFor(int listType)
{
    // Each entry binds a list code to its caption, its list member, its save method and its help
    // context; the loop below searches them in order.
    static const TypesListKind kKinds[] = {
        {kDisposalMethodsList, "Disposal Methods", &ORVOLists::DisposalMethods, &ORVOLists::SaveDisposalMethods, 7484},
        {kShippingMethodsList, "Shipping Methods", &ORVOLists::ShippingMethods, &ORVOLists::SaveShippingMethods, 7488},
        {kStorageLocationsList, "Storage Locations", &ORVOLists::StorageLocations, &ORVOLists::SaveStorageLocations,
         7489},
        {kParameterGroupsList, "Parameter Groups", &ORVOLists::ParameterGroups, &ORVOLists::SaveParameterGroups, 7439},
    };
    for (const TypesListKind& kind : kKinds) {
        if (kind.listType == listType)
            return &kind;
    }
    return nullptr;
}

bool TypeNameLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

QStringList SortedTypeNames(const std::vector<QString>& names)
{
    QStringList sorted(names.begin(), names.end());
    // Names equal apart from case keep their given order: "abc" given before "ABC" stays before
    // it.
    std::stable_sort(sorted.begin(), sorted.end(), TypeNameLess);
    return sorted;
}

int TypeNameInsertPosition(const QStringList& sortedLines, const QString& text)
{
    // upper_bound puts the text after its equals. Among ["a", "B", "b", "c"], "b" goes at 3, and
    // an empty text goes after any empty lines but before the rest.
    return static_cast<int>(std::upper_bound(sortedLines.begin(), sortedLines.end(), text, TypeNameLess)
                            - sortedLines.begin());
}

TypeNameChanges ChangedTypeNames(const std::vector<QString>& filled, const std::vector<TypeLine>& lines)
{
    QSet<QString> shown;
    QSet<QString> kept;
    QHash<QString, QString> firstText;  // by origin
    // shown gets every line's text, kept gets each origin that some line still shows unchanged,
    // and firstText gets the text of each origin's first line in list order.
    for (const TypeLine& line : lines) {
        shown.insert(line.Text);
        if (!line.Origin)
            continue;
        if (line.Text == *line.Origin)
            kept.insert(line.Text);
        if (!firstText.contains(*line.Origin))
            firstText.insert(*line.Origin, line.Text);
    }
    TypeNameChanges changes;
    QSet<QString> seen;
    for (const QString& name : filled) {
        if (seen.contains(name) || kept.contains(name))
            continue;
        seen.insert(name);
        // Filled [A, B] with lines [A2 from A, B from B] renames A to A2. A new line typed as "A"
        // with no origin keeps A out of Removed instead. Comparisons are exact, so "a" does not
        // keep "A".
        if (const auto renamed = firstText.constFind(name); renamed != firstText.constEnd())
            changes.Renamed.push_back({name, *renamed});
        else if (!shown.contains(name))
            changes.Removed << name;
    }
    return changes;
}

QString GroupRemovalRefusal(const QStringList& removed, const TParameters& parameters)
{
    QHash<QString, int> usersOf;
    for (const SParameters& parameter : parameters)
        ++usersOf[parameter.Group];
    QStringList sentences;
    for (const QString& group : removed) {
        // Groups are counted by exact text; value gives 0 for a group that no parameter names, and
        // that group adds no sentence.
        const int users = usersOf.value(group);
        if (users == 0)
            continue;
        sentences << QStringLiteral(
                         "The parameter group \"%1\" cannot be removed: %2 %3 it. Move %4 to another "
                         "group first.")
                         .arg(group, QString::number(users),
                              users == 1 ? QStringLiteral("parameter uses") : QStringLiteral("parameters use"),
                              users == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    return sentences.join(QLatin1Char('\n'));
}

}  // namespace orvo
