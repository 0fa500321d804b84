/*
 * Checks ChangeDatabasePassword against a real encrypted database file inside a private temporary
 * data root. Each case builds 40 LX_Lab rows and one storage location through make, then snapshots
 * them with rows and runs the change. Afterwards it checks through fresh connections, via
 * opensWith, that only the expected password opens the file. It also checks that the folder holds
 * nothing but the database and what the settings file records. The cases cover three password
 * directions, a wrong old password, and failures injected through the afterExport hook.
 */
#include "app/DatabasePassword.h"
#include "app/Settings.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace orvo;

namespace {

// A database file with rows in a lab table and a lookup table, under a
// given password.
class DatabasePasswordChange : public ::testing::Test {
protected:
    // The change is recorded in the settings file of a private data root.
    DatabasePasswordChange() { qputenv("ORVO_LAB_HOME", folder.path().toUtf8()); }
    // Unset so that the data root does not leak into later tests once the temporary folder is
    // gone.
    ~DatabasePasswordChange() override { qunsetenv("ORVO_LAB_HOME"); }

    // Replaces dir, path and db on every call. The subfolder lets one test build several databases
    // without them sharing a folder.
    void make(const QString& password, const QString& subfolder = QStringLiteral("db"))
    {
        dir = QDir(folder.path()).filePath(subfolder);
        QDir().mkpath(dir);
        path = QDir(dir).filePath(QStringLiteral("ORVO_Lab.db"));
        db = Database::create(path, password, SchemaStatements());
        // Each sample is given as "7_i" with reference "REF-i", so i = 3 stores "7_3" and "REF-3".
        for (int i = 1; i <= 40; ++i) {
            db->prepare(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"LabReferenceID\") VALUES (?, ?)"))
                .bindAll(QStringLiteral("7_%1").arg(i), QStringLiteral("REF-%1").arg(i))
                .run();
        }
        // The location text contains an apostrophe, so the rows check that quoted text survives
        // the change.
        db->prepare(QStringLiteral("INSERT INTO \"LKP_StorageLocations\" (\"LocationID\", \"Location\") VALUES (1, ?)"))
            .bindAll(QStringLiteral("Fridge 'A'"))
            .run();
    }

    // The rows of both tables, in the order they are read.
    static QStringList rows(Database& database)
    {
        // Each lab row reads as "id|reference", for example "7_1|REF-1", and the location follows
        // last. Forty lab rows plus one location make 41 entries.
        QStringList out;
        Statement lab = database.prepare(
            QStringLiteral("SELECT \"LabSampleID\", \"LabReferenceID\" FROM \"LX_Lab\" ORDER BY rowid"));
        while (lab.step())
            out << lab.text(0) + QLatin1Char('|') + lab.text(1);
        Statement place = database.prepare(QStringLiteral("SELECT \"Location\" FROM \"LKP_StorageLocations\""));
        while (place.step())
            out << place.text(0);
        return out;
    }

    // Only DatabaseError counts as a refusal; any other exception propagates and fails the test.
    bool opensWith(const QString& password) const
    {
        try {
            // The returned connection is a temporary, so it closes at the end of this statement.
            Database::open(path, password);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    // Nothing but the database file is left in its folder.
    QStringList leftovers() const
    {
        // Hidden and system files are listed too, so any extra file left beside the database shows
        // up.
        QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("ORVO_Lab.db"));
        return names;
    }

    orvo::test::TempFolder folder;
    QString dir;
    QString path;
    std::unique_ptr<Database> db;
};

struct Direction {
    const char* name;
    const char* oldPassword;
    const char* newPassword;
};

void PrintTo(const Direction& d, std::ostream* os)
{
    *os << d.name;
}

// PrintTo and the instantiation's name generator both use the case's name, so the cases appear as
// EmptyToSet, SetToOther and SetToEmpty.
class EveryDirection : public DatabasePasswordChange, public ::testing::WithParamInterface<Direction> {};

TEST_P(EveryDirection, KeepsEveryRowAndOnlyTheNewPasswordOpens)
{
    const QString oldPassword = QString::fromUtf8(GetParam().oldPassword);
    const QString newPassword = QString::fromUtf8(GetParam().newPassword);
    make(oldPassword);
    const QStringList before = rows(*db);
    ASSERT_EQ(before.size(), 41);

    // The change hands back a new connection. The caller's old one is closed next, so every later
    // check runs on the new file alone.
    std::unique_ptr<Database> reopened = ChangeDatabasePassword(*db, oldPassword, newPassword);
    db.reset();

    EXPECT_EQ(reopened->path(), path);
    EXPECT_EQ(rows(*reopened), before);
    // The reopened database keeps working: it writes, and the write is in the file.
    reopened->prepare(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\") VALUES ('7_99')")).run();
    // Closed before opensWith, so that the insert is on disk when the file is opened again.
    reopened.reset();

    EXPECT_TRUE(opensWith(newPassword));
    EXPECT_FALSE(opensWith(oldPassword));
    auto again = Database::open(path, newPassword);
    // 41 rows from make plus the inserted '7_99' give 42.
    EXPECT_EQ(rows(*again).size(), 42);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    // Masking with the group and other read bits must leave no bit set, so neither may read the
    // file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The settings file holds the new password and no change under way.
    EXPECT_EQ(ReadSettingsFile(orvo::SettingsFilePath()).DatabasePassword, newPassword);
    EXPECT_FALSE(ReadPendingPasswordChange(orvo::SettingsFilePath()).has_value());
}

// The new passwords contain an apostrophe, a semicolon and a double quote, and one direction
// starts from an empty password and one ends at it.
INSTANTIATE_TEST_SUITE_P(Passwords, EveryDirection,
                         ::testing::Values(Direction{"EmptyToSet", "", "n3w p'ass\""},
                                           Direction{"SetToOther", "old secret", "new; secret"},
                                           Direction{"SetToEmpty", "old secret", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabasePasswordChange, WrongOldPasswordIsRefusedAndChangesNothing)
{
    make(QStringLiteral("right"));
    const QStringList before = rows(*db);
    try {
        ChangeDatabasePassword(*db, QStringLiteral("wrong"), QStringLiteral("other"));
        FAIL() << "a wrong old password was accepted";
    } catch (const DatabaseError& e) {
        // Only the message's opening is fixed. The rest of it may vary.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("The old password does not open the database")));
        // The intended new password must not appear in the error text.
        EXPECT_FALSE(e.message().contains(QStringLiteral("other")));
    }
    // The caller's connection still reads the same rows after the refusal.
    EXPECT_EQ(rows(*db), before);
    db.reset();
    EXPECT_TRUE(opensWith(QStringLiteral("right")));
    EXPECT_FALSE(opensWith(QStringLiteral("other")));
    EXPECT_TRUE(leftovers().isEmpty());
}

// A step that fails after the export (or a copy that does not check out)
// leaves the old file and the caller's connection as they were.
TEST_F(DatabasePasswordChange, FailurePartWayLeavesTheOldFileUsable)
{
    struct Case {
        const char* name;
        // Called with the path of the exported copy, so a case can fail the step or damage the
        // copy.
        std::function<void(const QString&)> afterExport;
    };
    const std::vector<Case> cases = {
        {"step throws", [](const QString&) { throw DatabaseError(QStringLiteral("disk full")); }},
        {"copy cut short",
         [](const QString& file) {
             QFile copy(file);
             ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
             // Halving the file leaves a copy that cannot pass as complete.
             copy.resize(copy.size() / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, "step-throws" or "copy-cut-short", so the leftovers check
        // sees only that case's files.
        make(QString(), QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QStringList before = rows(*db);
        DatabasePasswordOptions options;
        options.afterExport = c.afterExport;
        EXPECT_THROW(ChangeDatabasePassword(*db, QString(), QStringLiteral("new"), options), DatabaseError);

        // The caller's connection still reads, and then writes, after the failed change.
        EXPECT_EQ(rows(*db), before);
        db->prepare(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\") VALUES ('7_100')")).run();
        db.reset();
        EXPECT_TRUE(opensWith(QString()));
        EXPECT_FALSE(opensWith(QStringLiteral("new")));
        // 41 rows from make plus '7_100' give 42, so the write went to the old file.
        EXPECT_EQ(rows(*Database::open(path, QString())).size(), 42);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
        // A failed change must not leave a pending change recorded in the settings.
        EXPECT_FALSE(ReadPendingPasswordChange(orvo::SettingsFilePath()).has_value());
    }
}

}  // namespace
