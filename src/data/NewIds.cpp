#include "data/NewIds.h"

#include "data/Schema.h"
#include "platform/Database.h"

#include <algorithm>
#include <stdexcept>

namespace orvo {

int NextFreeID(Database* db, int largestInList, std::initializer_list<IdColumn> columns)
{
    int largest = largestInList;
    for (const IdColumn& ref : columns) {
        const TableDef* table = FindTable(QLatin1String(ref.table));
        if (!table || !table->findColumn(QLatin1String(ref.column)))
            throw std::invalid_argument(std::string("no such column: ") + ref.table + "." + ref.column);
        if (!db)
            continue;
        Statement query =
            db->prepare(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Quoted(ref.column), Quoted(ref.table)));
        if (query.step() && !query.isNull(0))
            largest = std::max(largest, query.integer(0));
    }
    return largest + 1;
}

}  // namespace orvo
