#include "lists/TypesList.h"

#include <algorithm>

namespace orvo {

const TypesListKind* TypesListKindFor(int listType)
{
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
    std::stable_sort(sorted.begin(), sorted.end(), TypeNameLess);
    return sorted;
}

int TypeNameInsertPosition(const QStringList& sortedLines, const QString& text)
{
    return static_cast<int>(std::upper_bound(sortedLines.begin(), sortedLines.end(), text, TypeNameLess)
                            - sortedLines.begin());
}

}  // namespace orvo
