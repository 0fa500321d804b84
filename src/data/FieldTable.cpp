/*
 * Builds INSERT and UPDATE statements for a named table, checking the table and every column name
 * against the schema before any of them goes into SQL text. schemaTable and schemaColumn throw
 * DatabaseError for a name the schema lacks. The text itself uses the schema's own spelling,
 * quoted.
 */
#include "data/FieldTable.h"

#include "data/Schema.h"

namespace orvo {

namespace {

const TableDef& schemaTable(const char* table)
{
    const TableDef* def = FindTable(QLatin1String(table));
    if (!def)
        throw DatabaseError(QStringLiteral("The database has no table %1.").arg(QLatin1String(table)));
    return *def;
}

// The column as the schema spells it, quoted.
QString schemaColumn(const TableDef& def, const QString& column)
{
    const ColumnDef* c = def.findColumn(column);
    if (!c)
        throw DatabaseError(QStringLiteral("The table %1 has no column %2.").arg(QLatin1String(def.name), column));
    return Quoted(c->name);
}

}  // namespace

QString InsertSql(const char* table, const QStringList& columns)
{
    const TableDef& def = schemaTable(table);
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << schemaColumn(def, column);
        marks << QStringLiteral("?");
    }
    // One ? per column, in the caller's order, so parameters 1 to n bind to the columns in that
    // order.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Quoted(def.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString UpdateSql(const char* table, const QStringList& columns, const char* keyColumn)
{
    const TableDef& def = schemaTable(table);
    QStringList assignments;
    for (const QString& column : columns)
        assignments << schemaColumn(def, column) + QStringLiteral(" = ?");
    // The key's parameter comes last: with two columns, parameters 1 and 2 are the values and 3 is
    // the key.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(Quoted(def.name), assignments.join(QStringLiteral(", ")), schemaColumn(def, QLatin1String(keyColumn)));
}

}  // namespace orvo
