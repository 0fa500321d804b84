/*
 * Checks that InsertSql and UpdateSql build statements only from columns the schema has, written
 * in the schema's spelling and quoted. They must throw DatabaseError for an unknown table, a
 * column from another table or injected text.
 */
#include "data/FieldTable.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

TEST(FieldTableSql, NamesTheSchemasColumnsQuotedAsTheSchemaSpellsThem)
{
    // projectid comes back as ProjectID, so column names match regardless of case.
    EXPECT_EQ(InsertSql("LX_LabAccessRights", {QStringLiteral("projectid"), QStringLiteral("Restricted")}),
              QStringLiteral("INSERT INTO \"LX_LabAccessRights\" (\"ProjectID\", \"Restricted\") VALUES (?, ?)"));
    EXPECT_EQ(UpdateSql("LKP_Parameters", {QStringLiteral("Group"), QStringLiteral("Dissolved")}, "ParameterID"),
              QStringLiteral(
                  "UPDATE \"LKP_Parameters\" SET \"Group\" = ?, \"Dissolved\" = ? WHERE \"ParameterID\" = ?"));
}

TEST(FieldTableSql, RefusesANameTheSchemaDoesNotHave)
{
    const QString injected = QStringLiteral("ProjectID\" = 1; DROP TABLE \"LX_Lab");
    EXPECT_THROW(InsertSql("LX_Nothing", {QStringLiteral("ProjectID")}), DatabaseError);
    EXPECT_THROW(InsertSql("LX_Lab", {QStringLiteral("ProjectID"), QStringLiteral("ResultID")}), DatabaseError);
    EXPECT_THROW(InsertSql("LX_Lab", {injected}), DatabaseError);
    EXPECT_THROW(UpdateSql("LX_Lab", {injected}, "LabSampleID"), DatabaseError);
    // The key column is checked as well, and ResultID is not a column of LX_Lab.
    EXPECT_THROW(UpdateSql("LX_Lab", {QStringLiteral("COC")}, "ResultID"), DatabaseError);
}

}  // namespace
