/*
 * Tests WriteLabAnalysisXML, which writes a header of lab and contact values followed by a tables
 * element holding the lab-analysis rows stored in the database under a given key. The fixture sets
 * the company name, LabID and LabUsername that the header shows. Its store helper saves an
 * analysis through LabResult, and write passes fixed header values with the analysis's own key.
 * firstEntry reads a written file back, through ZEMOXmlParser, into a map from column name to text
 * for the first entry of one table. The tests cover byte-exact and repeatable output, selection of
 * rows by the key argument, NULL columns, a failed query, an unwritable path and the limits of
 * ExportTableData.
 */
#include "data/DataFixture.h"
#include "data/LabResult.h"
#include "exchange/LabAnalysisXml.h"
#include "exchange/TableDataXml.h"
#include "support/AnalysisBuilder.h"
#include "xml/XmlParserElement.h"

#include <QFile>

#include <map>

namespace orvo::test {
namespace {

class LabAnalysisXmlTest : public DataFixture {
protected:
    // These values show up in the header: LabID as "7" in the fifth child and LabUsername in the
    // fourteenth.
    LabAnalysisXmlTest()
    {
        settings.CompanyName = QStringLiteral("Lab & Co");
        settings.LabID = 7;
        settings.LabUsername = QStringLiteral("receipts@lab.example");
    }

    // A failed ASSERT here only returns from this helper, but it still marks the test as failed.
    void store(const TLabData& data)
    {
        LabResult analysis(data, &context);
        ASSERT_TRUE(analysis.SaveLab());
    }

    // All the header arguments are fixed, and only the key comes from the data, so the rows that
    // are written are the ones stored under data.LabSampleID.
    bool write(const QString& path, const TLabData& data)
    {
        return WriteLabAnalysisXML(*db, settings, path, QStringLiteral("P-1"), data.LabSampleID,
                                   QStringLiteral("REF <1>"), QStringLiteral("Client A"), QStringLiteral("1"),
                                   QStringLiteral("errors@client.example"), QStringLiteral("2"),
                                   QStringLiteral("+15551234"), data);
    }

    // The text of each column of the first entry of a table in a written file.
    std::map<QByteArray, QByteArray> firstEntry(const QString& path, const QByteArray& table)
    {
        ZEMOXmlParser document;
        EXPECT_TRUE(document.LoadFromFile(path));
        std::map<QByteArray, QByteArray> columns;
        // The helper assumes that the first attribute of each table element is its name and the
        // first attribute of each column its name. If a table appears twice, the later one's first
        // entry overwrites matching columns in the map.
        const auto* root = document.GetElement(0);
        const auto* tables = root->GetElement(unsigned(root->FindElement("tables")));
        for (int t = 0; t < tables->GetElementCount(); ++t) {
            const auto* element = tables->GetElement(unsigned(t));
            if (element->GetAttribute(0)->GetValue() != table)
                continue;
            const auto* entry = element->GetElement(0);
            for (int c = 0; c < entry->GetElementCount(); ++c)
                columns[entry->GetElement(unsigned(c))->GetAttribute(0)->GetValue()] =
                    entry->GetElement(unsigned(c))->GetValue();
        }
        return columns;
    }

    SSettings settings;
};

// One result with one descriptor, tracking, awkward text and a tiny number.
TLabData SmallAnalysis()
{
    // The ampersand and angle brackets need escaping, "café" is not ASCII, and 0.00001, 1/3 and
    // -1.25 test how numbers are written. The output has to match small-analysis.xml byte for
    // byte.
    TLabData d = AnalysisBuilder(QStringLiteral("7_12"), QStringLiteral("REF <1>"), 4)
                     .Sample(QStringLiteral("P-1"), QString(), QStringLiteral("Eau trouble, café"))
                     .Analysed(QStringLiteral("Lead & Zinc"), 46000.5)
                     .Container(250)
                     .Arrival(-1.25);
    d.Sequence = QStringLiteral("1");
    SParameterResult lead = ParameterResult(QStringLiteral("Lead"), 10, 0.00001, QStringLiteral("mg/L"));
    lead.Limit = 0.015;
    lead.EQL = 1.0 / 3;
    lead.Descriptors.push_back({QStringLiteral("Q"), QStringLiteral("qualified"), 5});
    d.Results.push_back(lead);
    d.Tracking.DateReceivedByLab = 45992.25;
    d.Tracking.Disposed = true;
    d.AccessRights.Restricted = true;
    d.AccessRights.RestrictionType = QStringLiteral("Level");
    d.AccessRights.RestrictionLevel = QStringLiteral("Power User");
    return d;
}

// Writing twice must give the same bytes as the fixture file both times, so no part of the output
// may change from one run to the next.
TEST_F(LabAnalysisXmlTest, SmallAnalysisIsWrittenExactlyAndAgainTheSame)
{
    const TLabData data = SmallAnalysis();
    store(data);
    const QString first = folder.file(QStringLiteral("first.xml"));
    const QString second = folder.file(QStringLiteral("second.xml"));
    ASSERT_TRUE(write(first, data));
    ASSERT_TRUE(write(second, data));
    const QByteArray expected = ReadFileBytes(FixturePath(QStringLiteral("exchange/small-analysis.xml")));
    EXPECT_EQ(ReadFileBytes(first), expected);
    EXPECT_EQ(ReadFileBytes(second), expected);
}

TEST_F(LabAnalysisXmlTest, KeyArgumentSelectsTheRowsNotTheRecord)
{
    TLabData stored = SmallAnalysis();
    store(stored);
    TLabData other = stored;
    other.LabSampleID = QStringLiteral("7_99");  // the record's own key is not used
    const QString path = folder.file(QStringLiteral("a.xml"));
    // The header arguments are left empty. The LX_Lab row is found under the key argument 7_12,
    // not under the record's 7_99.
    ASSERT_TRUE(WriteLabAnalysisXML(*db, settings, path, {}, QStringLiteral("7_12"), {}, {}, {}, {}, {}, {}, other));
    EXPECT_EQ(firstEntry(path, "LX_Lab")["LabSampleID"], "7_12");
}

// For an analysis that was never stored, the root still has its 15 children, but the last one,
// tables, has no children at all.
TEST_F(LabAnalysisXmlTest, UnstoredAnalysisGivesHeaderAndEmptyTables)
{
    const QString path = folder.file(QStringLiteral("new.xml"));
    ASSERT_TRUE(write(path, SmallAnalysis()));
    ZEMOXmlParser document;
    ASSERT_TRUE(document.LoadFromFile(path));
    const auto* root = document.GetElement(0);
    ASSERT_EQ(root->GetElementCount(), 15);
    EXPECT_EQ(root->GetElement(14)->GetName(), "tables");
    EXPECT_EQ(root->GetElement(14)->GetElementCount(), 0);
    EXPECT_EQ(root->GetElement(4)->GetValue(), "7");  // LabID
    EXPECT_EQ(root->GetElement(13)->GetValue(), "receipts@lab.example");
}

// The raw inserts leave every other column NULL. The written LX_Lab entry still lists all 20
// columns, with NULL numbers written as "0" and NULL text as empty.
TEST_F(LabAnalysisXmlTest, NullColumnsAndEmptyTables)
{
    db->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\") VALUES ('7_1');"));
    db->exec(QStringLiteral("INSERT INTO \"LX_LabTracking\" (\"LabSampleID\", \"Disposed\") VALUES ('7_1', 1);"));
    TLabData data;
    data.LabSampleID = QStringLiteral("7_1");
    const QString path = folder.file(QStringLiteral("nulls.xml"));
    ASSERT_TRUE(write(path, data));

    auto lab = firstEntry(path, "LX_Lab");
    EXPECT_EQ(lab.size(), 20u);
    EXPECT_EQ(lab["ClientID"], "0");
    EXPECT_EQ(lab["ProjectID"], "");
    EXPECT_EQ(lab["DateAnalysed"], "0");
    auto tracking = firstEntry(path, "LX_LabTracking");
    EXPECT_EQ(tracking["Disposed"], "1");
    EXPECT_EQ(tracking["DateCollected"], "0");
    // With no result rows stored under the key, there is no entry to read, so the map stays empty.
    EXPECT_TRUE(firstEntry(path, "LX_LabResults").empty());
}

TEST_F(LabAnalysisXmlTest, RefusedQueryWritesNoFileAndKeepsAnEarlierOne)
{
    const TLabData data = SmallAnalysis();
    store(data);
    const QString path = folder.file(QStringLiteral("out.xml"));
    ASSERT_TRUE(write(path, data));
    const QByteArray before = ReadFileBytes(path);
    // Dropping a table makes its query fail. The write then returns false, leaves the earlier file
    // byte for byte as it was, and creates no new file.
    db->exec(QStringLiteral("DROP TABLE \"LX_LabResults\";"));
    EXPECT_FALSE(write(path, data));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(write(folder.file(QStringLiteral("other.xml")), data));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("other.xml"))));
}

TEST_F(LabAnalysisXmlTest, UnwritableFileGivesFalse)
{
    // Missing parent folders are not created, so the write fails.
    EXPECT_FALSE(write(folder.file(QStringLiteral("missing/folder/out.xml")), SmallAnalysis()));
}

// A lookup table and a name holding a quote are refused. An SQL-looking key is accepted but
// matches no row. None of the three calls adds an element.
TEST_F(LabAnalysisXmlTest, ExportTableDataQueriesOnlyLabAnalysisTables)
{
    ZEMOXmlParser document;
    auto* tables = document.AddElement("tables");
    EXPECT_FALSE(ExportTableData(*db, "LKP_Parameters", tables, QStringLiteral("7_1")));
    EXPECT_FALSE(ExportTableData(*db, "LX_Lab\" --", tables, QStringLiteral("7_1")));
    EXPECT_TRUE(ExportTableData(*db, "LX_Lab", tables, QStringLiteral("' OR 1=1 --")));
    EXPECT_EQ(tables->GetElementCount(), 0);
}

}  // namespace
}  // namespace orvo::test
