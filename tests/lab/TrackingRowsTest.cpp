/*
 * Tests the mapping between a lab record's tracking fields and the tracking grid's cells, and the
 * round trip of the info rows. TrackingValues builds one QVariant per row from a TLabData, a
 * separately passed analysed date and the editor lists, which it uses to turn IDs into texts.
 * StoreTrackingValues writes back only the rows marked edited, turning texts back into IDs. For
 * each changed date it raises the matching flag in STrackingChanges. InfoValues and
 * StoreInfoValues do the same for the info rows, where an empty or non-numeric cell stores zero.
 */
#include "lab/InfoRows.h"
#include "lab/TrackingRows.h"

#include "LabEditorFixture.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

class TrackingRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::FillEditorLists(lists);
        // Appending a copy of the first shipping company gives two entries with one name and
        // different IDs, so storing a company by name has to pick one; the store test expects the
        // last, ID 9.
        lists.ShippingCompanies.push_back(lists.ShippingCompanies[0]);
        lists.ShippingCompanies.back().CompanyID = 9;  // a second "FastShip"
        // Fractional day serials: the quarter day shows that the received cell keeps the time of
        // day, and the stored date is the value that an emptied cell must leave untouched.
        data.Tracking.DateReceivedByLab = 45990.25;
        data.Tracking.DateSampleStored = 45991.5;
        data.Tracking.ShippingCompanyID = 3;
        data.Tracking.StoragePeriodID = 2;
        // This differs from the analysed date handed to TrackingValues, so the checks can tell
        // which of the two the analysed row shows.
        data.DateAnalysed = 46000.75;
    }

    ORVOLists lists;
    TLabData data;
};

TEST_F(TrackingRowsTest, ValuesAsTheCellsShowThem)
{
    // The analysed row takes 46001 from the argument, not the record's 46000.75.
    const std::vector<QVariant> values = TrackingValues(data, 46001, lists);
    ASSERT_EQ(values.size(), size_t(kTrackingRowCount));
    EXPECT_EQ(values[kDateReceivedRow], QVariant(45990.25));  // the time of day stays
    EXPECT_EQ(values[kDateAnalysedRow], QVariant(46001.0));   // the catalogue's, given apart
    EXPECT_FALSE(values[kDateCollectedRow].isValid());        // no date
    EXPECT_EQ(values[kShippingCompanyRow].toString(), QStringLiteral("FastShip"));
    EXPECT_EQ(values[kStoragePeriodRow].toString(), QStringLiteral("6 months"));
    EXPECT_EQ(values[kDisposedRow].toString(), QStringLiteral("No"));
    // With an unknown company ID the row is empty text rather than an error, and an analysed date
    // of 0 gives an invalid QVariant, an empty cell.
    data.Tracking.ShippingCompanyID = 77;  // no such company
    EXPECT_TRUE(TrackingValues(data, 0, lists)[kShippingCompanyRow].toString().isEmpty());
    EXPECT_FALSE(TrackingValues(data, 0, lists)[kDateAnalysedRow].isValid());
}

TEST_F(TrackingRowsTest, OnlyEditedRowsAreStoredAndChangedDatesFlagTheirEmails)
{
    struct Case {
        const char* what;
        int row;
        QVariant value;
        bool received, analysed, stored;
        std::function<bool(const TLabData&)> check;
    };
    // Each case edits one row and names the date flags it expects; rewriting the same received
    // date raises no flag, and an empty value leaves the stored date as it was.
    const std::vector<Case> cases = {
        {"a new received date", kDateReceivedRow, 45992.0, true, false, false,
         [](const TLabData& d) { return d.Tracking.DateReceivedByLab == 45992; }},
        {"the same received date", kDateReceivedRow, 45990.25, false, false, false,
         [](const TLabData& d) { return d.Tracking.DateReceivedByLab == 45990.25; }},
        {"a new analysed date", kDateAnalysedRow, 46002.0, false, true, false,
         [](const TLabData& d) { return d.DateAnalysed == 46002; }},
        {"a new stored date", kDateStoredRow, 45993.0, false, false, true,
         [](const TLabData& d) { return d.Tracking.DateSampleStored == 45993; }},
        {"an emptied date keeps the stored one", kDateStoredRow, QVariant(), false, false, false,
         [](const TLabData& d) { return d.Tracking.DateSampleStored == 45991.5; }},
        {"a company by name (the last of that name)", kShippingCompanyRow, QStringLiteral("FastShip"), false, false,
         false, [](const TLabData& d) { return d.Tracking.ShippingCompanyID == 9; }},
        {"a company no entry has", kShippingCompanyRow, QStringLiteral("Gone Ltd"), false, false, false,
         [](const TLabData& d) { return d.Tracking.ShippingCompanyID == 0; }},
        {"a period by its text", kStoragePeriodRow, QStringLiteral("30 days"), false, false, false,
         [](const TLabData& d) { return d.Tracking.StoragePeriodID == 1; }},
        {"disposed", kDisposedRow, QStringLiteral("Yes"), false, false, false,
         [](const TLabData& d) { return d.Tracking.Disposed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt from the unchanged record in every pass, so no case sees another's edits.
        std::vector<QVariant> values = TrackingValues(data, data.DateAnalysed, lists);
        std::vector<bool> edited(kTrackingRowCount, false);
        // Rows nobody edited hold other texts: they are not stored.
        for (int row : {kShippingMethodRow, kTrackingIDRow, kStorageLocationRow})
            values[static_cast<size_t>(row)] = QStringLiteral("not stored");
        // This cell differs from the record but is not marked edited; the check that DateCollected
        // stays 0 proves that unedited rows are ignored.
        values[kDateCollectedRow] = 1.0;
        values[static_cast<size_t>(c.row)] = c.value;
        edited[static_cast<size_t>(c.row)] = true;
        // The store works on a copy, so data stays as SetUp left it for the next case.
        TLabData result = data;
        STrackingChanges changes;
        StoreTrackingValues(values, edited, lists, result, changes);
        EXPECT_TRUE(c.check(result));
        EXPECT_EQ(changes.ReceivedChanged, c.received);
        EXPECT_EQ(changes.AnalysedChanged, c.analysed);
        EXPECT_EQ(changes.StoredChanged, c.stored);
        EXPECT_FALSE(changes.DisposedChanged);
        EXPECT_TRUE(result.Tracking.MethodSent.isEmpty());
        EXPECT_EQ(result.Tracking.DateCollected, 0);
    }
}

// 0.1 + 0.2 is 0.30000000000000004 in double, so it only comes back equal if the cell keeps the
// exact number rather than a rounded decimal text.
TEST(InfoRowsTest, NumbersGoBackExactlyAndEmptyCellsStoreZero)
{
    TLabData data;
    data.ContainerVolume = 0.1 + 0.2;  // no short decimal text for it
    data.ArrivalTemperature = 0;
    data.Matrix = QStringLiteral("Sludge");
    std::vector<QVariant> values = InfoValues(data);
    TLabData back;
    StoreInfoValues(values, back);
    EXPECT_EQ(back.ContainerVolume, data.ContainerVolume);
    EXPECT_EQ(back.Matrix, QStringLiteral("Sludge"));
    values[kContainerSizeRow] = QVariant();
    values[kArrivalTemperatureRow] = QStringLiteral("not a number");
    StoreInfoValues(values, back);
    EXPECT_EQ(back.ContainerVolume, 0);
    EXPECT_EQ(back.ArrivalTemperature, 0);
}

}  // namespace
