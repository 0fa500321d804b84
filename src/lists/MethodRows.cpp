/*
 * Maps each method type to a caption, a help page and two ORVOLists members: the list and its save
 * function. MethodsForm reaches the list through these member pointers. It also converts methods
 * to and from two-column text rows, keeping list order both ways.
 */
#include "lists/MethodRows.h"

#include "data/ORVOLists.h"

namespace orvo {

const MethodKind* MethodKindFor(int methodType)
{
    // The table is static, so the returned pointer stays valid for the whole run. Any type other
    // than the two listed gives nullptr.
    static const MethodKind kKinds[] = {
        {kAnalysisMethods, "Analysis Methods", &ORVOLists::AnalysisMethods, &ORVOLists::SaveAnalysisMethods, 7481},
        {kPreparationMethods, "Preparation Methods", &ORVOLists::PrepMethods, &ORVOLists::SavePrepMethods, 7486},
    };
    for (const MethodKind& kind : kKinds) {
        if (kind.type == methodType)
            return &kind;
    }
    return nullptr;
}

std::vector<QStringList> MethodRows(const TAnalysisMethods& methods)
{
    std::vector<QStringList> rows;
    rows.reserve(methods.size());
    for (const SMethod& method : methods)
        rows.push_back({method.Code, method.Method});
    return rows;
}

TAnalysisMethods MethodsFromRows(const std::vector<QStringList>& rows)
{
    TAnalysisMethods methods;
    methods.reserve(rows.size());
    for (const QStringList& row : rows)
        methods.push_back({row.value(kMethodCodeColumn), row.value(kMethodTextColumn)});
    return methods;
}

}  // namespace orvo
