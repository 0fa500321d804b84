#include "app/DatabasePassword.h"

#include "app/Settings.h"
#include "platform/Database.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace orvo {

namespace {

QString SettingsFileOf(const DatabasePasswordOptions& options)
{
    return options.SettingsFile.isEmpty() ? SettingsFilePath() : options.SettingsFile;
}

void Step(const DatabasePasswordOptions& options, PasswordChangeStep step)
{
    if (options.atStep)
        options.atStep(step);
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A database file and the journal SQLite may have left beside it.
void RemoveDatabaseFile(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

void Rename(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DatabaseError(QStringLiteral("Unable to write to %1: %2").arg(to, ErrnoText()));
    SyncFolderEntries(QFileInfo(to).absolutePath());
}

bool Opens(const QString& path, const QString& password)
{
    try {
        Database::open(path, password);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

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
    Statement list = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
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

// Sets the database file aside (unless it is aside already) and writes it
// anew at its own place under the new key, from the file set aside. Can run
// again from wherever a crash stopped it; the file set aside stays for the
// caller to remove once the new one is known to be good.
void WriteUnderNewKey(const QString& path, const QString& oldPassword, const QString& newPassword,
                      const DatabasePasswordOptions& options)
{
    const QString previous = SetAsideDatabaseFile(path);
    if (!QFileInfo::exists(previous)) {
        Rename(path, previous);
        Step(options, PasswordChangeStep::Moved);
    }
    RemoveDatabaseFile(path);  // a copy that a crash cut short

    std::unique_ptr<Database> source = Database::open(previous, oldPassword);
    // The new file is made owner-only before SQLite writes a byte into it.
    QString error;
    if (!CreatePrivateFile(path, &error))
        throw DatabaseError(QStringLiteral("Unable to write to %1: %2").arg(path, error));
    Step(options, PasswordChangeStep::CopyStarted);

    {
        // An empty key attaches an unencrypted file; a NULL one would take the
        // old key instead, so the empty case is spelled out.
        const QString attach = newPassword.isEmpty() ? QStringLiteral("ATTACH DATABASE ?1 AS \"rekeyed\" KEY ''")
                                                     : QStringLiteral("ATTACH DATABASE ?1 AS \"rekeyed\" KEY ?2");
        Statement attachStatement = source->prepare(attach);
        attachStatement.bind(1, path);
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
        options.afterExport(path);

    // The new file must open under the new key alone and hold every row.
    {
        std::unique_ptr<Database> copy = Database::open(path, newPassword);
        CheckIntegrity(*copy, path);
        if (RowCounts(*copy) != RowCounts(*source))
            throw DatabaseError(QStringLiteral("The new copy of the database %1 is incomplete.").arg(path));
    }
    SyncFolderEntries(QFileInfo(path).absolutePath());
    Step(options, PasswordChangeStep::CopyWritten);
}

void RemoveSetAside(const QString& path, const DatabasePasswordOptions& options)
{
    const QString previous = SetAsideDatabaseFile(path);
    RemoveDatabaseFile(previous);
    if (QFileInfo::exists(previous))
        throw DatabaseError(QStringLiteral("Unable to remove %1.").arg(previous));
    SyncFolderEntries(QFileInfo(path).absolutePath());
    Step(options, PasswordChangeStep::PreviousRemoved);
}

}  // namespace

QString SetAsideDatabaseFile(const QString& databaseFile)
{
    return databaseFile + QStringLiteral("-previous");
}

std::unique_ptr<Database> ChangeDatabasePassword(Database& current, const QString& oldPassword,
                                                 const QString& newPassword, const DatabasePasswordOptions& options)
{
    const QString path = current.path();
    const QString settings = SettingsFileOf(options);
    if (current.inTransaction())
        throw DatabaseError(QStringLiteral("The database is busy; its password was not changed."));

    // A connection of its own under the old key proves the old password and
    // leaves the caller's connection untouched.
    try {
        Database::open(path, oldPassword);
    } catch (const DatabaseError& e) {
        throw DatabaseError(
            QStringLiteral("The old password does not open the database %1: %2").arg(path, e.message()));
    }
    if (QFileInfo::exists(SetAsideDatabaseFile(path)))
        throw DatabaseError(QStringLiteral("The database %1 cannot change its password while %2 exists.")
                                .arg(path, SetAsideDatabaseFile(path)));

    // From here on the change is finished whatever happens to the process.
    try {
        RecordPendingPasswordChange(settings, oldPassword, {path, newPassword});
    } catch (const SettingsWriteError& e) {
        throw DatabaseError(e.message());
    }
    Step(options, PasswordChangeStep::Recorded);

    try {
        WriteUnderNewKey(path, oldPassword, newPassword, options);
    } catch (...) {
        // Undone while the process lives: the old file goes back to its place
        // (the caller's connection is on it) and the record goes. Should the
        // record stay, the next start simply makes the change.
        const QString previous = SetAsideDatabaseFile(path);
        if (QFileInfo::exists(previous)) {
            RemoveDatabaseFile(path);
            ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(path).constData());
            SyncFolderEntries(QFileInfo(path).absolutePath());
        }
        try {
            EndPendingPasswordChange(settings, oldPassword);
        } catch (const SettingsWriteError&) {
        }
        throw;
    }
    RemoveSetAside(path, options);
    try {
        EndPendingPasswordChange(settings, newPassword);
        Step(options, PasswordChangeStep::Finished);
    } catch (const SettingsWriteError&) {
        // The file has its new password and the record says so: the caller
        // writes the settings next, and the next start finishes it otherwise.
    }
    return Database::open(path, newPassword);
}

void FinishInterruptedPasswordChange(const DatabasePasswordOptions& options)
{
    const QString settings = SettingsFileOf(options);
    const std::optional<PendingPasswordChange> pending = ReadPendingPasswordChange(settings);
    if (!pending)
        return;
    const QString oldPassword = ReadSettingsFile(settings).DatabasePassword;
    const QString& path = pending->DatabaseFile;
    const QString& newPassword = pending->NewPassword;

    if (!QFileInfo::exists(SetAsideDatabaseFile(path)) && !QFileInfo::exists(path)) {
        // The database itself is gone: nothing to finish; the start-up offers
        // a new one.
        try {
            EndPendingPasswordChange(settings, oldPassword);
        } catch (const SettingsWriteError& e) {
            throw DatabaseError(e.message());
        }
        return;
    }
    if (!QFileInfo::exists(SetAsideDatabaseFile(path))) {
        if (!Opens(path, newPassword)) {
            // Recorded, but nothing moved yet.
            if (!Opens(path, oldPassword))
                throw DatabaseError(
                    QStringLiteral("The change of the password of the database %1 cannot be finished: the file "
                                   "opens under neither password.")
                        .arg(path));
            WriteUnderNewKey(path, oldPassword, newPassword, options);
        }
    } else {
        WriteUnderNewKey(path, oldPassword, newPassword, options);
    }
    RemoveSetAside(path, options);
    try {
        EndPendingPasswordChange(settings, newPassword);
    } catch (const SettingsWriteError& e) {
        throw DatabaseError(e.message());
    }
    Step(options, PasswordChangeStep::Finished);
}

}  // namespace orvo
