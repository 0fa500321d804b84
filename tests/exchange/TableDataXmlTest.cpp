/*
 * Tests ImportXMLData and ImportXMLDataWithMessage, which read table-data XML into the database
 * for three kinds: a lab analysis, a regulation and the predefined lists. Small helpers build the
 * XML as text, the fixture writes each document to a newly numbered file, dump and scalar read
 * back what was stored, and expectMessage checks the single prompt the message variant shows.
 * PreparedInserts hooks the SQLite authorizer to count how many INSERT statements are prepared for
 * each table. The tests cover a round trip between two databases, which tables each kind writes,
 * refusal of keys that are already stored, all-or-nothing storing on any fault, a full disk, the
 * file-size limit, the document shapes and column matching that are accepted, reuse of prepared
 * statements, decimal commas, replacement of the lists, and the fixed text of the importer's
 * exception.
 */
#include "data/DataFixture.h"
#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/ZemoMessage.h"
#include "exchange/LabAnalysisXml.h"
#include "exchange/TableDataXml.h"
#include "exchange/ZEMOException.h"
#include "xml/XmlParserElement.h"

#include <QDir>

#include <sqlcipher/sqlite3.h>

#include <map>
#include <set>
#include <string>

namespace orvo::test {
namespace {

// English accepts only "." as the decimal mark, while German accepts "," as well, which the
// decimal test relies on.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// The name is inserted without escaping, so tests can pass odd or malformed table names on
// purpose.
QByteArray table(const QByteArray& name, const QByteArray& entries)
{
    return "<table name=\"" + name + "\">" + entries + "</table>";
}

// Names and values go in raw, and an empty list gives "<entry></entry>".
QByteArray entry(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    QByteArray xml = "<entry>";
    for (const auto& [name, value] : columns)
        xml += QByteArray("<column name=\"") + name + "\">" + value + "</column>";
    return xml + "</entry>";
}

// The header's LabSampleID is "x" in every file, yet imports store the keys that the rows carry.
QByteArray labFile(const QByteArray& tables)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LabResult><LabSampleID>x</LabSampleID><tables>" + tables
           + "</tables></LabResult>\r\n";
}

// This is a minimal LX_Lab row: only its key and a project ID of "P".
QByteArray labRow(const char* key)
{
    return table("LX_Lab", entry({{"LabSampleID", key}, {"ProjectID", "P"}}));
}

// The INSERT statements the engine prepares, by table: its authorizer is
// asked about each one once, while it is prepared.
class PreparedInserts {
public:
    // The constructor registers count with this object as its user data, and the destructor
    // removes it again. Copying is deleted because the connection holds this object's address.
    explicit PreparedInserts(Database& db)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db.handle(), &PreparedInserts::count, this);
    }
    ~PreparedInserts() { sqlite3_set_authorizer(m_db.handle(), nullptr, nullptr); }
    PreparedInserts(const PreparedInserts&) = delete;
    PreparedInserts& operator=(const PreparedInserts&) = delete;

    const std::map<std::string, int>& byTable() const { return m_counts; }

private:
    // Only insert actions that name a table are counted. Returning SQLITE_OK lets every statement
    // be prepared as usual.
    static int count(void* self, int action, const char* table, const char*, const char*, const char*)
    {
        if (action == SQLITE_INSERT && table)
            ++static_cast<PreparedInserts*>(self)->m_counts[table];
        return SQLITE_OK;
    }

    Database& m_db;
    std::map<std::string, int> m_counts;
};

class TableDataXmlTest : public DataFixture {
protected:
    QString file(const QByteArray& xml)
    {
        // Each call writes a new numbered file, in1.xml, in2.xml and so on, so earlier inputs are
        // never overwritten.
        const QString path = folder.file(QStringLiteral("in%1.xml").arg(++m_files));
        WriteFileBytes(path, xml);
        return path;
    }

    bool import(const QByteArray& xml, ImportKind kind = ImportKind::LabAnalysis, const QLocale& locale = English)
    {
        return ImportXMLData(*db, file(xml), kind, locale);
    }

    // Every row of a table, each as its column texts joined by "|".
    static QStringList dump(Database& database, const char* name)
    {
        QStringList rows;
        // Rows come back in rowid order, which is insertion order, so file order can be checked.
        // NULL is shown as the text "NULL" so it can be told apart from an empty string.
        Statement st = database.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quoted(name)));
        while (st.step()) {
            QStringList columns;
            for (int c = 0; c < st.columnCount(); ++c)
                columns << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList dump(const char* name) { return dump(*db, name); }

    QString scalar(const QString& sql)
    {
        Statement st = db->prepare(sql);
        // The result is the first column of the first row, "NULL" for a NULL value, and an empty
        // string when there is no row.
        return st.step() ? (st.isNull(0) ? QStringLiteral("NULL") : st.text(0)) : QString();
    }

    void expectMessage(const QString& text, const QString& caption)
    {
        // Each import through the message variant must show exactly one prompt, which the loops
        // clear between cases.
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, text);
        EXPECT_EQ(prompts.requests()[0].caption, caption);
    }

private:
    int m_files = 0;
};

TEST_F(TableDataXmlTest, AnalysisTravelsThroughAFileIntoAnotherDatabase)
{
    const TLabData original = SampleAnalysis(QStringLiteral("7_12"));
    LabResult stored(original, &context);
    ASSERT_TRUE(stored.SaveLab());
    SSettings settings;
    const QString path = folder.file(QStringLiteral("7_12.xml"));
    ASSERT_TRUE(WriteLabAnalysisXML(*db, settings, path, original.ProjectID, original.LabSampleID,
                                    original.LabReferenceID, {}, {}, {}, {}, {}, original));

    // The second database is created empty from the schema, and the file is its only source of
    // rows.
    auto other = Database::create(folder.file(QStringLiteral("other.db")), QString(), SchemaStatements());
    ASSERT_TRUE(ImportXMLData(*other, path, ImportKind::LabAnalysis));
    // The four analysis tables arrive unchanged, but the access-rights tables stay empty, so the
    // expected analysis has its AccessRights cleared.
    for (const char* name : {Tables::Lab, Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking})
        EXPECT_EQ(dump(*other, name), dump(name)) << name;
    EXPECT_TRUE(dump(*other, Tables::LabAccessRights).isEmpty());
    EXPECT_TRUE(dump(*other, Tables::LabAccessPersonnel).isEmpty());

    DataContext otherContext{other.get(), 7};
    LabResultList catalogue(&otherContext);
    ASSERT_TRUE(catalogue.LoadAll());
    LabResult* imported = catalogue.Find(QStringLiteral("7_12"));
    ASSERT_NE(imported, nullptr);
    ASSERT_TRUE(imported->LoadDetails());
    TLabData expected = original;
    expected.AccessRights = {};
    EXPECT_EQ(imported->GetLabData(), expected);

    // The same file again: the key is stored now, so nothing more is.
    EXPECT_FALSE(ImportXMLData(*other, path, ImportKind::LabAnalysis));
    // The result rows are still the two of the first import, so the refused second import added
    // none.
    EXPECT_EQ(dump(*other, Tables::LabResults).size(), 2);
}

TEST_F(TableDataXmlTest, OnlyTheKindsOwnTablesAreWritten)
{
    // The access-rights table, a lookup table, an unknown table and a name with SQL appended are
    // all passed over. The import still succeeds on the LX_Lab row alone.
    const QByteArray xml = labFile(labRow("7_1")
                                   + table("LX_LabAccessRights", entry({{"LabSampleID", "7_1"}, {"Restricted", "1"}}))
                                   + table("LKP_Parameters", entry({{"ParameterID", "1"}, {"Parameter", "Lead"}}))
                                   + table("NoSuchTable", entry({{"A", "1"}}))
                                   + table("LX_LabResults; DROP TABLE LX_Lab", entry({{"LabSampleID", "7_1"}})));
    ASSERT_TRUE(import(xml));
    EXPECT_EQ(rows(Tables::Lab), 1);
    EXPECT_EQ(rows(Tables::LabAccessRights), 0);
    EXPECT_EQ(rows(Tables::Parameters), 0);
    // The only result entry sat under the mangled table name, so no result row is stored.
    EXPECT_EQ(rows(Tables::LabResults), 0);

    // A regulation file fills its three tables and nothing else.
    const QByteArray regulation = "<rules><tables>" + labRow("7_2")
                                  + table("LKP_Regulations", entry({{"RegID", "1"}, {"Organization", "EPA"}}))
                                  + table("LKP_RegLimits", entry({{"RegID", "1"}, {"LimitID", "2"}}))
                                  + table("LKP_ParameterCriteriaLimits",
                                          entry({{"IDX", "1"}, {"RegID", "1"}, {"CriteriaLimit", "0.015"}}))
                                  + table("LKP_Parameters", entry({{"ParameterID", "1"}})) + "</tables></rules>";
    // Under the regulation kind, the LX_Lab row and the parameter row are passed over. The LX_Lab
    // count of 1 is left from the earlier import.
    ASSERT_TRUE(import(regulation, ImportKind::Regulation));
    EXPECT_EQ(rows(Tables::Regulations), 1);
    EXPECT_EQ(rows(Tables::RegLimits), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"CriteriaLimit\" FROM \"LKP_ParameterCriteriaLimits\"")),
              QStringLiteral("0.015"));
    EXPECT_EQ(rows(Tables::Lab), 1);
    EXPECT_EQ(rows(Tables::Parameters), 0);
}

// A stored key refuses the whole file; the message names the analysis that
// is stored already, as the file names it.
TEST_F(TableDataXmlTest, StoredKeyRefusesTheWholeFile)
{
    // This stored row is the one that each case below runs into.
    db->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"ProjectID\") VALUES ('7_12', 'old');"));
    const QString stored = QStringLiteral("Can not Import Lab Analysis");
    const struct {
        QByteArray xml;
        QString text;
        QString caption;
    } cases[] = {
        {labFile(table("LX_Lab", entry({{"LabSampleID", "7_12"}, {"LabReferenceID", "LR-9"}}))),
         QStringLiteral("The lab analysis LR-9 (Lab Sample ID 7_12) is already stored; nothing was imported."), stored},
        {labFile(labRow("7_13") + labRow("7_12")),
         QStringLiteral("The lab analysis with Lab Sample ID 7_12 is already stored; nothing was imported."), stored},
        {labFile(table("LX_LabResults", entry({{"LabSampleID", "7_12"}, {"Parameter", "Lead"}}))),
         QStringLiteral("File does not contain a valid Lab Analysis."), QStringLiteral("Invalid File")},
    };
    for (const auto& c : cases) {
        prompts.clear();
        EXPECT_FALSE(ImportXMLDataWithMessage(*db, file(c.xml), ImportKind::LabAnalysis)) << c.xml.constData();
        expectMessage(c.text, c.caption);
        // Only the row stored before the loop remains in LX_Lab.
        EXPECT_EQ(dump(Tables::Lab).size(), 1);
        EXPECT_EQ(rows(Tables::LabResults), 0);
    }
}

TEST_F(TableDataXmlTest, AnyFaultStoresNothingAndSaysSo)
{
    // Every case adds one fault to this good part, so each failure has to come from the fault
    // alone. All of them give the same message and store nothing.
    const QByteArray good = labRow("7_20") + table("LX_LabResults", entry({{"LabSampleID", "7_20"}}));
    const struct {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"unknown column", labFile(good + table("LX_LabTracking", entry({{"LabSampleID", "7_20"}, {"Nope", "1"}})))},
        {"word in a double column",
         labFile(good + table("LX_LabResults", entry({{"LabSampleID", "7_20"}, {"Concentration", "high"}})))},
        {"empty integer", labFile(good + table("LX_LabResults", entry({{"LabSampleID", "7_20"}, {"ResultID", ""}})))},
        {"integer too large",
         labFile(good + table("LX_LabResults", entry({{"LabSampleID", "7_20"}, {"ResultID", "4294967296"}})))},
        {"table without a name", labFile(good + "<table>" + entry({{"LabSampleID", "7_20"}}) + "</table>")},
        {"key twice in the file", labFile(good + labRow("7_20"))},
        {"row without a key", labFile(good + table("LX_LabDescriptors", entry({{"Descriptor", "Q"}})))},
        // Rows of an analysis the file does not bring would join whatever the
        // database holds under that key.
        {"rows of another key", labFile(good + table("LX_LabResults", entry({{"LabSampleID", "7_21"}})))},
        {"rows without their LX_Lab row", labFile(table("LX_LabResults", entry({{"LabSampleID", "7_20"}})))},
        {"entry without columns", labFile(good + table("LX_LabResults", "<entry/>"))},
        {"name attribute in another case", labFile(good
                                                   + table("LX_LabResults",
                                                           "<entry><column name=\"LabSampleID\">7_20</column>"
                                                           "<column Name=\"Parameter\">Lead</column></entry>"))},
        {"broken XML", labFile(good).left(90)},
        {"unclosed element", labFile(good).replace("</LabResult>", "")},
        {"wrong root case", labFile(good).replace("LabResult>", "labresult>")},
        {"root without table data", "<LabResult><LabSampleID>7_20</LabSampleID></LabResult>"},
        {"tables under another case", labFile(good).replace("tables>", "Tables>")},
        {"second root without table data", labFile(good) + "<other/>"},
        {"no rows", labFile("")},
        {"only tables of other kinds", labFile(table("LX_LabAccessRights", entry({{"LabSampleID", "7_20"}})))},
    };
    for (const auto& c : cases) {
        prompts.clear();
        EXPECT_FALSE(ImportXMLDataWithMessage(*db, file(c.xml), ImportKind::LabAnalysis)) << c.what;
        expectMessage(QStringLiteral("File does not contain a valid Lab Analysis."), QStringLiteral("Invalid File"));
        EXPECT_EQ(rows(Tables::Lab), 0) << c.what;
        EXPECT_EQ(rows(Tables::LabResults), 0) << c.what;
    }
    // A missing file returns false as well.
    EXPECT_FALSE(ImportXMLData(*db, folder.file(QStringLiteral("missing.xml")), ImportKind::Regulation));
    // The good part alone is stored, so each case failed for its own fault.
    EXPECT_TRUE(import(labFile(good)));
    EXPECT_EQ(rows(Tables::LabResults), 1);
}

// A good file that the database cannot store, the disk being full, shows
// the database's own error, as a list save does, and stores nothing.
TEST_F(TableDataXmlTest, AFullDiskShowsTheStoresOwnError)
{
    // 400 rows with a 200-byte parameter each need far more pages than the file has, which makes
    // the import fail.
    const QByteArray parameter(200, 'x');
    QByteArray results;
    for (int i = 0; i < 400; ++i)
        results += entry({{"LabSampleID", "7_30"}, {"Parameter", parameter.constData()}});
    const QString path = file(labFile(labRow("7_30") + table("LX_LabResults", results)));
    // No page more than the file has now: the import's rows do not fit.
    db->exec(QStringLiteral("PRAGMA max_page_count = ") + scalar(QStringLiteral("PRAGMA page_count")) + u';');
    EXPECT_FALSE(ImportXMLDataWithMessage(*db, path, ImportKind::LabAnalysis));
    // The message is the general method-error text, carrying the method name and SQLite's own
    // wording.
    expectMessage(MethodErrorText(QStringLiteral("ImportXMLData()"), QStringLiteral("database or disk is full")),
                  QString::fromLatin1(kMethodErrorCaption));
    EXPECT_EQ(rows(Tables::Lab), 0);
    EXPECT_EQ(rows(Tables::LabResults), 0);

    // With the cap lifted, the same file imports all 400 rows, so the failed attempt left nothing
    // behind under the key.
    db->exec(QStringLiteral("PRAGMA max_page_count = 1000000;"));
    prompts.clear();
    EXPECT_TRUE(ImportXMLDataWithMessage(*db, path, ImportKind::LabAnalysis));
    EXPECT_EQ(rows(Tables::LabResults), 400);
}

// The import's memory grows with the file: a good file one byte past the
// size limit is refused before it is read, and the same file cut to the limit
// is read whole (its padding is blanks after the root, which cost no memory).
TEST_F(TableDataXmlTest, AFileLargerThanTheLimitIsRefusedUnread)
{
    const QByteArray xml = labFile(labRow("7_40") + table("LX_LabResults", entry({{"LabSampleID", "7_40"}})));
    const QString path = folder.file(QStringLiteral("large.xml"));
    {
        QFile large(path);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(xml);
        const QByteArray blanks(1024 * 1024, ' ');
        // The loop pads with blanks in 1 MiB blocks until the file is one byte past the limit. The
        // last block is cut short to land exactly there.
        for (qint64 left = kMaxXmlImportBytes + 1 - xml.size(); left > 0; left -= blanks.size())
            large.write(blanks.constData(), std::min<qint64>(left, blanks.size()));
        ASSERT_EQ(large.size(), kMaxXmlImportBytes + 1);
    }
    EXPECT_FALSE(ImportXMLDataWithMessage(*db, path, ImportKind::LabAnalysis));
    // The path is shown with native separators, and the limit is given in the text as 32 MB.
    expectMessage(QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read: it is larger than 32 MB."),
                  QStringLiteral("Invalid File"));
    EXPECT_EQ(rows(Tables::Lab), 0);
    EXPECT_EQ(rows(Tables::LabResults), 0);

    // Truncating by one byte removes only a trailing blank, so the document inside is unchanged.
    ASSERT_TRUE(QFile::resize(path, kMaxXmlImportBytes));
    prompts.clear();
    EXPECT_TRUE(ImportXMLDataWithMessage(*db, path, ImportKind::LabAnalysis));
    EXPECT_EQ(rows(Tables::LabResults), 1);
}

TEST_F(TableDataXmlTest, ReadsDocumentShapesItAccepts)
{
    // A bare tables root, table elements in any letter case, other elements
    // passed over, and a second root with its own table data.
    const QByteArray xml = "<TABLES>" + table("LKP_Regulations", entry({{"RegID", "1"}}))
                           + "<Table name=\"LKP_Regulations\">" + entry({{"RegID", "2"}}) + "</Table>"
                           + "<TABLE name=\"LKP_Regulations\">" + entry({{"RegID", "3"}})
                           + "<row><column name=\"RegID\">9</column></row></TABLE>" + "<tbl name=\"LKP_Regulations\">"
                           + entry({{"RegID", "8"}}) + "</tbl>" + "</TABLES><more><tables>"
                           + table("LKP_RegLimits", entry({{"RegID", "3"}})) + "</tables></more>";
    // Only RegIDs 1, 2 and 3 are stored. The row element inside TABLE and the tbl element are
    // passed over, which is why 9 and 8 are missing. The second root adds one row to RegLimits.
    ASSERT_TRUE(import(xml, ImportKind::Regulation));
    EXPECT_EQ(dump(Tables::Regulations), (QStringList{QStringLiteral("1|NULL|NULL|NULL|NULL|NULL|NULL"),
                                                      QStringLiteral("2|NULL|NULL|NULL|NULL|NULL|NULL"),
                                                      QStringLiteral("3|NULL|NULL|NULL|NULL|NULL|NULL")}));
    EXPECT_EQ(rows(Tables::RegLimits), 1);
}

TEST_F(TableDataXmlTest, ValuesLandInTheirColumnsByName)
{
    // The lower-case "units" still fills its column, so column names match regardless of case. The
    // value element's Detectable 1 lands where the second row's column gives 0, and the unnamed
    // column is dropped.
    const QByteArray xml = labFile(
        labRow("7_3")
        + table("LX_LabResults",
                "<entry><value name=\"Detectable\">1</value><column name=\"units\">mg/L</column>"
                "<column>no name, passed over</column><column name=\"LabSampleID\">7_3</column>"
                "<column name=\"Parameter\">Caf\xc3\xa9</column><column name=\"Concentration\"> 2.5 </column></entry>"
                "<entry><column name=\"LabSampleID\">7_3</column><column name=\"Detectable\">0</column>"
                "<column name=\"Parameter\">Caf\xe9</column></entry>"));
    ASSERT_TRUE(import(xml));
    EXPECT_EQ(dump(Tables::LabResults),
              (QStringList{QStringLiteral("NULL|NULL|7_3|NULL|NULL|Café|2.5|NULL|mg/L|1|NULL|NULL|NULL|NULL"),
                           QStringLiteral("NULL|NULL|7_3|NULL|NULL|Café|NULL|NULL|NULL|0|NULL|NULL|NULL|NULL")}));
}

// A file holds many rows of few shapes: each table's INSERT is prepared once
// for each set of columns in their order, not once for each row, and the
// rows still land in the order of the file.
TEST_F(TableDataXmlTest, EachTablesInsertIsPreparedOncePerShapeOfRow)
{
    // 300 rows per table make any per-row preparation show up clearly in the counts.
    constexpr int kRows = 300;
    QByteArray results;
    QByteArray descriptors;
    QByteArray limits;
    QByteArray parameters;
    for (int i = 1; i <= kRows; ++i) {
        const QByteArray n = QByteArray::number(i);
        results += entry({{"LabSampleID", "7_9"}, {"ResultID", n}, {"Concentration", "0.5"}});
        descriptors += entry({{"LabSampleID", "7_9"}, {"ResultID", n}, {"Descriptor", "Qualifier"}});
        limits += entry({{"RegID", "12"}, {"IDX", n}, {"CriteriaLimit", "0.015"}});
        // Two orders of the same columns, one after the other.
        parameters += i % 2 ? entry({{"ParameterID", n}, {"Parameter", "Lead"}})
                            : entry({{"Parameter", "Zinc"}, {"ParameterID", n}});
    }
    const struct {
        const char* what;
        ImportKind kind;
        QByteArray xml;
        std::map<std::string, int> prepared;
        const char* bulkTable;
    } cases[] = {
        {"lab analysis",
         ImportKind::LabAnalysis,
         labFile(labRow("7_9") + table("LX_LabResults", results) + table("LX_LabDescriptors", descriptors)),
         {{"LX_Lab", 1}, {"LX_LabResults", 1}, {"LX_LabDescriptors", 1}},
         Tables::LabResults},
        {"regulation",
         ImportKind::Regulation,
         "<r><tables>" + table("LKP_Regulations", entry({{"RegID", "12"}}))
             + table("LKP_ParameterCriteriaLimits", limits) + "</tables></r>",
         {{"LKP_Regulations", 1}, {"LKP_ParameterCriteriaLimits", 1}},
         Tables::ParameterCriteriaLimits},
        {"predefined lists",
         ImportKind::PredefinedLists,
         "<orvo_lists><tables>" + table("LKP_Parameters", parameters) + "</tables></orvo_lists>",
         {{"LKP_Parameters", 2}},
         Tables::Parameters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(c.xml);
        std::map<std::string, int> prepared;
        {
            // Limiting the counter to this block removes the authorizer before the next case, so
            // its counts start again from zero.
            const PreparedInserts counted(*db);
            ASSERT_TRUE(ImportXMLData(*db, path, c.kind, English));
            prepared = counted.byTable();
        }
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(rows(c.bulkTable), kRows);
    }
    const QStringList stored = dump(Tables::Parameters);
    ASSERT_EQ(stored.size(), kRows);
    // Even though the two shapes alternate, every stored row starts with its own ParameterID in
    // file order.
    for (int i = 1; i <= kRows; ++i)
        EXPECT_TRUE(stored[i - 1].startsWith(QStringLiteral("%1|").arg(i))) << stored[i - 1].toStdString();

    // A file of ever new shapes (here 128 of them, twice over) is stored
    // whole and in order all the same.
    const char* optional[] = {"CASRegistryNumber", "Parameter", "AliasName", "AliasCode", "Group",
                              "GroupIndex",        "Dissolved"};
    // Each of the seven bits of i adds one optional column, giving 128 column sets. The counter
    // runs to 256, so each set appears twice.
    QByteArray many;
    for (int i = 0; i < 256; ++i) {
        many += "<entry><column name=\"ParameterID\">" + QByteArray::number(i) + "</column>";
        for (int bit = 0; bit < 7; ++bit) {
            if (i & (1 << bit))
                many += QByteArray("<column name=\"") + optional[bit] + "\">" + QByteArray::number(bit) + "</column>";
        }
        many += "</entry>";
    }
    ASSERT_TRUE(import("<orvo_lists><tables>" + table("LKP_Parameters", many) + "</tables></orvo_lists>",
                       ImportKind::PredefinedLists));
    const QStringList manyRows = dump(Tables::Parameters);
    ASSERT_EQ(manyRows.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(manyRows[i].startsWith(QStringLiteral("%1|").arg(i))) << manyRows[i].toStdString();
}

TEST_F(TableDataXmlTest, DecimalPointAndLocaleDecimalComma)
{
    const QByteArray comma = labFile(
        labRow("7_4") + table("LX_LabResults", entry({{"LabSampleID", "7_4"}, {"Concentration", "0,25"}})));
    // Under English, "0,25" is a word in a number column, so the whole file is refused and even
    // the LX_Lab row is not stored.
    EXPECT_FALSE(import(comma, ImportKind::LabAnalysis, English));
    EXPECT_EQ(rows(Tables::Lab), 0);
    ASSERT_TRUE(import(comma, ImportKind::LabAnalysis, German));
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Concentration\" FROM \"LX_LabResults\"")).toDouble(), 0.25);
}

TEST_F(TableDataXmlTest, PredefinedListsReplaceTheirTablesOnlyWhenTheFileIsGood)
{
    // These rows show what the lists import replaces, namely Parameters and ShippingMethods, and
    // what it leaves alone, namely Clients and Regulations.
    db->exec(QStringLiteral("INSERT INTO \"LKP_Parameters\" (\"ParameterID\", \"Parameter\") VALUES (1, 'Old');"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_ShippingMethods\" (\"MethodID\", \"Method\") VALUES (1, 'Post');"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_Clients\" (\"CompanyID\", \"CompanyName\") VALUES (1, 'Kept');"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_Regulations\" (\"RegID\") VALUES (5);"));
    const QByteArray lists = table("LKP_Parameters", entry({{"ParameterID", "2"}, {"Parameter", "New"}}))
                             + table("LKP_Clients", entry({{"CompanyID", "9"}, {"CompanyName", "From file"}}));

    // The cases are a bad Volume value, a file with only LKP_Clients, a root not named orvo_lists,
    // entries without any named column, and name attributes written in another case. Each one is
    // refused.
    const QByteArray bad[] = {
        "<orvo_lists><tables>" + lists + table("LKP_Containers", entry({{"Volume", "lots"}}))
            + "</tables></orvo_lists>",
        "<orvo_lists><tables>" + table("LKP_Clients", entry({{"CompanyID", "9"}})) + "</tables></orvo_lists>",
        "<lists><tables>" + lists + "</tables></lists>",
        // Entries that would be stored as rows of nothing, emptying the lists.
        "<orvo_lists><tables>" + table("LKP_Parameters", "<entry/>") + "</tables></orvo_lists>",
        "<orvo_lists><tables>" + table("LKP_Parameters", "<entry><column>Lead</column></entry>")
            + "</tables></orvo_lists>",
        "<orvo_lists><tables>"
            + table("LKP_Parameters",
                    "<entry><column Name=\"ParameterID\">3</column>"
                    "<column Name=\"Parameter\">Lead</column></entry>")
            + "</tables></orvo_lists>",
        "<orvo_lists><tables>"
            + table("LKP_Parameters",
                    "<entry><column name=\"ParameterID\">3</column>"
                    "<column NAME=\"Parameter\">Lead</column></entry>")
            + "</tables></orvo_lists>",
    };
    for (const QByteArray& xml : bad) {
        prompts.clear();
        EXPECT_FALSE(ImportXMLDataWithMessage(*db, file(xml), ImportKind::PredefinedLists)) << xml.constData();
        expectMessage(QStringLiteral("File does not contain valid ORVO List Data."), QStringLiteral("Invalid File"));
        // After each refusal the old parameter and shipping rows are still there, so the tables
        // are only emptied for a good file.
        EXPECT_EQ(dump(Tables::Parameters), QStringList{QStringLiteral("1|NULL|Old|NULL|NULL|NULL|NULL|NULL")});
        EXPECT_EQ(rows(Tables::ShippingMethods), 1);
    }

    prompts.clear();
    const QByteArray good = "<orvo_lists><tables>" + lists + "</tables></orvo_lists>";
    EXPECT_TRUE(ImportXMLDataWithMessage(*db, file(good), ImportKind::PredefinedLists));
    expectMessage(QStringLiteral("ORVO List Data has been imported."), QStringLiteral("Success"));
    // The good file replaces Parameters and empties ShippingMethods, which it does not mention. It
    // leaves Clients with only "Kept", even though it carries a client row.
    EXPECT_EQ(dump(Tables::Parameters), QStringList{QStringLiteral("2|NULL|New|NULL|NULL|NULL|NULL|NULL")});
    EXPECT_EQ(rows(Tables::ShippingMethods), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(\"CompanyName\") FROM \"LKP_Clients\"")),
              QStringLiteral("Kept"));
    EXPECT_EQ(rows(Tables::Regulations), 1);
}

TEST_F(TableDataXmlTest, PredefinedListTablesAreTheOnesTheListsEmpty)
{
    // One default row goes into every LKP_ table, so any table that the clearing empties shows
    // zero rows.
    for (const TableDef& def : DatabaseTables()) {
        if (QLatin1String(def.name).startsWith(QLatin1String("LKP_")))
            db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(Quoted(def.name)));
    }
    ORVOLists lists(&context);
    lists.ClearPredefinedListTables();
    std::set<QString> emptied;
    for (const TableDef& def : DatabaseTables()) {
        if (QLatin1String(def.name).startsWith(QLatin1String("LKP_")) && rows(def.name) == 0)
            emptied.insert(QLatin1String(def.name));
    }
    std::set<QString> imported;
    for (const char* name : ImportTableNames(ImportKind::PredefinedLists))
        imported.insert(QLatin1String(name));
    // The set of tables the lists clear must equal the set the import writes for this kind, and
    // there are 12 of them.
    EXPECT_EQ(imported, emptied);
    EXPECT_EQ(imported.size(), 12u);
}

TEST_F(TableDataXmlTest, RegulationMessages)
{
    const QByteArray good = "<r><tables>" + table("LKP_Regulations", entry({{"RegID", "1"}})) + "</tables></r>";
    EXPECT_TRUE(ImportXMLDataWithMessage(*db, file(good), ImportKind::Regulation));
    expectMessage(QStringLiteral("Environmental regulation has been imported."), QStringLiteral("Success"));
    prompts.clear();
    // Replacing 1 with the word "one" makes RegID unreadable, so only the row from the first
    // import remains.
    EXPECT_FALSE(ImportXMLDataWithMessage(*db, file(QByteArray(good).replace("RegID\">1", "RegID\">one")),
                                          ImportKind::Regulation));
    expectMessage(QStringLiteral("File does not contain a valid environmental regulation."),
                  QStringLiteral("Invalid File"));
    EXPECT_EQ(rows(Tables::Regulations), 1);
}

// A regulation comes whole or not at all: its limit sets and criteria limits
// never join a regulation that is stored already.
TEST_F(TableDataXmlTest, ARegulationIsNeverMergedIntoAStoredOne)
{
    // Regulation 1 is stored with one limit set and one criteria limit. A limit set under RegID 6
    // has no regulation row.
    db->exec(QStringLiteral("INSERT INTO \"LKP_Regulations\" (\"RegID\", \"Description\") VALUES (1, 'Stored');"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_RegLimits\" (\"RegID\", \"LimitID\") VALUES (1, 1);"));
    db->exec(
        QStringLiteral("INSERT INTO \"LKP_ParameterCriteriaLimits\" (\"IDX\", \"RegID\", \"LimitID\", "
                       "\"ParameterID\", \"CriteriaLimit\") VALUES (1, 1, 1, 7, 0.01);"));
    db->exec(QStringLiteral("INSERT INTO \"LKP_RegLimits\" (\"RegID\", \"LimitID\") VALUES (6, 1);"));  // orphan
    const QByteArray limits =
        table("LKP_ParameterCriteriaLimits",
              entry({{"IDX", "1"}, {"RegID", "1"}, {"LimitID", "1"}, {"ParameterID", "7"}, {"CriteriaLimit", "99"}}));
    const struct {
        const char* what;
        QByteArray tables;
        QString text;
        QString caption;
    } cases[] = {
        {"stored RegID",
         table("LKP_Regulations", entry({{"RegID", "1"}, {"Organization", "Agency"}, {"Description", "Water rules"}}))
             + limits,
         QStringLiteral("The regulation Water rules (RegID 1) is already stored; nothing was imported."),
         QStringLiteral("Can not Import ORVO Regulation Data")},
        {"stored RegID without a name", table("LKP_Regulations", entry({{"RegID", "1"}})),
         QStringLiteral("The regulation with RegID 1 is already stored; nothing was imported."),
         QStringLiteral("Can not Import ORVO Regulation Data")},
        {"RegID only the stored limit sets use",
         table("LKP_Regulations", entry({{"RegID", "6"}, {"Organization", "Orphans"}})),
         QStringLiteral("The regulation Orphans (RegID 6) is already stored; nothing was imported."),
         QStringLiteral("Can not Import ORVO Regulation Data")},
        {"limits without their regulation", limits,
         QStringLiteral("File does not contain a valid environmental regulation."), QStringLiteral("Invalid File")},
        {"limits of another regulation than the file's", table("LKP_Regulations", entry({{"RegID", "2"}})) + limits,
         QStringLiteral("File does not contain a valid environmental regulation."), QStringLiteral("Invalid File")},
        {"one RegID twice", table("LKP_Regulations", entry({{"RegID", "2"}}) + entry({{"RegID", "2"}})),
         QStringLiteral("File does not contain a valid environmental regulation."), QStringLiteral("Invalid File")},
    };
    // Every case must leave the criteria limits as they were, row for row.
    const QStringList before = dump(Tables::ParameterCriteriaLimits);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        EXPECT_FALSE(
            ImportXMLDataWithMessage(*db, file("<r><tables>" + c.tables + "</tables></r>"), ImportKind::Regulation));
        expectMessage(c.text, c.caption);
        EXPECT_EQ(rows(Tables::Regulations), 1);
        EXPECT_EQ(rows(Tables::RegLimits), 2);
        EXPECT_EQ(dump(Tables::ParameterCriteriaLimits), before);
    }

    // A new RegID with its own limits goes in, and the stored limits keep their values.
    prompts.clear();
    // The limits are moved to RegID 2, which matches the new regulation in the file.
    const QByteArray fresh = QByteArray(limits).replace("RegID\">1", "RegID\">2");
    EXPECT_TRUE(ImportXMLDataWithMessage(*db,
                                         file("<r><tables>" + table("LKP_Regulations", entry({{"RegID", "2"}})) + fresh
                                              + "</tables></r>"),
                                         ImportKind::Regulation));
    EXPECT_EQ(rows(Tables::Regulations), 2);
    // The stored limit of regulation 1 keeps its value of 0.01, even though the file brings a row
    // with the same IDX and LimitID.
    EXPECT_EQ(scalar(
                  QStringLiteral("SELECT \"CriteriaLimit\" FROM \"LKP_ParameterCriteriaLimits\" WHERE \"RegID\" = 1")),
              QStringLiteral("0.01"));
}

TEST_F(TableDataXmlTest, OnlyTheInsertModeExists)
{
    // The constructor takes the message, the line, the function and the file, and what() lists
    // them as the file, then the function, then the line.
    const TZEMOExceptionBase error("Boom", 7, "F", "G");
    EXPECT_STREQ(error.what(), "Boom\nFile: G\nFunction: F\nLine: 7");

    ZEMOXmlParser document;
    auto* element = document.AddElement("entry");
    auto* column = element->AddElement("column");
    column->AddAttribute("name", "LabSampleID");
    column->SetValue("7_1");
    // The entry holds only a key column. InsertMode stores it, while mode 2 throws the fixed text
    // below.
    TableDataImporter importer(*db, ImportKind::LabAnalysis);
    const TableDef& lab = *FindTable(QLatin1String(Tables::Lab));
    EXPECT_TRUE(importer.ImportTableDataEntry(lab, *element, TableDataImporter::InsertMode));
    try {
        importer.ImportTableDataEntry(lab, *element, 2);
        FAIL() << "no exception";
    } catch (const TZEMOExceptionBase& e) {
        EXPECT_STREQ(e.what(),
                     "Conflict resolution set to require primary key, but it could not be 'built'\n"
                     "File: ORVOMainFuncions\nFunction: TMainForm::ImportTableDataEntry\nLine: 243");
    }
}

}  // namespace
}  // namespace orvo::test
