#include "DataFixture.h"

#include "data/NewIds.h"

#include <stdexcept>

using namespace orvo;
using namespace orvo::test;

TEST_F(DataFixture, ANewIdPassesEveryStoredReferenceAndTheList)
{
    // Empty tables: one more than the list's largest (0 for an empty list).
    EXPECT_EQ(NextFreeID(db.get(), 0, {{Tables::Lab, "ClientID"}}), 1);
    EXPECT_EQ(NextFreeID(db.get(), 4, {{Tables::Lab, "ClientID"}}), 5);

    // A removed client 9 still named by a stored analysis is never reused.
    db->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"ClientID\") VALUES ('7_1', 9)"));
    db->exec(QStringLiteral("INSERT INTO \"LX_LabAccessPersonnel\" (\"LabSampleID\", \"ID\") VALUES ('7_1', 12)"));
    EXPECT_EQ(NextFreeID(db.get(), 4, {{Tables::Lab, "ClientID"}}), 10);
    EXPECT_EQ(NextFreeID(db.get(), 20, {{Tables::Lab, "ClientID"}}), 21);
    EXPECT_EQ(NextFreeID(db.get(), 4, {{Tables::Lab, "ClientID"}, {Tables::LabAccessPersonnel, "ID"}}), 13);

    // Without a database only the list counts; names are checked anyway.
    EXPECT_EQ(NextFreeID(nullptr, 4, {{Tables::Lab, "ClientID"}}), 5);
    EXPECT_THROW(NextFreeID(db.get(), 4, {{Tables::Lab, "ClientID; DROP TABLE x"}}), std::invalid_argument);
    EXPECT_THROW(NextFreeID(nullptr, 4, {{"LX_Nothing", "ClientID"}}), std::invalid_argument);
}

// Limit sets are numbered within their regulation: only that regulation's
// stored rows count.
TEST_F(DataFixture, ANewIdWithinAnOwnerPassesTheOwnersStoredReferences)
{
    db->exec(QStringLiteral("INSERT INTO LX_Lab (LabSampleID, RegID, LimitID) VALUES ('7_1', 10000, 6)"));
    db->exec(QStringLiteral("INSERT INTO LX_Lab (LabSampleID, RegID, LimitID) VALUES ('7_2', 10001, 40)"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_RegLimits\" (\"RegID\", \"LimitID\") VALUES (10000, 8)"));
    const auto next = [&](int largest, int regID) {
        return NextFreeIDWithin(db.get(), largest, "RegID", regID,
                                {{Tables::Lab, "LimitID"}, {Tables::RegLimits, "LimitID"}});
    };
    EXPECT_EQ(next(0, 10000), 9);
    EXPECT_EQ(next(12, 10000), 13);
    EXPECT_EQ(next(0, 10001), 41);
    EXPECT_EQ(next(0, 10002), 1);
    EXPECT_EQ(NextFreeIDWithin(nullptr, 3, "RegID", 10000, {{Tables::Lab, "LimitID"}}), 4);
    EXPECT_THROW(NextFreeIDWithin(nullptr, 3, "Nothing", 1, {{Tables::Lab, "LimitID"}}), std::invalid_argument);
}
