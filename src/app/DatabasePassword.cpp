#include "app/DatabasePassword.h"

#include "platform/Database.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace orvo {

namespace {

// Removes the new file (and any journal SQLite left beside it) unless the
// change went through.
class NewFileGuard {
public:
    explicit NewFileGuard(QString path)
        : m_path(std::move(path))
    {
    }
    ~NewFileGuard()
    {
        if (m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    NewFileGuard(const NewFileGuard&) = delete;
    NewFileGuard& operator=(const NewFileGuard&) = delete;

    void release() { m_path.clear(); }

private:
    QString m_path;
};

QString QuotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Every table of the file with its number of rows.
std::map<QString, qint64> RowCounts(Database& db)
{
    std::vector<QString> tables;
    Statement list = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (list.step())
        tables.push_back(list.text(0));
    std::map<QString, qint64> counts;
    for (const QString& table : tables) {
        Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM ") + QuotedName(table));
        count.step();
        counts[table] = count.integer64(0);
    }
    return counts;
}

void CheckIntegrity(Database& db, const QString& path)
{
    Statement check = db.prepare(QStringLiteral("PRAGMA quick_check"));
    if (!check.step() || check.text(0) != QStringLiteral("ok"))
        throw DatabaseError(QStringLiteral("The new copy of the database %1 is damaged.").arg(path));
}

}  // namespace

std::unique_ptr<Database> ChangeDatabasePassword(Database& current, const QString& oldPassword,
                                                 const QString& newPassword, const DatabasePasswordOptions& options)
{
    const QString path = current.path();
    if (current.inTransaction())
        throw DatabaseError(QStringLiteral("The database is busy; its password was not changed."));

    // A connection of its own under the old key: it proves the old password
    // and leaves the caller's connection untouched whatever happens below.
    std::unique_ptr<Database> source;
    try {
        source = Database::open(path, oldPassword);
    } catch (const DatabaseError& e) {
        throw DatabaseError(
            QStringLiteral("The old password does not open the database %1: %2").arg(path, e.message()));
    }

    QString error;
    const QString newFile = CreatePrivateTempFile(path, &error);
    if (newFile.isEmpty())
        throw DatabaseError(QStringLiteral("Unable to write to %1: %2").arg(QFileInfo(path).absolutePath(), error));
    NewFileGuard guard(newFile);

    {
        // An empty key attaches an unencrypted file; a NULL one would take the
        // old key instead, so the empty case is spelled out.
        const QString attach = newPassword.isEmpty()
            ? QStringLiteral("ATTACH DATABASE ?1 AS \"rekeyed\" KEY ''")
            : QStringLiteral("ATTACH DATABASE ?1 AS \"rekeyed\" KEY ?2");
        Statement attachStatement = source->prepare(attach);
        attachStatement.bind(1, newFile);
        if (!newPassword.isEmpty())
            attachStatement.bind(2, newPassword);
        attachStatement.run();
    }
    try {
        source->exec(QStringLiteral("SELECT sqlcipher_export('rekeyed');"));
    } catch (...) {
        try {
            source->exec(QStringLiteral("DETACH DATABASE \"rekeyed\";"));
        } catch (const DatabaseError&) {
        }
        throw;
    }
    source->exec(QStringLiteral("DETACH DATABASE \"rekeyed\";"));

    if (options.afterExport)
        options.afterExport(newFile);

    // The copy must open under the new key alone and hold every row.
    {
        std::unique_ptr<Database> copy = Database::open(newFile, newPassword);
        CheckIntegrity(*copy, path);
        if (RowCounts(*copy) != RowCounts(*source))
            throw DatabaseError(QStringLiteral("The new copy of the database %1 is incomplete.").arg(path));
    }
    source.reset();

    if (!MoveFileIntoPlace(newFile, path, ExistingFile::Replace, &error))
        throw DatabaseError(QStringLiteral("Unable to write to %1: %2").arg(path, error));
    guard.release();
    return Database::open(path, newPassword);
}

}  // namespace orvo
