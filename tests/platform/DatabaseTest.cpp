/*
 * Checks Database against real files in a temporary folder. open throws DatabaseError for a
 * missing file, a foreign file or a wrong key, and creates nothing. create refuses an existing
 * file and leaves no file when its schema fails. Prepared statements bind values and read columns
 * by name or by index. A Transaction rolls back its own changes when it is destroyed without
 * commit, including when it is nested inside another.
 */
#include "platform/Database.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace orvo;

namespace {

// One table with a column for each accessor read below: text, integer, real and flag.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE \"T\" (\"Name\" TEXT, \"Count\" INTEGER, \"Value\" DOUBLE, \"On\" BOOLEAN);"),
};

TEST(Database, OpenNeverCreatesAMissingFile)
{
    test::TempFolder dir;
    const QString path = dir.file("missing.db");
    EXPECT_THROW(Database::open(path, QString()), DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Database, WrongKeyOrForeignFileFailsAtOpen)
{
    test::TempFolder dir;
    const QString path = dir.file("a.db");
    // The file is created with a key, so only that key opens it.
    Database::create(path, QStringLiteral("secret"), kSchema);

    EXPECT_NO_THROW(Database::open(path, QStringLiteral("secret")));
    try {
        Database::open(path, QStringLiteral("wrong"));
        FAIL() << "a wrong key was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // An empty key is refused for a keyed file.
    EXPECT_THROW(Database::open(path, QString()), DatabaseError);

    const QString text = dir.file("notes.db");
    const QByteArray notes = QByteArray("this is not a database, just some text\n").repeated(200);
    test::WriteFileBytes(text, notes);
    EXPECT_THROW(Database::open(text, QString()), DatabaseError);
    // A failed open leaves the foreign file's bytes as they were.
    EXPECT_EQ(test::ReadFileBytes(text), notes);
}

TEST(Database, CreateRefusesAnExistingFileAndLeavesNothingOnFailure)
{
    test::TempFolder dir;
    const QString path = dir.file("a.db");
    test::WriteFileBytes(path, "keep me");
    EXPECT_THROW(Database::create(path, QString(), kSchema), DatabaseError);
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("keep me"));

    const QString broken = dir.file("b.db");
    // An incomplete statement makes create throw, and the partly made file is gone afterwards.
    EXPECT_THROW(Database::create(broken, QString(), {QStringLiteral("CREATE TABLE oops (")}), DatabaseError);
    EXPECT_FALSE(QFile::exists(broken));
}

TEST(Database, BoundValuesRoundTripAndNullReadsAsEmpty)
{
    test::TempFolder dir;
    auto db = Database::create(dir.file("a.db"), QString(), kSchema);
    const QString hostile = QStringLiteral("x' OR '1'='1; DROP TABLE \"T\"; --");
    // The quotes and SQL in the bound text are stored as plain data, and the table is still there
    // to read.
    db->prepare(QStringLiteral("INSERT INTO \"T\" VALUES (?, ?, ?, ?)")).bindAll(hostile, 42, 1.5, true).run();
    db->exec(QStringLiteral("INSERT INTO \"T\" VALUES (NULL, NULL, NULL, NULL)"));

    Statement st = db->prepare(QStringLiteral("SELECT * FROM \"T\" ORDER BY rowid"));
    ASSERT_TRUE(st.step());
    // The lower-case "name" finds "Name".
    EXPECT_EQ(st.text("name"), hostile);
    EXPECT_EQ(st.integer("Count"), 42);
    EXPECT_DOUBLE_EQ(st.real("Value"), 1.5);
    EXPECT_TRUE(st.flag("On"));
    EXPECT_EQ(st.declaredType(st.column("Value")), QStringLiteral("DOUBLE"));
    ASSERT_TRUE(st.step());
    // A NULL column reads as an empty text, 0 or false, while an unknown column name throws.
    EXPECT_EQ(st.text("Name"), QString());
    EXPECT_EQ(st.integer("Count"), 0);
    EXPECT_FALSE(st.flag("On"));
    EXPECT_THROW(st.text("Missing"), DatabaseError);
    EXPECT_FALSE(st.step());
}

TEST(Database, NestedTransactionsRollBackTheirOwnPart)
{
    test::TempFolder dir;
    auto db = Database::create(dir.file("a.db"), QString(), kSchema);
    auto count = [&] {
        Statement st = db->prepare(QStringLiteral("SELECT count(*) FROM \"T\""));
        st.step();
        return st.integer(0);
    };
    {
        Transaction outer(*db);
        db->exec(QStringLiteral("INSERT INTO \"T\" (\"Name\") VALUES ('a')"));
        {
            Transaction inner(*db);
            db->exec(QStringLiteral("INSERT INTO \"T\" (\"Name\") VALUES ('b')"));
        }  // not committed: only 'b' goes
        EXPECT_EQ(count(), 1);
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO \"T\" (\"Name\") VALUES ('c')"));
    }
    // This uncommitted transaction takes 'c' back, so the count stays 1 and no transaction is left
    // open.
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->inTransaction());
}

}  // namespace
