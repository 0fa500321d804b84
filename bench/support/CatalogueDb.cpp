/*
 * Creates a database file with the schema and fills it in one transaction that is committed before
 * the database is returned. LX_Lab gets the given number of analyses, and every table whose name
 * lacks the LX_ prefix gets listRows generated rows.
 */
#include "CatalogueDb.h"

#include "data/Schema.h"

#include <QStringList>

namespace orvo::bench {

std::unique_ptr<Database> MakeCatalogueDatabase(const QString& path, int analyses, int listRows)
{
    auto created = Database::create(path, QString(), SchemaStatements());
    Transaction tx(*created);
    Statement lab = created->prepare(QStringLiteral(
        "INSERT INTO \"LX_Lab\" VALUES (?, ?, 7, ?, ?, 'Water', 'U', 45000.5, ?, 'Lead;Zinc;Copper', 1, 2, "
        "'12', 'Glass', 250, 'mL', 4.5, 'Celsius', 'HNO3', 'COC-1')"));
    // Keys run 7_1 to 7_N, projects cycle over 50 names and clients over 300 ids. For example, i =
    // 349 gives Project 49, client 49 and key 7_350.
    for (int i = 0; i < analyses; ++i) {
        lab.reset();
        lab.bindAll(QStringLiteral("Project %1").arg(i % 50), i % 300, QStringLiteral("7_%1").arg(i + 1),
                    QStringLiteral("S-%1").arg(i), QStringLiteral("REF-%1").arg(i))
            .run();
    }
    // Tables named LX_ are skipped, so only LX_Lab is filled here.
    for (const TableDef& table : DatabaseTables()) {
        if (QLatin1String(table.name).startsWith(QLatin1String("LX_")))
            continue;
        QStringList marks;
        for (size_t c = 0; c < table.columns.size(); ++c)
            marks << QStringLiteral("?");
        Statement insert = created->prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Quoted(table.name), marks.join(',')));
        for (int r = 0; r < listRows; ++r) {
            insert.reset();
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const int index = static_cast<int>(c) + 1;
                // Values follow the column type. Text becomes "<column> value r", doubles become r
                // * 0.25, and any other type becomes r + 1, so r = 3 gives 0.75 and 4.
                if (table.columns[c].type == ColumnType::Text)
                    insert.bind(index, QStringLiteral("%1 value %2").arg(QLatin1String(table.columns[c].name)).arg(r));
                else if (table.columns[c].type == ColumnType::Double)
                    insert.bind(index, r * 0.25);
                else
                    insert.bind(index, r + 1);
            }
            insert.run();
        }
    }
    tx.commit();
    return created;
}

}  // namespace orvo::bench
