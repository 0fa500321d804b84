/*
 * Computes the next free ID for a list as one more than the larger of the list's own largest ID
 * and the MAX of each stored column that refers to it. Both public functions share NextID; the
 * keyed form adds a WHERE filter so that only one owner's rows count. Each table and column name
 * is checked against the schema before it goes into SQL, even when no database is given.
 */
#include "data/NewIds.h"

#include "data/Schema.h"
#include "platform/Database.h"

#include <algorithm>
#include <stdexcept>

namespace orvo {

namespace {

void CheckColumn(const char* tableName, const char* column)
{
    const TableDef* table = FindTable(QLatin1String(tableName));
    if (!table || !table->findColumn(QLatin1String(column)))
        throw std::invalid_argument(std::string("no such column: ") + tableName + "." + column);
}

// keyColumn null: every row counts.
int NextID(Database* db, int largestInList, const char* keyColumn, int key, std::initializer_list<IdColumn> columns)
{
    int largest = largestInList;
    for (const IdColumn& ref : columns) {
        CheckColumn(ref.table, ref.column);
        if (keyColumn)
            CheckColumn(ref.table, keyColumn);
        if (!db)
            continue;
        QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(Quoted(ref.column), Quoted(ref.table));
        if (keyColumn)
            sql += QStringLiteral(" WHERE %1 = ?").arg(Quoted(keyColumn));
        Statement query = db->prepare(sql);
        if (keyColumn)
            query.bind(1, key);
        // MAX over no rows, or over only NULLs, gives NULL, so that column adds nothing: an empty
        // table with largestInList 7 yields 8.
        if (query.step() && !query.isNull(0))
            largest = std::max(largest, query.integer(0));
    }
    return largest + 1;
}

}  // namespace

int NextFreeID(Database* db, int largestInList, std::initializer_list<IdColumn> columns)
{
    return NextID(db, largestInList, nullptr, 0, columns);
}

int NextFreeIDWithin(Database* db, int largestInList, const char* keyColumn, int key,
                     std::initializer_list<IdColumn> columns)
{
    return NextID(db, largestInList, keyColumn, key, columns);
}

}  // namespace orvo
