/*
 * Checks how a LabResult saves one analysis across six tables keyed by LabSampleID: one header row
 * in LX_Lab plus result, descriptor, tracking, access-rights and access-personnel rows. The
 * Storing helpers read rows straight from the database in rowid order, using SQLite's quote() so
 * each value shows its stored type. The tests cover position-based numbering of child rows, saving
 * again in place, and a key full of quotes. They also cover a failure at any one table leaving all
 * old rows and one box, a failed delete, a new analysis that may not replace a stored one, and
 * saves limited to one table.
 */
#include "DataFixture.h"

#include "data/LabResult.h"

using namespace orvo;
using orvo::test::AnalysisBuilder;
using orvo::test::DataFixture;
using orvo::test::SampleAnalysis;

namespace {

// Adds raw readers on top of DataFixture's database, so tests compare what reached the tables
// rather than what LabResult reads back.
class Storing : public DataFixture {
protected:
    // (ResultID, Level, Descriptor) of every descriptor row of a key, in row order.
    std::vector<std::tuple<int, int, QString>> descriptorRows(const QString& key)
    {
        // Ordering by rowid gives insertion order, which is what makes the position-based ResultID
        // and Level numbering checkable.
        Statement st = db->prepare(QStringLiteral(
            "SELECT \"ResultID\", \"Level\", \"Descriptor\" FROM \"LX_LabDescriptors\" WHERE \"LabSampleID\" = ? "
            "ORDER BY rowid"));
        // The key is bound as a value, not spliced into the SQL, so a key containing quotes
        // selects only its own rows.
        st.bind(1, key);
        std::vector<std::tuple<int, int, QString>> out;
        while (st.step())
            out.emplace_back(st.integer(0), st.integer(1), st.text(2));
        return out;
    }

    // The rows of a key in one table, in row order, each column in the
    // table's order as Column=literal: 'text', 4 (integer), 4.0 (real) or
    // NULL, so that a value stored with another type reads differently.
    std::vector<std::vector<std::string>> storedRows(const char* table, const QString& key)
    {
        // The schema definition supplies both the column list and its order, so each expected row
        // in the tests must follow that order; LX_LabDescriptors, for example, starts with
        // ClientID and then ProjectID.
        const TableDef* def = FindTable(QLatin1String(table));
        QStringList literals;
        // One quote(...) per schema column; names go through Quoted because identifiers cannot be
        // bound the way the key is.
        for (const ColumnDef& column : def->columns)
            literals << QStringLiteral("quote(%1)").arg(Quoted(column.name));
        Statement st = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE \"LabSampleID\" = ? ORDER BY rowid")
                                       .arg(literals.join(QStringLiteral(", ")), Quoted(table)));
        st.bind(1, key);
        std::vector<std::vector<std::string>> out;
        while (st.step()) {
            std::vector<std::string> row;
            // Each cell is labelled with its column name, so a mismatch in an expected vector
            // points straight at the wrong column.
            for (size_t c = 0; c < def->columns.size(); ++c)
                row.push_back(std::string(def->columns[c].name) + '=' + st.text(static_cast<int>(c)).toStdString());
            out.push_back(std::move(row));
        }
        return out;
    }

    // Row counts of the six tables, in a fixed order.
    std::vector<int> tableCounts()
    {
        // The order is Lab, LabResults, LabDescriptors, LabTracking, LabAccessRights,
        // LabAccessPersonnel; {1, 2, 6, 1, 1, 2} means one header, two results, six descriptors,
        // one tracking row, one rights row and two personnel rows.
        return {rows(Tables::Lab),         rows(Tables::LabResults),      rows(Tables::LabDescriptors),
                rows(Tables::LabTracking), rows(Tables::LabAccessRights), rows(Tables::LabAccessPersonnel)};
    }
};

// ResultID is the result's 1-based position in Results and Level is the descriptor's 1-based
// position within its result; the DescriptorID passed in plays no part in either.
TEST_F(Storing, ResultsAndDescriptorsAreNumberedByPosition)
{
    LabResultList list(&context);
    TLabData data = SampleAnalysis(QStringLiteral("7_1"));
    // Each triple is Descriptor, Description, DescriptorID; d2 is the second descriptor of the
    // first result, so it must be stored as ResultID 1, Level 2.
    data.Results[0].Descriptors = {{QStringLiteral("d1"), QString(), 0}, {QStringLiteral("d2"), QString(), 1}};
    data.Results[1].Descriptors = {{QStringLiteral("d3"), QString(), 0}};
    LabResult* entry = list.Add(data);
    ASSERT_TRUE(entry->SaveLab());
    using Row = std::tuple<int, int, QString>;
    const std::vector<Row> expected = {Row{1, 1, "d1"}, Row{1, 2, "d2"}, Row{2, 1, "d3"}};
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), expected);
    // count returns the query's first value, not a row count: here the single header's LabID,
    // which the save takes from the context.
    EXPECT_EQ(count(QStringLiteral("SELECT \"LabID\" FROM \"LX_Lab\"")), 7);

    // Saving again changes the header in place and gives the same child rows.
    ASSERT_TRUE(entry->SaveLab());
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), expected);
    // The counts match one save, not two: the second save replaced the child rows instead of
    // adding to them.
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 2, 3, 1, 1, 2}));

    // Dropping the first result renumbers the second and moves its descriptors.
    TLabData changed = entry->GetLabData();
    // Removing the first result moves the old second result to position 1, so its descriptor d3
    // must move from ResultID 2 to ResultID 1.
    changed.Results.erase(changed.Results.begin());
    // Clearing the personnel checks that an empty list deletes the stored rows rather than leaving
    // them behind.
    changed.AccessRights.Personnel.clear();
    entry->SetLabData(changed);
    ASSERT_TRUE(entry->SaveLab());
    EXPECT_EQ(descriptorRows(QStringLiteral("7_1")), (std::vector<Row>{Row{1, 1, "d3"}}));
    EXPECT_EQ(count(QStringLiteral("SELECT \"ResultID\" FROM \"LX_LabResults\"")), 1);
    // One result, one descriptor and no personnel rows remain; the header, tracking and rights
    // rows stay at one each.
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

using Rows = std::vector<std::vector<std::string>>;

// Compares every stored column, so a field written to the wrong column or with the wrong storage
// type fails here.
TEST_F(Storing, EveryFieldGoesToItsColumnWithItsType)
{
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    const QString key = QStringLiteral("7_1");

    // Types follow the fields: ClientID=4 is an integer, ContainerVolume=250.0 is a real, and
    // Sequence='9' stays text even though it holds digits.
    EXPECT_EQ(storedRows(Tables::Lab, key), (Rows{{"ProjectID='P-7_1'",
                                                   "ClientID=4",
                                                   "LabID=7",
                                                   "LabSampleID='7_1'",
                                                   "SampleNumber='S-1'",
                                                   "Matrix='Water'",
                                                   "USID='U1'",
                                                   "DateAnalysed=46000.5",
                                                   "LabReferenceID='REF-7_1'",
                                                   "Parameters='Lead;Zinc'",
                                                   "RegID=2",
                                                   "LimitID=3",
                                                   "Sequence='9'",
                                                   "Container='Glass'",
                                                   "ContainerVolume=250.0",
                                                   "ContainerVolumeUnits='mL'",
                                                   "ArrivalTemperature=4.5",
                                                   "ArrivalTemperatureUnits='Celsius'",
                                                   "Preservative='HNO3'",
                                                   "COC='C-77'"}}));
    EXPECT_EQ(storedRows(Tables::LabResults, key),
              (Rows{{"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "ResultID=1", "ParameterID=10",
                     "Parameter='Lead'", "Concentration=0.125", "Limit=5.0", "Units='mg/L'", "Detectable=1",
                     "AnalyticMethod='EPA 200.8'", "PrepMethod='EPA 3015'", "EQL=0.01", "MDL=0.005"},
                    {"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "ResultID=2", "ParameterID=11",
                     "Parameter='Zinc'", "Concentration=1.125", "Limit=5.0", "Units='mg/L'", "Detectable=0",
                     "AnalyticMethod='EPA 200.8'", "PrepMethod='EPA 3015'", "EQL=0.01", "MDL=0.005"}}));
    Rows descriptors;
    // SampleAnalysis gives each of its two results three descriptors D0 to D2, with Description
    // v<result><index> and DescriptorID equal to the index. For example, r=1 and k=2 give
    // ResultID=2, Level=3, Descriptor 'D2', Description 'v12' and DescriptorID=2.
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(k);
            descriptors.push_back({"ClientID=4", "ProjectID='P-7_1'", "LabSampleID='7_1'",
                                   "ResultID=" + std::to_string(r + 1), "Level=" + std::to_string(k + 1),
                                   "Descriptor='D" + n + "'", "Description='v" + std::to_string(r) + n + "'",
                                   "DescriptorID=" + n});
        }
    }
    EXPECT_EQ(storedRows(Tables::LabDescriptors, key), descriptors);
    // The tracking row has no ReceivedBy column, so that field never reaches this table.
    EXPECT_EQ(storedRows(Tables::LabTracking, key),
              (Rows{{"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "DateCollected=45990.0",
                     "DateShippedToLab=45991.0", "DateReceivedByLab=45992.25", "ShippingCompanyID=3",
                     "ShippingTrackingID='TRK1'", "DateAnalysisSent=45995.0", "DateAnalysisReceived=45996.0",
                     "MethodSent='Overnight'", "DateSampleStored=45993.0", "StorageLocation='Fridge 2'",
                     "StoragePeriodID=1", "Disposed=1", "DateSampleDisposed=46010.0", "DisposalMethod='Incineration'",
                     "ExtractionDate=45994.0"}}));
    EXPECT_EQ(storedRows(Tables::LabAccessRights, key),
              (Rows{{"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "Restricted=1",
                     "RestrictionType='Personnel'", "RestrictionLevel='Power User'"}}));
    // Only the ID and the two name fields of each person are stored, one row per person in list
    // order.
    EXPECT_EQ(storedRows(Tables::LabAccessPersonnel, key),
              (Rows{{"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "ID=1", "FirstName='Ada'",
                     "LastName='Byron'"},
                    {"ProjectID='P-7_1'", "ClientID=4", "LabSampleID='7_1'", "ID=2", "FirstName='Marie'",
                     "LastName='Curie'"}}));
}

// A second save must update the existing header row rather than delete and reinsert it; the
// unchanged rowid shows which happened.
TEST_F(Storing, SavingAgainRewritesEveryHeaderColumnInPlace)
{
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    ASSERT_TRUE(entry->SaveLab());
    // Reads the rowid of the only header row, since count returns the first value.
    const int rowid = count(QStringLiteral("SELECT rowid FROM \"LX_Lab\""));

    // The builder's third argument becomes ClientID (5); Limits gives RegID 6 and LimitID 9, and
    // Container gives volume, units, container and preservative in that order.
    TLabData changed = AnalysisBuilder(QStringLiteral("7_1"), QStringLiteral("REF-2"), 5)
                           .Sample(QStringLiteral("P-2"), QStringLiteral("S-2"), QStringLiteral("Soil"))
                           .Analysed(QStringLiteral("Zinc"), 46001.75)
                           .Limits(6, 9)
                           .Container(500.5, QStringLiteral("L"), QStringLiteral("Plastic"), QStringLiteral("None"))
                           .Arrival(39.5, QStringLiteral("Fahrenheit"));
    changed.USID = QStringLiteral("U2");
    changed.Sequence = QStringLiteral("10");
    changed.COC = QStringLiteral("C-78");
    entry->SetLabData(changed);
    // LabID is taken from the context at save time, not from the data, so changing it here makes
    // the stored LabID 8.
    context.LabID = 8;
    ASSERT_TRUE(entry->SaveLab());

    EXPECT_EQ(storedRows(Tables::Lab, QStringLiteral("7_1")), (Rows{{"ProjectID='P-2'",
                                                                     "ClientID=5",
                                                                     "LabID=8",
                                                                     "LabSampleID='7_1'",
                                                                     "SampleNumber='S-2'",
                                                                     "Matrix='Soil'",
                                                                     "USID='U2'",
                                                                     "DateAnalysed=46001.75",
                                                                     "LabReferenceID='REF-2'",
                                                                     "Parameters='Zinc'",
                                                                     "RegID=6",
                                                                     "LimitID=9",
                                                                     "Sequence='10'",
                                                                     "Container='Plastic'",
                                                                     "ContainerVolume=500.5",
                                                                     "ContainerVolumeUnits='L'",
                                                                     "ArrivalTemperature=39.5",
                                                                     "ArrivalTemperatureUnits='Fahrenheit'",
                                                                     "Preservative='None'",
                                                                     "COC='C-78'"}}));
    EXPECT_EQ(count(QStringLiteral("SELECT rowid FROM \"LX_Lab\"")), rowid);
}

// A key that would widen a WHERE clause if spliced into SQL must be stored, loaded and removed
// without touching the other analysis.
TEST_F(Storing, AKeyWithQuotesTouchesOnlyItsOwnRows)
{
    const QString hostile = QStringLiteral("x' OR '1'='1");
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    ASSERT_TRUE(list.Add(SampleAnalysis(hostile))->SaveLab());
    // Two full analyses double every count: 2 headers, 4 results, 12 descriptors, and so on.
    EXPECT_EQ(tableCounts(), (std::vector<int>{2, 4, 12, 2, 2, 4}));

    LabResultList loaded(&context);
    loaded.LoadAll();
    LabResult* entry = loaded.Find(hostile);
    ASSERT_NE(entry, nullptr);
    // Its details come back with two results and two people; any of 7_1's rows mixed in would
    // double both.
    entry->LoadDetails();
    EXPECT_EQ(entry->Results.size(), 2u);
    EXPECT_EQ(entry->AccessRights.Personnel.size(), 2u);

    ASSERT_TRUE(loaded.Remove(hostile));
    // Removing it deletes from all six tables and leaves exactly the counts of 7_1.
    EXPECT_EQ(tableCounts(), (std::vector<int>{1, 2, 6, 1, 1, 2}));
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded[0].GetLabSampleID(), QStringLiteral("7_1"));
}

// One parameter case: the table to make fail, the SQL event the failure is hooked on, and the
// method the error box must name.
struct SaveFailure {
    const char* table;
    const char* event;
    const char* method;
};

// Lets gtest print a case by its table name alone instead of as raw bytes.
void PrintTo(const SaveFailure& c, std::ostream* os)
{
    *os << c.table;
}

class SaveFailures : public Storing, public ::testing::WithParamInterface<SaveFailure> {};

// After a good save, a write failing at any one table makes the whole save return false. Whichever
// table fails, no other table keeps a change, and exactly one error box is shown.
TEST_P(SaveFailures, LeaveEveryOldRowAndShowOneBox)
{
    const SaveFailure& c = GetParam();
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    ASSERT_TRUE(entry->SaveLab());
    const std::vector<int> before = tableCounts();

    // The failure is armed before the data changes, so the very next SaveLab hits it.
    failOn(c.table, c.event);
    TLabData changed = entry->GetLabData();
    changed.ProjectID = QStringLiteral("changed");
    // Dropping a result and a person means any write that got through would change a row count.
    changed.Results.pop_back();
    changed.AccessRights.Personnel.pop_back();
    entry->SetLabData(changed);
    EXPECT_FALSE(entry->SaveLab());

    EXPECT_EQ(tableCounts(), before);
    // Both stored results still carry the old ProjectID, so the new header value reached no child
    // row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_LabResults\" WHERE \"ProjectID\" = 'P-7_1'")), 2);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("Error in method ") + QLatin1String(c.method) + QStringLiteral("\n\n MESSAGE: boom"));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ZovuvOvodora Class Error"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::None);
}

// LX_Lab fails on UPDATE because its row already exists from the first save; the child tables fail
// on INSERT, which is the step a re-save takes for them. The name generator makes each case's test
// name its table.
INSTANTIATE_TEST_SUITE_P(EachTable, SaveFailures,
                         ::testing::Values(SaveFailure{"LX_Lab", "UPDATE", "SaveLab()"},
                                           SaveFailure{"LX_LabResults", "INSERT", "SaveLabResults()"},
                                           SaveFailure{"LX_LabDescriptors", "INSERT", "SaveLabDescriptor()"},
                                           SaveFailure{"LX_LabTracking", "INSERT", "SaveLabTracking()"},
                                           SaveFailure{"LX_LabAccessRights", "INSERT", "SaveLabAccessRights()"},
                                           SaveFailure{"LX_LabAccessPersonnel", "INSERT", "SaveLabAccessPersonnel()"}),
                         [](const auto& info) { return std::string(info.param.table); });

// A failing delete at the access-rights table aborts Remove: all six tables keep their rows, the
// list keeps the entry, and one box with an Error icon names the table and key.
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
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("Error deleting LX_LabAccessRights WHERE LabSampleID  = '7_1'"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
}

// A second list with the same key knows nothing of the stored analysis, so its SaveLab must fail
// rather than update the stored header or its children.
TEST_F(Storing, ANewAnalysisNeverOverwritesAStoredOne)
{
    LabResultList list(&context);
    ASSERT_TRUE(list.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    const std::vector<int> before = tableCounts();

    LabResultList other(&context);
    TLabData intruder = SampleAnalysis(QStringLiteral("7_1"));
    intruder.ProjectID = QStringLiteral("intruder");
    // With no results, a save that replaced the stored analysis would drop the result count from 2
    // to 0.
    intruder.Results.clear();
    LabResult* entry = other.Add(intruder);
    EXPECT_FALSE(entry->SaveLab());
    EXPECT_FALSE(entry->IsStored());

    EXPECT_EQ(tableCounts(), before);
    // The stored header still has its own ProjectID, not 'intruder'.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_Lab\" WHERE \"ProjectID\" = 'P-7_1'")), 1);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.startsWith(QStringLiteral("Error in method SaveLab()\n\n MESSAGE: ")));
}

// SaveLabTracking writes only the tracking row: clearing Results in memory leaves both stored
// results in place.
TEST_F(Storing, PartialSavesWriteOnlyTheirTables)
{
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    ASSERT_TRUE(entry->SaveLab());
    entry->Tracking.StorageLocation = QStringLiteral("Shelf 9");
    entry->Results.clear();
    ASSERT_TRUE(entry->SaveLabTracking());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LX_LabTracking\" WHERE \"StorageLocation\" = 'Shelf 9'")),
              1);
    EXPECT_EQ(rows(Tables::LabResults), 2);

    // DeleteFromTable empties only this key's rows of the named table; the other tables stay as
    // they are.
    ASSERT_TRUE(entry->DeleteFromTable(Tables::LabTracking));
    EXPECT_EQ(rows(Tables::LabTracking), 0);
    EXPECT_FALSE(entry->DeleteFromTable(Tables::Personnel));  // not a lab-analysis table
}

}  // namespace
