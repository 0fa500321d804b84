#include "DataFixture.h"

#include "data/LabResult.h"

using namespace orvo;
using orvo::test::DataFixture;
using orvo::test::SampleAnalysis;

namespace {

class Storing : public DataFixture {
protected:
    // (ResultID, Level, Descriptor) of every descriptor row of a key, in row order.
    std::vector<std::tuple<int, int, QString>> descriptorRows(const QString& key)
    {
        Statement st = db->prepare(QStringLiteral(
            "SELECT \"ResultID\", \"Level\", \"Descriptor\" FROM \"LX_LabDescriptors\" WHERE \"LabSampleID\" = ? "
            "ORDER BY rowid"));
        st.bind(1, key);
        std::vector<std::tuple<int, int, QString>> out;
        while (st.step())
            out.emplace_back(st.integer(0), st.integer(1), st.text(2));
        return out;
    }

    // Row counts of the six tables, in a fixed order.
    std::vector<int> tableCounts()
    {
        return {rows(Tables::Lab), rows(Tables::LabResults), rows(Tables::LabDescriptors),
                rows(Tables::LabTracking), rows(Tables::LabAccessRights), rows(Tables::LabAccessPersonnel)};
    }
};

TEST_F(Storing, ResultsAndDescriptorsAreNumberedByPosition)
{
    LabResultList list(&context);
    TLabData data = SampleAnalysis(QStringLiteral("7_1"));
    data.Results[0].Descriptors = {{QStringLiteral("d1"), QString(), 0}, {QStringLiteral("d2"), QString(), 1}};
    data.Results[1].Descriptors = {{QStringLiteral("d3"), QString(), 0}};
    LabResult* entry = list.Add(data);
    ASSERT_TRUE(entry->SaveLab());
    using Row = std::tuple<int, int, QString>;
    const std::vector<Row> expected = {Row{1, 1, "d1"}, Row{1, 2, "d2"}, Row{2, 1, "d3"}};
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), expected);
    EXPECT_EQ(count(QStringLiteral("SELECT \"LabID\" FROM \"LX_Lab\"")), 7);

    // Saving again changes the header in place and gives the same child rows.
    ASSERT_TRUE(entry->SaveLab());
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), expected);
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 2, 3, 1, 1, 2}));

    // Dropping the first result renumbers the second and moves its descriptors.
    TLabData changed = entry->GetLabData();
    changed.Results.erase(changed.Results.begin());
    changed.AccessRights.Personnel.clear();
    entry->SetLabData(changed);
    ASSERT_TRUE(entry->SaveLab());
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), (std::vector<Row>{Row{1, 1, "d3"}}));
    EXPECT_EQ(count(QStringLiteral("SELECT \"ResultID\" FROM \"LX_LabResults\"")), 1);
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(Storing, AKeyWithQuotesTouchesOnlyItsOwnRows)
{
    const QString hostile = QStringLiteral("x' OR '1'='1");
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    ASSERT_TRUE(list.Add(SampleAnalysis(hostile))->SaveLab());
    EXPECT_EQ(tableCounts(), (std::vector<int>{2, 4, 12, 2, 2, 4}));

    LabResultList loaded(&context);
    loaded.LoadAll();
    LabResult* entry = loaded.Find(hostile);
    ASSERT_NE(entry, nullptr);
    entry->LoadDetails();
    EXPECT_EQ(entry->Results.size(), 2u);
    EXPECT_EQ(entry->AccessRights.Personnel.size(), 2u);

    ASSERT_TRUE(loaded.Remove(hostile));
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 2, 6, 1, 1, 2}));
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded[0].GetLabSampleID(), QStringLiteral("7_1"));
}

struct SaveFailure {
    const char* table;
    const char* event;
    const char* method;
};

void PrintTo(const SaveFailure& c, std::ostream* os)
{
    *os << c.table;
}

class SaveFailures : public Storing, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFailures, LeaveEveryOldRowAndShowOneBox)
{
    const SaveFailure& c = GetParam();
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    ASSERT_TRUE(entry->SaveLab());
    const std::vector<int> before = tableCounts();

    failOn(c.table, c.event);
    TLabData changed = entry->GetLabData();
    changed.ProjectID = QStringLiteral("changed");
    changed.Results.pop_back();
    changed.AccessRights.Personnel.pop_back();
    entry->SetLabData(changed);
    EXPECT_FALSE(entry->SaveLab());

    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_LabResults\" WHERE \"ProjectID\" = 'P-7_1'")), 2);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("Error in method ") + QLatin1String(c.method) + QStringLiteral("\n\n MESSAGE: boom"));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ZovuvOvodora Class Error"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::None);
}

INSTANTIATE_TEST_SUITE_P(
    EachTable, SaveFailures,
    ::testing::Values(SaveFailure{"LX_Lab", "UPDATE", "SaveLab()"},
                      SaveFailure{"LX_LabResults", "INSERT", "SaveLabResults()"},
                      SaveFailure{"LX_LabDescriptors", "INSERT", "SaveLabDescriptor()"},
                      SaveFailure{"LX_LabTracking", "INSERT", "SaveLabTracking()"},
                      SaveFailure{"LX_LabAccessRights", "INSERT", "SaveLabAccessRights()"},
                      SaveFailure{"LX_LabAccessPersonnel", "INSERT", "SaveLabAccessPersonnel()"}),
    [](const auto& info) { return std::string(info.param.table); });

TEST_F(Storing, AFailedDeleteKeepsTheWholeAnalysis)
{
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    const std::vector<int> before = tableCounts();
    failOn(Tables::LabAccessRights, "DELETE");

    EXPECT_FALSE(list.Remove(QStringLiteral("7_1")));
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("Error deleting LX_LabAccessRights WHERE LabSampleID  = '7_1'"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
}

TEST_F(Storing, ANewAnalysisNeverOverwritesAStoredOne)
{
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    const std::vector<int> before = tableCounts();

    LabResultList other(&context);
    TLabData intruder = SampleAnalysis(QStringLiteral("7_1"));
    intruder.ProjectID = QStringLiteral("intruder");
    intruder.Results.clear();
    LabResult* entry = other.Add(intruder);
    EXPECT_FALSE(entry->SaveLab());
    EXPECT_FALSE(entry->IsStored());

    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_Lab\" WHERE \"ProjectID\" = 'P-7_1'")), 1);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.startsWith(QStringLiteral("Error in method SaveLab()\n\n MESSAGE: ")));
}

TEST_F(Storing, PartialSavesWriteOnlyTheirTables)
{
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    ASSERT_TRUE(entry->SaveLab());
    entry->Tracking.StorageLocation = QStringLiteral("Shelf 9");
    entry->Results.clear();
    ASSERT_TRUE(entry->SaveLabTracking());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_LabTracking\" WHERE \"StorageLocation\" = 'Shelf 9'")), 1);
    EXPECT_EQ(rows(Tables::LabResults), 2);

    ASSERT_TRUE(entry->DeleteFromTable(Tables::LabTracking));
    EXPECT_EQ(rows(Tables::LabTracking), 0);
    EXPECT_FALSE(entry->DeleteFromTable(Tables::Personnel));  // not a lab-analysis table
}

}  // namespace
