/*
 * Tests how analyses are held in memory and read back. TLabData copies are deep.
 * LabResultList::LoadAll reads only header rows, once per list and in table order, sharing
 * repeated text values. LabResult::LoadDetails fills results, descriptors, tracking and access
 * rights from their tables. Further tests fix how descriptors are matched to results, that detail
 * loading grows linearly, that a failed load changes nothing in memory, and that nothing is read
 * or written without a context.
 */
#include "DataFixture.h"

#include "data/LabResult.h"

#include <sqlcipher/sqlite3.h>

using namespace orvo;
using orvo::test::DataFixture;
using orvo::test::SampleAnalysis;

namespace {

// Changing nested descriptors or personnel in a copy must not reach the original, and assigning a
// default TLabData must empty its lists.
TEST(LabData, CopiesAreDeepAndAssigningEmptyClearsEverything)
{
    const TLabData original = SampleAnalysis(QStringLiteral("7_1"));
    TLabData copy = original;
    copy.Results[1].Descriptors[2].Description = QStringLiteral("changed");
    copy.AccessRights.Personnel[0].LastName = QStringLiteral("changed");
    EXPECT_EQ(original.Results[1].Descriptors[2].Description, QStringLiteral("v12"));
    EXPECT_EQ(original.AccessRights.Personnel[0].LastName, QStringLiteral("Byron"));

    copy = TLabData();
    EXPECT_TRUE(copy.Results.empty());
    EXPECT_TRUE(copy.AccessRights.Personnel.empty());
}

class Catalogue : public DataFixture {};

// A list that has loaded once does not read again, even from an empty table: the three later
// writes stay invisible to it.
TEST_F(Catalogue, LoadAllReadsOnceAndKeepsTableOrder)
{
    LabResultList empty(&context);
    EXPECT_TRUE(empty.LoadAll());
    EXPECT_EQ(empty.Count(), 0);

    LabResultList writer(&context);
    for (const char* key : {"7_3", "7_1", "7_2"})
        ASSERT_TRUE(writer.Add(SampleAnalysis(QLatin1String(key)))->SaveLab());

    EXPECT_TRUE(empty.LoadAll());  // already loaded: not read again
    EXPECT_EQ(empty.Count(), 0);

    LabResultList list(&context);
    ASSERT_TRUE(list.LoadAll());
    ASSERT_EQ(list.Count(), 3);
    // Order follows the table, not the keys: 7_3, 7_1, 7_2, as they were saved.
    EXPECT_EQ(list[0].GetLabSampleID(), QStringLiteral("7_3"));
    EXPECT_EQ(list[2].GetLabSampleID(), QStringLiteral("7_2"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("7_1")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("7_9")), -1);
    EXPECT_EQ(list.Find(QStringLiteral("7_9")), nullptr);
    // A key not in the list gives -1, nullptr and a false Remove.
    EXPECT_FALSE(list.Remove(QStringLiteral("7_9")));

    // Headers only until the details are asked for.
    LabResult& entry = list[1];
    // LoadAll fills only the headers, so Results stays empty while the header getters already
    // answer.
    EXPECT_TRUE(entry.Results.empty());
    EXPECT_EQ(entry.GetProjectID(), QStringLiteral("P-7_1"));
    EXPECT_DOUBLE_EQ(entry.GetDateAnalysed(), 46000.5);
}

// Repeated values are decoded once and shared; every analysis still reads
// its own value, and changing one analysis's text changes no other.
TEST_F(Catalogue, LoadAllSharesRepeatedTextsAndKeepsEachValue)
{
    LabResultList writer(&context);
    // Water appears three times; the accented entry checks that UTF-8 text survives the round
    // trip.
    const char* matrices[] = {"Water", "Soil", "Water", "Sediment \u00e9", "Water"};
    for (int i = 0; i < 5; ++i) {
        TLabData data = SampleAnalysis(QStringLiteral("7_%1").arg(i + 1));
        data.Matrix = QString::fromUtf8(matrices[i]);
        ASSERT_TRUE(writer.Add(data)->SaveLab());
    }

    LabResultList list(&context);
    ASSERT_TRUE(list.LoadAll());
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].Matrix, QString::fromUtf8(matrices[i])) << i;
        EXPECT_EQ(list[i].GetLabSampleID(), QStringLiteral("7_%1").arg(i + 1));
    }
    // Equal decoded texts point at the same buffer: entries 0 and 4 share one Water, and entries 0
    // and 3 share one Container because SampleAnalysis gives each the same container.
    EXPECT_EQ(list[0].Matrix.constData(), list[4].Matrix.constData());
    EXPECT_EQ(list[0].Container.constData(), list[3].Container.constData());

    // Writing into a shared QString detaches it first under Qt's implicit sharing, so only entry 0
    // changes.
    list[0].Matrix[0] = QLatin1Char('w');
    EXPECT_EQ(list[0].Matrix, QStringLiteral("water"));
    EXPECT_EQ(list[2].Matrix, QStringLiteral("Water"));
    EXPECT_EQ(list[4].Matrix, QStringLiteral("Water"));
}

TEST_F(Catalogue, AStoredAnalysisLoadsBackWhole)
{
    TLabData data = SampleAnalysis(QStringLiteral("7_1"));
    data.Tracking.ReceivedBy = QStringLiteral("front desk");
    // Parameters holds characters outside the basic plane, to check that text round-trips through
    // storage intact.
    data.Parameters = QStringLiteral("Blei \u2013 \u03b1-Strahler \U0001F9EA");
    LabResultList writer(&context);
    LabResult* added = writer.Add(data);
    EXPECT_EQ(added->Tracking.ReceivedBy, QStringLiteral("front desk"));
    ASSERT_TRUE(added->SaveLab());

    LabResultList list(&context);
    ASSERT_TRUE(list.LoadAll());
    LabResult* loaded = list.Find(QStringLiteral("7_1"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->LoadDetails());

    TLabData expected = data;
    expected.Tracking.ReceivedBy.clear();  // held in memory only
    // Only the ID and names of each person are stored, so the expected personnel are rebuilt with
    // every other field left at its default.
    for (SPersonnel& p : expected.AccessRights.Personnel) {
        SPersonnel stored;
        stored.PersonnelID = p.PersonnelID;
        stored.FirstName = p.FirstName;
        stored.LastName = p.LastName;
        p = stored;
    }
    // GetLabData is compared as a whole, so any field lost or altered in storage shows here.
    EXPECT_EQ(loaded->GetLabData(), expected);
    EXPECT_EQ(loaded->GetParameters(), data.Parameters);
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(Catalogue, DescriptorsLoadInIdOrderAndResultsByTableOrder)
{
    LabResultList writer(&context);
    TLabData data = SampleAnalysis(QStringLiteral("7_1"));
    // Copying the first result gives three results, so the middle one is stored under its own
    // ResultID 2.
    data.Results.push_back(data.Results[0]);
    data.Results[1].Descriptors = {{QStringLiteral("a"), QStringLiteral("x"), 7},
                                   {QStringLiteral("b"), QStringLiteral("y"), 2},
                                   {QStringLiteral("c"), QStringLiteral("z"), 5}};
    ASSERT_TRUE(writer.Add(data)->SaveLab());

    LabResultList list(&context);
    list.LoadAll();
    LabResult& loaded = list[0];
    loaded.LoadDetails();
    ASSERT_EQ(loaded.Results.size(), 3u);
    const TDescriptors& d = loaded.Results[1].Descriptors;
    ASSERT_EQ(d.size(), 3u);
    // Descriptors saved with IDs 7, 2, 5 come back sorted by DescriptorID.
    EXPECT_EQ(d[0].DescriptorID, 2);
    EXPECT_EQ(d[1].DescriptorID, 5);
    EXPECT_EQ(d[2].DescriptorID, 7);
}

// Each result gets the descriptors stored under its own ResultID, read as a
// whole number: results sharing an ID share them, a result without an ID
// reads as 0, and descriptors of other analyses or of no result are left out.
TEST_F(Catalogue, DescriptorsFollowTheirResultIDs)
{
    // 'first' has ResultID 3 and gets only b, since 3.5 and 'three' are not the whole number 3.
    // 'second' has ID 1 and gets a and c, sorted by DescriptorID into c,a, and 'third' repeats ID
    // 3 and gets b again. 'fourth' is NULL, reads as 0 and gets z; the NULL-ID n, the orphan under
    // 9 and 7_2's x go to no result.
    db->exec(QStringLiteral(
        "INSERT INTO \"LX_LabResults\" (\"LabSampleID\", \"ResultID\", \"Parameter\") VALUES "
        "('7_1', 3, 'first'), ('7_1', 1, 'second'), ('7_1', 3, 'third'), ('7_1', NULL, 'fourth'), "
        "('7_2', 1, 'other');"
        "INSERT INTO \"LX_LabDescriptors\" (\"LabSampleID\", \"ResultID\", \"Descriptor\", \"DescriptorID\") VALUES "
        "('7_1', 1, 'a', 2), ('7_1', 3, 'b', 1), ('7_2', 1, 'x', 0), ('7_1', 1, 'c', 1), ('7_1', NULL, 'n', 0), "
        "('7_1', 9, 'orphan', 0), ('7_1', 3.5, 'half', 0), ('7_1', 'three', 'word', 0), ('7_1', 0, 'z', 0);"));
    // The entry is built directly with key 7_1, so LoadDetails reads only what the raw inserts
    // above put there.
    LabResult entry(SampleAnalysis(QStringLiteral("7_1")), &context);
    ASSERT_TRUE(entry.LoadDetails());

    const auto names = [](const SParameterResult& result) {
        QStringList list;
        for (const SDescriptors& d : result.Descriptors)
            list << d.Descriptor;
        return list.join(QLatin1Char(','));
    };
    ASSERT_EQ(entry.Results.size(), 4u);
    EXPECT_EQ(entry.Results[0].Parameter, QStringLiteral("first"));
    EXPECT_EQ(names(entry.Results[0]), QStringLiteral("b"));
    EXPECT_EQ(names(entry.Results[1]), QStringLiteral("c,a"));
    EXPECT_EQ(names(entry.Results[2]), QStringLiteral("b"));
    EXPECT_EQ(names(entry.Results[3]), QStringLiteral("z"));
}

// The database work of reading an analysis grows with its rows: ten times
// the results take about ten times the engine's steps, not a hundred.
TEST_F(Catalogue, LoadingDetailsGrowsInProportionToTheResults)
{
    // Builds an analysis with the given number of copies of the first result and saves it. It then
    // counts progress-handler calls, one per 64 virtual-machine instructions, while a fresh entry
    // loads its details.
    const auto steps = [&](int results) {
        const QString key = QStringLiteral("7_%1").arg(results);
        TLabData data = SampleAnalysis(key);
        data.Results.resize(size_t(results), data.Results[0]);
        LabResultList writer(&context);
        EXPECT_TRUE(writer.Add(data)->SaveLab());
        LabResult entry(SampleAnalysis(key), &context);
        long long count = 0;
        // Returning 0 from the callback lets SQLite carry on; the handler only counts.
        sqlite3_progress_handler(
            db->handle(), 64, [](void* n) { return ++*static_cast<long long*>(n), 0; }, &count);
        entry.LoadDetails();
        sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);
        EXPECT_EQ(entry.GetLabData(), data);
        return count;
    };
    const long long small = steps(100);
    const long long large = steps(1000);
    // Linear loading gives about 10 times the steps; the bound of 15 leaves room, while work that
    // grew with the square of the results would approach 100 times.
    EXPECT_LT(large, 15 * small) << small << " and " << large << " steps";
}

// Without a tracking row, the in-memory tracking is kept as it was; with two access-rights rows,
// the one inserted later decides all three fields.
TEST_F(Catalogue, MissingTrackingRowKeepsTrackingAndLastAccessRowWins)
{
    LabResultList writer(&context);
    ASSERT_TRUE(writer.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    db->exec(QStringLiteral("DELETE FROM \"LX_LabTracking\";"));
    db->exec(
        QStringLiteral("INSERT INTO \"LX_LabAccessRights\" (\"LabSampleID\", \"Restricted\", "
                       "\"RestrictionType\", \"RestrictionLevel\") VALUES ('7_1', 0, 'Level', 'Guest User');"));

    LabResultList list(&context);
    list.LoadAll();
    LabResult& entry = list[0];
    entry.Tracking.StorageLocation = QStringLiteral("kept");
    ASSERT_TRUE(entry.LoadDetails());
    EXPECT_EQ(entry.Tracking.StorageLocation, QStringLiteral("kept"));
    EXPECT_FALSE(entry.AccessRights.Restricted);
    EXPECT_EQ(entry.AccessRights.RestrictionType, QStringLiteral("Level"));
    EXPECT_EQ(entry.AccessRights.RestrictionLevel, QStringLiteral("Guest User"));
}

TEST_F(Catalogue, FailedLoadsLeaveMemoryAsItWas)
{
    LabResultList writer(&context);
    ASSERT_TRUE(writer.Add(SampleAnalysis(QStringLiteral("7_1")))->SaveLab());
    LabResultList list(&context);
    list.LoadAll();
    LabResult& entry = list[0];
    entry.LoadDetails();
    const TLabData before = entry.GetLabData();

    // Results and tracking would now read differently, but the access rights cannot be read.
    db->exec(
        QStringLiteral("DELETE FROM \"LX_LabResults\"; UPDATE \"LX_LabTracking\" SET \"StorageLocation\" = 'moved';"));
    db->exec(QStringLiteral("ALTER TABLE \"LX_LabAccessPersonnel\" RENAME TO \"Gone\";"));
    // Personnel cannot be read after results and tracking already changed in the database, yet the
    // throw leaves every field as before: nothing read before the failing table is kept.
    EXPECT_THROW(entry.LoadDetails(), DatabaseError);
    EXPECT_EQ(entry.GetLabData(), before);

    db->exec(QStringLiteral("ALTER TABLE \"LX_Lab\" RENAME TO \"Gone2\";"));
    LabResultList other(&context);
    other.Add(SampleAnalysis(QStringLiteral("7_5")));
    // LoadAll throws once LX_Lab is gone; the entry added beforehand stays and the list does not
    // count as loaded.
    EXPECT_THROW(other.LoadAll(), DatabaseError);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_FALSE(other.IsLoaded());
}

// The getters read copies of the key fields, which SetLabData must refresh along with the data.
TEST_F(Catalogue, SetLabDataRefreshesTheIndexCopies)
{
    LabResultList list(&context);
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    TLabData changed = entry->GetLabData();
    changed.SampleNumber = QStringLiteral("S-2");
    changed.ProjectID = QStringLiteral("P-new");
    changed.LabReferenceID = QStringLiteral("REF-new");
    changed.ClientID = 9;
    entry->SetLabData(changed);
    EXPECT_EQ(entry->GetSampleNumber(), QStringLiteral("S-2"));
    EXPECT_EQ(entry->GetProjectID(), QStringLiteral("P-new"));
    EXPECT_EQ(entry->GetLabReferenceID(), QStringLiteral("REF-new"));
    EXPECT_EQ(entry->GetClientID(), 9);
}

// With a null context, LoadAll and the saves report false and LoadDetails reports true, all
// without a box.
TEST_F(Catalogue, WithoutADatabaseNothingIsReadOrWritten)
{
    LabResultList list(nullptr);
    EXPECT_FALSE(list.LoadAll());
    LabResult* entry = list.Add(SampleAnalysis(QStringLiteral("7_1")));
    EXPECT_TRUE(entry->LoadDetails());
    EXPECT_FALSE(entry->SaveLab());
    EXPECT_FALSE(entry->DeleteLab());
    EXPECT_TRUE(prompts.requests().empty());
}

}  // namespace
