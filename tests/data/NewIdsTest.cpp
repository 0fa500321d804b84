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
