#include "sheets/CsvSource.h"
#include "sheets/Workbook.h"
#include "sheets/XlsCellStream.h"
#include "sheets/XlsSource.h"
#include "sheets/XmlBatches.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Every program this test program starts goes through here, so that a test
// can count how often the .xls reading child ran, and find the last one.
namespace {
std::atomic<int> g_xlsChildRuns{0};
std::atomic<pid_t> g_lastXlsChild{0};
}  // namespace

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                          char* const[], char* const[]);
    static const auto next = reinterpret_cast<Spawn>(::dlsym(RTLD_NEXT, "posix_spawn"));
    const int spawned = next(pid, path, actions, attributes, argv, envp);
    if (QByteArrayView(path).endsWith("/orvo-xls-cells")) {
        ++g_xlsChildRuns;
        if (spawned == 0)
            g_lastXlsChild = *pid;
    }
    return spawned;
}

using namespace orvo;

namespace {

QString Fixture(const char* name)
{
    return test::FixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

void ExpectText(const Sheet& sheet, int column, int row, const QString& text, CellType type = CellType::String)
{
    const auto cell = sheet.cell(column, row);
    ASSERT_TRUE(cell) << column << "," << row;
    EXPECT_EQ(cell->Type, type) << column << "," << row;
    EXPECT_EQ(cell->Text, text) << column << "," << row;
}

void ExpectNumber(const Sheet& sheet, int column, int row, double number, bool date = false,
                  CellType type = CellType::Float)
{
    const auto cell = sheet.cell(column, row);
    ASSERT_TRUE(cell) << column << "," << row;
    EXPECT_EQ(cell->Type, type) << column << "," << row;
    EXPECT_DOUBLE_EQ(cell->Number, number) << column << "," << row;
    EXPECT_EQ(cell->Date, date) << column << "," << row;
}

void ExpectBoolean(const Sheet& sheet, int column, int row, bool value, CellType type = CellType::Boolean)
{
    const auto cell = sheet.cell(column, row);
    ASSERT_TRUE(cell) << column << "," << row;
    EXPECT_EQ(cell->Type, type) << column << "," << row;
    EXPECT_EQ(cell->Boolean, value) << column << "," << row;
}

// The message of the WorkbookError that `read` throws; "" when it throws none.
template <typename Read>
QString ErrorOf(Read read)
{
    try {
        read();
    } catch (const WorkbookError& e) {
        return e.message();
    }
    return QString();
}

class Workbooks : public ::testing::TestWithParam<const char*> {};

TEST_P(Workbooks, ReadEveryStoredCellOfTheSheetAskedFor)
{
    Workbook book = Workbook::openExcel(Fixture(GetParam()));
    EXPECT_EQ(book.sheetNames(), QStringList({"Results", "Second"}));
    const Sheet& first = book.sheet(0);
    ExpectText(first, 0, 0, QStringLiteral("Parameter"));
    ExpectText(first, 0, 1, QStringLiteral("Lead"));
    ExpectNumber(first, 1, 1, 0.125);
    ExpectNumber(first, 1, 2, 12);
    ExpectNumber(first, 1, 3, 45000);  // a plain number, whatever its size
    ExpectBoolean(first, 1, 4, true);
    const auto sum = first.cell(1, 5);  // a formula without a value, or with an empty text
    EXPECT_TRUE(!sum || (sum->Type == CellType::StringFormula && sum->Text.isEmpty()));
    ExpectText(first, 26, 6, QStringLiteral("far"));  // column AA, row 7
    EXPECT_EQ(first.columnCount(), 27);
    EXPECT_EQ(first.rowCount(), GetParam() == QLatin1String("book.xlsx") ? 8 : 7);
    const Sheet& second = book.sheet(1);
    for (int r = 0; r < 10; ++r)
        ExpectText(second, 2, r, QStringLiteral("c%1").arg(r + 1));
    EXPECT_FALSE(second.cell(0, 0));
    EXPECT_EQ(&book.sheet(1), &second) << "a sheet is read once";
    EXPECT_EQ(book.sheet(2).cellCount(), 0u);  // a sheet the file lacks is empty
}

INSTANTIATE_TEST_SUITE_P(XlsxAndXls, Workbooks, ::testing::Values("book.xlsx", "book.xls"),
                         [](const auto& info) { return QFileInfo(QLatin1String(info.param)).suffix().toStdString(); });

TEST(Workbook, XlsxReadsEveryValidFormOfCell)
{
    Workbook book = Workbook::openExcel(Fixture("forms.xlsx"));
    const Sheet& s = book.sheet(0);
    ExpectNumber(s, 0, 0, 45000);
    ExpectNumber(s, 1, 0, 45000, true);    // built-in date format 14
    ExpectNumber(s, 2, 0, 45000.5, true);  // "yyyy\-mm\-dd hh:mm"
    ExpectNumber(s, 3, 0, 45000);          // 0.00" d": the d is quoted
    ExpectNumber(s, 4, 0, 45000);          // [Red]0.0
    ExpectNumber(s, 0, 1, 2, false, CellType::FloatFormula);
    ExpectText(s, 1, 1, QStringLiteral("ab"), CellType::StringFormula);
    ExpectBoolean(s, 2, 1, true, CellType::BooleanFormula);
    EXPECT_FALSE(s.cell(3, 1)) << "a formula without a cached value";
    ExpectNumber(s, 4, 1, 45000, true, CellType::FloatFormula);
    // Cells and rows without a reference follow the ones before them.
    ExpectText(s, 0, 2, QStringLiteral("first"));
    ExpectNumber(s, 1, 2, 7);
    ExpectText(s, 4, 2, QStringLiteral("rich inline"));
    ExpectNumber(s, 5, 2, 9);
    ExpectNumber(s, 0, 3, 45000, true);  // t="d"
    ExpectNumber(s, 1, 3, 45000.5, true);
    ExpectText(s, 0, 4, QStringLiteral("\u00b5g/L"));  // rich text, phonetic run left out
    ExpectBoolean(s, 1, 4, false);
    EXPECT_EQ(s.cell(2, 4)->Type, CellType::Error);
    ExpectText(s, 3, 4, QStringLiteral(" spaced "));
    EXPECT_FALSE(s.cell(4, 4));      // an empty cell element
    ExpectNumber(s, 5, 4, -0.0015);  // after a comment holding "</row>"
    ExpectText(s, kMaxSheetColumns - 1, kMaxSheetRows - 1, QStringLiteral("Lead"));
    EXPECT_EQ(s.cellCount(), 21u);
    EXPECT_EQ(s.rowCount(), kMaxSheetRows);
    EXPECT_LT(s.bytes(), 1024u) << "a far cell costs no more than a near one";
    // Namespace prefixes and a target from the package root.
    ExpectText(book.sheet(1), 1, 1, QStringLiteral("Lead"));
}

// A value or a string is all of its character data, however a writer split
// it: comments and processing instructions inside it are passed over, CDATA
// sections joined, and blanks between them kept.
TEST(Workbook, XlsxValuesAreAllOfTheirCharacterData)
{
    Workbook book = Workbook::openExcel(Fixture("values.xlsx"));
    const Sheet& s = book.sheet(0);
    ExpectNumber(s, 0, 0, 12);                                           // <v>1<!--x-->2</v>
    ExpectText(s, 1, 0, QStringLiteral("abcdef"));                       // an inline string with CDATA
    ExpectText(s, 2, 0, QStringLiteral("a]]>b"));                        // "]]>" split over two CDATA sections
    ExpectText(s, 3, 0, QStringLiteral("\u00b5g/L"));                    // runs with CDATA and a processing instruction
    ExpectText(s, 4, 0, QStringLiteral("a b"));                          // a blank between two comments
    ExpectNumber(s, 5, 0, 45);                                           // CDATA, then text
    ExpectText(s, 6, 0, QStringLiteral("xy"), CellType::StringFormula);  // a formula's cached text
}

// Excel's error values are error cells, with their text where the file
// gives it; they are never read as a number or a string.
TEST(Workbook, ErrorValuesAreErrorCells)
{
    const QStringList errors = {"#N/A", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"};
    for (const char* file : {"values.xlsx", "values.xls"}) {
        SCOPED_TRACE(file);
        Workbook book = Workbook::openExcel(Fixture(file));
        const Sheet& s = book.sheet(0);
        const bool xlsx = QLatin1String(file).endsWith(u"x");
        for (int column = 0; column < errors.size(); ++column) {
            SCOPED_TRACE(column);
            const auto cell = s.cell(column, 1);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->Type, xlsx && column == 1 ? CellType::ErrorFormula : CellType::Error);
            EXPECT_EQ(cell->Text, errors[column]);
        }
        ExpectNumber(s, 7, 1, 0.5);
        ExpectText(s, 0, 2, QStringLiteral("C-42"));
    }
}

// Each run of the .xls reader's child reads the whole workbook: opening one
// and reading its first sheet, as the import does when it loads a file,
// takes one run; another sheet takes one more.
TEST(Workbook, XlsNamesAndFirstSheetComeFromOneReading)
{
    const int before = g_xlsChildRuns;
    Workbook book = Workbook::openExcel(Fixture("book.xls"));
    const Sheet& first = book.sheet(0);
    EXPECT_EQ(g_xlsChildRuns - before, 1);
    EXPECT_EQ(book.sheetNames(), QStringList({"Results", "Second"}));
    ExpectText(first, 0, 1, QStringLiteral("Lead"));
    ExpectText(book.sheet(1), 2, 0, QStringLiteral("c1"));
    EXPECT_EQ(g_xlsChildRuns - before, 2);
}

TEST(Workbook, XlsReadsDatesBooleansAndCachedFormulaValues)
{
    Workbook book = Workbook::openExcel(Fixture("forms.xls"));
    const Sheet& s = book.sheet(0);
    ExpectNumber(s, 0, 0, 45000);
    ExpectNumber(s, 1, 0, 45000, true);
    ExpectBoolean(s, 2, 0, true);
    ExpectBoolean(s, 3, 0, false);
    ExpectNumber(s, 0, 1, 5, false, CellType::FloatFormula);
    ExpectText(s, 1, 1, QStringLiteral("Caf\u00e9 \u00b5g/L"));
}

// FreeXL converts a workbook's text by the code page the workbook names; the
// .xls reading child, which may load nothing once confined, must have each
// of those conversions at hand. book.xls with its code page changed: its
// texts are UTF-16 whatever the code page says.
TEST(Workbook, XlsWorkbooksOfOtherCodePagesAreRead)
{
    test::TempFolder dir;
    const QByteArray original = test::ReadFileBytes(Fixture("book.xls"));
    const QByteArray codePage("\x42\x00\x02\x00\xb0\x04", 6);
    ASSERT_EQ(original.count(codePage), 1);
    const struct {
        const char* name;
        QByteArray code;
    } cases[] = {{"windows-1252.xls", "\xe4\x04"}, {"shift-jis.xls", "\xa4\x03"}, {"windows-1250.xls", "\xe2\x04"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QLatin1String(c.name));
        QByteArray bytes = original;
        bytes.replace(bytes.indexOf(codePage) + 4, 2, c.code);
        test::WriteFileBytes(path, bytes);
        Workbook book = Workbook::openExcel(path);
        EXPECT_EQ(book.sheetNames(), QStringList({"Results", "Second"}));
        ExpectText(book.sheet(0), 0, 1, QStringLiteral("Lead"));
    }
}

TEST(Workbook, BrokenFilesGiveAClearError)
{
    test::TempFolder dir;
    const QByteArray good = test::ReadFileBytes(Fixture("book.xlsx"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text.xlsx", "Parameter,Result\nLead,1\n"},
        {"empty.xls", ""},
        {"cut.xlsx", good.left(good.size() / 2)},
        {"cut.xls", test::ReadFileBytes(Fixture("book.xls")).left(600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QLatin1String(c.name));
        test::WriteFileBytes(path, c.bytes);
        const QString message = ErrorOf([&] {
            Workbook book = Workbook::openExcel(path);
            book.sheet(0);
        });
        EXPECT_TRUE(message.contains(QLatin1String(c.name))) << message.toStdString();
    }
    EXPECT_FALSE(ErrorOf([&] { Workbook::openExcel(dir.file(QStringLiteral("missing.xlsx"))); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { Workbook::openCsv(dir.file(QStringLiteral("missing.csv"))); }).isEmpty());
}

TEST(Workbook, HostileWorkbooksAreRefusedQuickly)
{
    const struct {
        const char* file;
        QStringList reasons;
    } cases[] = {
        {"corpus/xlsx/dtd-entities.xlsx", {"document type declaration"}},
        {"corpus/xlsx/past-the-sheet.xlsx", {"cell reference that cannot be read"}},
        // Sixty sheets with IV65536 set: FreeXL allocates them all in full,
        // and its process runs out of room (or, on a busy machine, of time).
        {"corpus/xls/sixty-full-sheets.xls", {"more memory than a workbook may use", "took longer than"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QElapsedTimer timer;
        timer.start();
        const QString message = ErrorOf([&] {
            Workbook book = Workbook::openExcel(Fixture(c.file));
            book.sheet(0);
        });
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const QString& r) {
            return message.contains(r);
        })) << message.toStdString();
        EXPECT_LT(timer.elapsed(), 60000);
    }
}

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet whose cell A1 is the shared string "Lead"; any
// part may be replaced. Packed quickly: the parts are large and repetitive.
void WriteXlsx(const QString& path, const std::map<std::string, std::string>& replaced)
{
    std::map<std::string, std::string> parts = {
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\""
             + kRelations
             + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "<Relationship Id=\"rId2\" Type=\""
             + kRelations
             + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
               "<Relationship Id=\"rId3\" Type=\""
             + kRelations + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelations
                                + "\"><sheets><sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                  "</workbook>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si><t>Lead</t></si></sst>"},
        {"xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"><cellXfs><xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain
                                         + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                           "</sheetData></worksheet>"},
    };
    for (const auto& [name, bytes] : replaced)
        parts[name] = bytes;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const auto& [name, bytes] : parts) {
        const zip_int64_t index = zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0),
                                               ZIP_FL_OVERWRITE);
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::string Repeated(const std::string& head, const std::string& item, std::size_t count, const std::string& tail)
{
    std::string text = head;
    text.reserve(head.size() + item.size() * count + tail.size());
    for (std::size_t i = 0; i < count; ++i)
        text += item;
    return text + tail;
}

// What reading the file's first sheet comes to in a process of its own whose
// address space may grow by 1 GiB and which may run 100 processor seconds,
// a bound that only a runaway reader comes near: "read " and the text of A1,
// the WorkbookError's message, or how the process ended.
QString ReadInABoundedProcess(const QString& path, bool csv)
{
    int out[2];
    if (pipe(out) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(out[0]);
        long sizeKiB = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                sizeKiB = line.mid(7).trimmed().split(' ').value(0).toLong();
        const rlimit memory{rlim_t(sizeKiB) * 1024 + (1ull << 30), rlim_t(sizeKiB) * 1024 + (1ull << 30)};
        const rlimit processor{100, 100};
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CPU, &processor);
        QString said;
        try {
            Workbook book = csv ? Workbook::openCsv(path) : Workbook::openExcel(path);
            const auto a1 = book.sheet(0).cell(0, 0);
            said = QStringLiteral("read ") + (a1 ? a1->Text : QString());
        } catch (const WorkbookError& e) {
            said = e.message();
        } catch (const std::bad_alloc&) {
            said = QStringLiteral("out of memory");
        }
        const QByteArray bytes = said.toUtf8();
        (void)!::write(out[1], bytes.constData(), std::size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(said);
}

// Files that unpack into millions of strings, formats or sheets, and a CSV
// of millions of one-letter fields: each is read, or refused by the part
// that needs too much, within 1 GiB. Their time, a few processor seconds
// and almost twice that on a busy machine, is measured by
// bench/hostile_sheets.
struct HostileFile {
    const char* name;
    std::string (*part)();  // the part of that name, or the CSV
    const char* outcome;    // "read " and A1's text, or the reason of the refusal
};

constexpr std::size_t kMillion = 1000000;

const HostileFile kHostileFiles[] = {
    {"xl/sharedStrings.xml",
     [] { return Repeated("<sst xmlns=\"" + kMain + "\"><si><t>Lead</t></si>", "<si/>", 40 * kMillion, "</sst>"); },
     "the part xl/sharedStrings.xml needs more memory than a workbook may use (512 MB)."},
    {"xl/styles.xml",
     [] {
         return Repeated("<styleSheet xmlns=\"" + kMain + "\"><cellXfs>", "<xf/>", 20 * kMillion,
                         "</cellXfs></styleSheet>");
     },
     "read Lead"},
    {"xl/workbook.xml",
     [] {
         return Repeated("<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelations + "\"><sheets>",
                         "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>", 4 * kMillion, "</sheets></workbook>");
     },
     "the part xl/workbook.xml needs more memory than a workbook may use (512 MB)."},
    {"fields.csv", [] { return Repeated("", Repeated("a", ",a", 999, "\n"), 64000, ""); },
     "it needs more memory than a workbook may use (512 MB)."},
};

void PrintTo(const HostileFile& file, std::ostream* out)
{
    *out << file.name;
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, AreReadOrRefusedWithinTheirMemory)
{
    const HostileFile& c = GetParam();
    test::TempFolder dir;
    const bool csv = QLatin1String(c.name).endsWith(u".csv");
    const QString path = dir.file(csv ? QStringLiteral("fields.csv") : QStringLiteral("hostile.xlsx"));
    if (csv)
        test::WriteFileBytes(path, QByteArray::fromStdString(c.part()));
    else
        WriteXlsx(path, {{c.name, c.part()}});
    const QString outcome = QString::fromUtf8(c.outcome);
    const QString expected = c.outcome[0] == 'r' ? outcome : path + QStringLiteral(" cannot be read: ") + outcome;
    EXPECT_EQ(ReadInABoundedProcess(path, csv).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Workbook, HostileFiles, ::testing::ValuesIn(kHostileFiles), [](const auto& info) {
    return QFileInfo(QLatin1String(info.param.name)).baseName().toStdString();
});

// Rich-text runs nested 300,000 deep, in a shared string and in an inline
// string: a few KB of file that no reader may walk with a call per level.
TEST(Workbook, DeeplyNestedRunsAreReadWithoutOverflowingTheStack)
{
    test::TempFolder dir;
    const std::string runs = Repeated("", "<r>", 300000, "<t>Lead</t>") + Repeated("", "</r>", 300000, "");
    const std::pair<std::string, std::string> cases[] = {
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si>" + runs + "</si></sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain
                                         + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + runs
                                         + "</is></c></row></sheetData></worksheet>"},
    };
    for (const auto& [part, bytes] : cases) {
        SCOPED_TRACE(part);
        const QString path = dir.file(QStringLiteral("deep.xlsx"));
        WriteXlsx(path, {{part, bytes}});
        EXPECT_EQ(ReadInABoundedProcess(path, false).toStdString(), "read Lead");
    }
}

// Reading the workbook at `path` and its first sheet refuses it: its part
// `part` is damaged, for `reason`.
void ExpectDamagedPart(const QString& path, const char* part, const QString& reason)
{
    const QString message = ErrorOf([&] { Workbook::openExcel(path).sheet(0); });
    EXPECT_EQ(message.toStdString(), QStringLiteral("%1 cannot be read: the part %2 is damaged (%3).")
                                         .arg(path, QLatin1String(part), reason)
                                         .toStdString());
}

// pugixml ends a document at a NUL byte without a word: a part that holds
// one, wherever it lies, refuses the file as damaged instead of losing what
// follows it. The sheet's case also far past its first batch.
TEST(Workbook, ANulByteInAPartRefusesTheFileAsDamaged)
{
    const struct {
        const char* file;
        const char* part;
    } cases[] = {
        {"corpus/xlsx/nul-in-sheet.xlsx", "xl/worksheets/sheet1.xml"},
        {"corpus/xlsx/nul-in-strings.xlsx", "xl/sharedStrings.xml"},
        {"corpus/xlsx/nul-in-workbook.xlsx", "xl/workbook.xml"},
        {"corpus/xlsx/nul-in-styles.xlsx", "xl/styles.xml"},
    };
    const auto expectDamaged = [](const QString& path, const char* part) {
        ExpectDamagedPart(path, part, QStringLiteral("it holds a NUL byte"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectDamaged(Fixture(c.file), c.part);
    }
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("late-nul.xlsx"));
    const std::string row = "<row><c><v>1</v></c></row>";
    const std::size_t rows = 3 * XmlBatches::kBatchBytes / row.size();
    WriteXlsx(path, {{"xl/worksheets/sheet1.xml",
                      Repeated("<worksheet xmlns=\"" + kMain + "\"><sheetData>", row, rows, std::string(1, '\0'))
                          + Repeated("", row, rows, "</sheetData></worksheet>")}});
    expectDamaged(path, "xl/worksheets/sheet1.xml");
}

// pugixml turns a reference to a character that XML does not allow into a
// NUL that cuts the text (<v>1&#0;5</v> read 1, string index 1&#0;0 string 1,
// r="A1&#0;0" cell A1), a control byte, bytes that are no UTF-8, or, past
// the last character, another one: the part that holds such a reference,
// in character data or in an attribute, refuses the file as damaged.
TEST(Workbook, AReferenceToACharacterXmlDoesNotAllowRefusesThePart)
{
    const auto expectDamaged = [](const QString& path, const char* part, const char* reference) {
        ExpectDamagedPart(path, part,
                          QStringLiteral("it holds the character reference %1, which XML does not allow")
                              .arg(QLatin1String(reference)));
    };
    const struct {
        const char* file;
        const char* part;
        const char* reference;
    } files[] = {
        {"nul-reference-in-value.xlsx", "xl/worksheets/sheet1.xml", "&#0;"},
        {"nul-reference-in-index.xlsx", "xl/worksheets/sheet1.xml", "&#0;"},
        {"nul-reference-in-cell-reference.xlsx", "xl/worksheets/sheet1.xml", "&#0;"},
        {"nul-reference-in-sheet-name.xlsx", "xl/workbook.xml", "&#0;"},
        {"nul-reference-in-target.xlsx", "xl/_rels/workbook.xml.rels", "&#0;"},
        {"control-reference-in-string.xlsx", "xl/sharedStrings.xml", "&#1;"},
        {"surrogate-reference.xlsx", "xl/worksheets/sheet1.xml", "&#xD83D;"},
        {"wrapped-reference.xlsx", "xl/worksheets/sheet1.xml", "&#4294967346;"},  // read as 2.5
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        expectDamaged(Fixture((std::string("corpus/xlsx/") + f.file).c_str()), f.part, f.reference);
    }
    // Written here: far past the first batch, behind a "<!--" that an
    // attribute value holds, in single quotes, and the characters at the
    // ends of what XML allows.
    const std::string row = "<row><c><v>1</v></c></row>";
    const std::size_t rows = 3 * XmlBatches::kBatchBytes / row.size();
    const std::string head = "<worksheet xmlns=\"" + kMain + "\"><sheetData>";
    const std::string tail = "</sheetData></worksheet>";
    const struct {
        std::string rows;
        const char* reference;
    } written[] = {
        {Repeated("", row, rows, "<row><c><v>1&#0;5</v></c></row>"), "&#0;"},
        {"<row r=\"1\"><c r=\"A1\" x=\"<!--\"><v>1&#0;5</v></c><!-- --></row>", "&#0;"},
        {"<row r='1'><c r='A1&#x1f;0'><v>1</v></c></row>", "&#x1f;"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&#xFFFE;</v></c></row>", "&#xFFFE;"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&#x110000;</v></c></row>", "&#x110000;"},
        {"<row r=\"1\"><c r=\"A1\"><v>&#0000000000000000000000000;</v></c></row>", "&#0000000000...;"},
    };
    test::TempFolder dir;
    for (const auto& w : written) {
        SCOPED_TRACE(w.reference);
        const QString path = dir.file(QStringLiteral("reference.xlsx"));
        WriteXlsx(path, {{"xl/worksheets/sheet1.xml", head + w.rows + tail}});
        expectDamaged(path, "xl/worksheets/sheet1.xml", w.reference);
    }
}

// Tab, line feed and carriage return, every other character XML has, and
// the named entities still read from their references; "&#0;" in CDATA, a
// comment or a processing instruction is no reference.
TEST(Workbook, ReferencesToCharactersXmlAllowsAreRead)
{
    Workbook book = Workbook::openExcel(Fixture("references.xlsx"));
    EXPECT_EQ(book.sheetNames(), QStringList({QStringLiteral("R\u00e9sultats")}));
    const Sheet& s = book.sheet(0);
    ExpectNumber(s, 0, 0, 12.5);                                        // &#49;&#x32;.5
    ExpectText(s, 1, 0, QStringLiteral("&<ABC"));                       // &amp;&lt;&#65;&#x42;&#x00043;
    ExpectText(s, 2, 0, QStringLiteral("&#0;"));                        // in CDATA
    ExpectNumber(s, 3, 0, 42);                                          // in a comment and an instruction
    ExpectText(s, 4, 0, QString::fromUtf8("\xF0\x9F\x98\x80 \u00e9"));  // &#x1F600; &#233;
    ExpectText(s, 5, 0, QStringLiteral("a\tb\nc\rd"));                  // &#9; &#10; &#13;
    ExpectText(s, 6, 0, QStringLiteral("g"));                           // r="&#71;1"
    EXPECT_EQ(s.cellCount(), 7u);
}

// An element inside a cell's value or a string's text, and a second value
// in a cell, have no reading that is the cell's: <v>1<x>2</x>3</v> read 13,
// a text a<b>x</b>c read "ac", and of two values the second stood. The
// part is refused as damaged; runs of rich text still read (forms.xlsx).
TEST(Workbook, AnElementInsideAValueOrASecondValueRefusesThePart)
{
    const struct {
        const char* file;
        const char* part;
        const char* reason;
    } files[] = {
        {"element-in-value.xlsx", "xl/worksheets/sheet1.xml", "a cell's value holds an element"},
        {"element-in-inline-text.xlsx", "xl/worksheets/sheet1.xml", "a text holds an element"},
        {"element-in-shared-text.xlsx", "xl/sharedStrings.xml", "a text holds an element"},
        {"two-values.xlsx", "xl/worksheets/sheet1.xml", "a cell has two values"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        ExpectDamagedPart(Fixture((std::string("corpus/xlsx/") + f.file).c_str()), f.part, QLatin1String(f.reason));
    }
    const struct {
        std::string cell;
        const char* reason;
    } written[] = {
        {"<c r=\"A1\" t=\"s\"><v>0<x/></v></c>", "a cell's value holds an element"},
        {"<c r=\"A1\" t=\"str\"><v><![CDATA[a]]><x/>b</v></c>", "a cell's value holds an element"},
        {"<c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b<x/></t></r></is></c>", "a text holds an element"},
        {"<c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is><is><t>b</t></is></c>", "a cell has two texts"},
    };
    test::TempFolder dir;
    for (const auto& w : written) {
        SCOPED_TRACE(w.cell);
        const QString path = dir.file(QStringLiteral("element.xlsx"));
        WriteXlsx(path, {{"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">"
                                                          + w.cell + "</row></sheetData></worksheet>"}});
        ExpectDamagedPart(path, "xl/worksheets/sheet1.xml", QLatin1String(w.reason));
    }
}

TEST(Workbook, OnlyTheSheetsAskedForAreUnpackedWithinOneBudget)
{
    // Forty sheets naming one part of 24 MB.
    Workbook book = Workbook::openExcel(Fixture("corpus/xlsx/forty-sheets-one-part.xlsx"));
    EXPECT_EQ(book.sheetCount(), 40);
    EXPECT_EQ(book.sheet(7).cellCount(), 0u);
    const QString message = ErrorOf([&] {
        for (int i = 0; i < 40; ++i)
            book.sheet(i);
    });
    EXPECT_TRUE(message.contains(QLatin1String("unpacks to more than 512 MB"))) << message.toStdString();
}

// Gives the part of that name in the package at `path` another stated
// size, in its local header and its central directory entry alike.
void StateSize(const QString& path, const std::string& part, quint32 size)
{
    QByteArray bytes = test::ReadFileBytes(path);
    const struct {
        const char* signature;
        int sizeAt;
        int nameLengthAt;
        int nameAt;
    } headers[] = {{"PK\3\4", 22, 26, 30}, {"PK\1\2", 24, 28, 46}};
    for (const auto& h : headers) {
        for (qsizetype at = bytes.indexOf(h.signature); at >= 0; at = bytes.indexOf(h.signature, at + 4)) {
            const auto u16 = [&](int offset) {
                return quint8(bytes[at + offset]) | quint8(bytes[at + offset + 1]) << 8;
            };
            if (bytes.mid(at + h.nameAt, u16(h.nameLengthAt)) != QByteArray::fromStdString(part))
                continue;
            for (int i = 0; i < 4; ++i)
                bytes[at + h.sizeAt + i] = char(size >> (8 * i));
        }
    }
    test::WriteFileBytes(path, bytes);
}

// A part whose package states it past what a workbook may unpack is refused
// by that size, before any of it is parsed: even one whose first row is
// broken, which parsing would have refused first.
TEST(Workbook, APartPastTheUnpackLimitIsRefusedBeforeItIsParsed)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("large.xlsx"));
    const std::string part = "xl/worksheets/sheet1.xml";
    WriteXlsx(path, {{part, Repeated("<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\"></row>",
                                     "<row r=\"1\"/>", 200000, "</sheetData></worksheet>")}});
    StateSize(path, part, quint32(kMaxWorkbookBytes) + 1);
    const QString message = ErrorOf([&] { Workbook::openExcel(path).sheet(0); });
    EXPECT_EQ(message.toStdString(),
              (path + QStringLiteral(" cannot be read: it unpacks to more than 512 MB.")).toStdString());
}

// The bytes the search for tags looks at in a part read in blocks, as the
// package hands them out; the part has one record.
std::size_t ScannedIn(const std::string& part, const char* container, const char* record)
{
    std::size_t at = 0;
    XmlBatches batches(
        [&](std::string& buffer, std::size_t size) {
            const std::size_t n = std::min(size, part.size() - at);
            buffer.append(part, at, n);
            at += n;
            return n;
        },
        container, record);
    pugi::xml_document batch;
    EXPECT_TRUE(batches.next(batch) && LocalName(batch.first_child().name()) == record);
    while (batches.next(batch)) {
    }
    return batches.scanned();
}

// A row's attribute, a sheet's name or an attribute before the rows, of
// many megabytes, is looked at once, not again for every block of the part
// it spans: the bytes scanned grow as the part does.
TEST(XmlBatches, ALongAttributeOrNameIsScannedOnce)
{
    const struct {
        const char* container;
        const char* record;
        std::string head;
        std::string tail;
    } cases[] = {
        {"sheetData", "row", "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\" spans=\"",
         "\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"},
        {"sheets", "sheet", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelations + "\"><sheets><sheet name=\"",
         "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"sheetData", "row", "<worksheet xmlns=\"" + kMain + "\"><dimension ref=\"",
         "\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"},
    };
    constexpr std::size_t kLong = 4 * XmlBatches::kBatchBytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::size_t once = ScannedIn(c.head + std::string(kLong, '1') + c.tail, c.container, c.record);
        const std::size_t tenfold = ScannedIn(c.head + std::string(10 * kLong, '1') + c.tail, c.container, c.record);
        EXPECT_GE(once, kLong);
        EXPECT_LT(tenfold, 20 * once);
    }
}

bool KernelConfinesFiles()
{
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) > 0;
}

// The .xls reading child runs FreeXL under a filter of its system calls and,
// where the kernel offers it, with access to its own file only: a reader that
// a hostile file had taken over could read neither another file of the user
// nor the memory of the program, map no code, create no file, connect to
// nothing and start no program.
TEST(Workbook, TheXlsReaderCanOnlyReadAndAnswer)
{
    test::TempFolder dir;
    test::WriteFileBytes(dir.file(QStringLiteral("private")), "the user's own");
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    qputenv("ORVO_HOSTILE_FOLDER", QFile::encodeName(dir.path()));
    qputenv("ORVO_HOSTILE_PORT", QByteArray::number(ntohs(address.sin_port)));
    qputenv("LD_PRELOAD", ORVO_HOSTILE_FREEXL);
    const QString message = ErrorOf([&] { Workbook::openExcel(Fixture("book.xls")); });
    qunsetenv("LD_PRELOAD");
    const bool confined = KernelConfinesFiles();
    const struct {
        const char* attempt;
        bool byFileConfinement;
    } refused[] = {
        {"open another file", true},
        {"open the parent's memory", true},
        {"map executable", false},
        {"make executable", false},
        {"open for writing", false},
        {"connect", false},
        {"exec", false},
    };
    EXPECT_TRUE(message.contains(QLatin1String("read its own file: done"))) << message.toStdString();
    for (const auto& r : refused) {
        if (r.byFileConfinement && !confined)
            continue;
        EXPECT_TRUE(message.contains(QLatin1String(r.attempt) + QLatin1String(": refused"))) << message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("written"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("executed"))));
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0) << "a connection came in";
    ::close(listener);
    if (!confined)
        GTEST_SKIP() << "this kernel offers no Landlock, so the child's reading of other files was not checked";
}

// A reading child that answers in full, closes its output and then blocks
// uses no processor time, so its own limit never ends it: it is waited for
// only within the deadline of the reading, then killed and reaped, and the
// file is refused as a slow reading is. The stand-in ends of itself after
// two minutes, a bound that only a wait without a limit comes near.
TEST(Workbook, AnXlsReaderThatAnswersAndDoesNotEndIsKilledAtTheDeadline)
{
    const QString path = Fixture("book.xls");
    SetXlsWaitSeconds(2);
    qputenv("LD_PRELOAD", ORVO_STUCK_FREEXL);
    const QString message = ErrorOf([&] { Workbook::openExcel(path).sheet(0); });
    qunsetenv("LD_PRELOAD");
    SetXlsWaitSeconds(xlsstream::kWaitSeconds);
    EXPECT_EQ(message.toStdString(),
              (path + QStringLiteral(" cannot be read: reading it took longer than 2 seconds.")).toStdString());
    errno = 0;
    EXPECT_EQ(::kill(g_lastXlsChild, 0), -1) << "the child is still there, running or not reaped";
    EXPECT_EQ(errno, ESRCH);
    // The reader that ends as it answers is read as before.
    Workbook book = Workbook::openExcel(path);
    ExpectText(book.sheet(0), 0, 1, QStringLiteral("Lead"));
}

TEST(Workbook, XlsStreamFromTheChildIsChecked)
{
    const QString path = QStringLiteral("x.xls");
    const struct {
        QByteArray stream;
        const char* reason;
    } cases[] = {
        {QByteArray("C\0\0\0\0\0\0f", 8), "stopped early"},                     // cut inside a number
        {QByteArray(""), "stopped early"},                                      // nothing at all
        {QByteArray("E\x05\0\0\0gone.", 10), "gone."},                          // the child's reason
        {QByteArray("C\0\0\x10\0\0\0b\1Z", 10), "outside the sheet's limits"},  // row 1,048,577
        {QByteArray("C\0\0\0\0\0\0s\xff\xff\xff\x7fZ", 13), "stopped early"},   // a text longer than the stream
        {QByteArray("Q", 1), "stopped early"},                                  // an unknown record
    };
    for (const auto& c : cases) {
        Sheet sheet;
        const QString message = ErrorOf([&] { ReadXlsStream(c.stream, path, nullptr, &sheet); });
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
    }
    Sheet sheet;
    ReadXlsStream(QByteArray("C\2\0\0\0\3\0b\1Z", 10), path, nullptr, &sheet);
    sheet.finish();
    ExpectBoolean(sheet, 3, 2, true);

    // The names, the mark that they are complete, then a sheet's cells.
    const QByteArray both(
        "N\1\0\0\0AS"
        "C\2\0\0\0\3\0b\1Z",
        17);
    QStringList names;
    const std::optional<qsizetype> cellsAt = ReadXlsStream(both, path, &names, nullptr);
    ASSERT_TRUE(cellsAt);
    EXPECT_EQ(names, QStringList({"A"}));
    Sheet after;
    ReadXlsStream(QByteArrayView(both).sliced(*cellsAt), path, nullptr, &after);
    after.finish();
    ExpectBoolean(after, 3, 2, true);
    names.clear();
    EXPECT_FALSE(ReadXlsStream(QByteArray("N\1\0\0\0AZ", 7), path, &names, nullptr));
    EXPECT_EQ(names, QStringList({"A"}));
    EXPECT_TRUE(ErrorOf([&] { ReadXlsStream(both, path, nullptr, &after); }).contains(QLatin1String("stopped early")));
}

TEST(Sheet, CellsAreSortedAndTheLastAtOnePlaceWins)
{
    Sheet sheet;
    sheet.addText(2, 5, CellType::String, u"late");
    sheet.addNumber(0, 0, CellType::Float, 1, false);
    sheet.addText(2, 5, CellType::String, u"later");
    sheet.addBoolean(1, 0, CellType::Boolean, true);
    sheet.finish();
    EXPECT_EQ(sheet.cellCount(), 3u);
    EXPECT_EQ(sheet.cellAt(0).Number, 1);
    EXPECT_TRUE(sheet.cellAt(1).Boolean);
    EXPECT_EQ(sheet.cellAt(2).Text, QStringLiteral("later"));
    EXPECT_EQ(sheet.rowCount(), 6);
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_FALSE(sheet.cell(1, 5));
}

// A column walked at once gives what a look-up per row gives, over rows
// that lack the column, rows with only cells before or after it, and gaps.
TEST(Sheet, AColumnWalkedAtOnceGivesTheCellsOfEachRow)
{
    Sheet sheet;
    unsigned seed = 7;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 100; };
    for (int row = 0; row < 300; ++row)
        for (int column = 0; column < 12; ++column)
            if (next() < unsigned(row % 7 == 3 ? 0 : row % 5 == 1 ? 90 : 35))
                sheet.addNumber(column, row, CellType::Float, row * 100 + column, false);
    sheet.finish();
    for (int column = 0; column <= 12; ++column) {
        for (const auto& [first, last] :
             {std::pair(0, 299), std::pair(3, 3), std::pair(17, 140), std::pair(250, 400)}) {
            SCOPED_TRACE(testing::Message() << column << " " << first << ":" << last);
            std::vector<std::pair<int, double>> expected, walked;
            for (int row = first; row <= last; ++row)
                if (const auto cell = sheet.cell(column, row))
                    expected.emplace_back(row, cell->Number);
            for (const auto& [row, cell] : sheet.columnCells(column, first, last))
                walked.emplace_back(row, cell.Number);
            EXPECT_EQ(walked, expected);
        }
    }
}

QString WriteCsv(const test::TempFolder& dir, const QByteArray& bytes)
{
    const QString path = dir.file(QStringLiteral("r.csv"));
    test::WriteFileBytes(path, bytes);
    return path;
}

TEST(Csv, FieldsStayTheTextThatWasRead)
{
    test::TempFolder dir;
    Workbook csv = Workbook::openCsv(WriteCsv(dir,
                                              "\xEF\xBB\xBFParameter,Result,Note\r\n"
                                              "Lead,0.125,\"a, b\"\r\n"
                                              "Zinc,-1.5E-3,\"say \"\"hi\"\"\nnext line\"\n"
                                              ",,\n"
                                              "\"12\",045001,56,x\n"));
    EXPECT_EQ(csv.sheetNames(), QStringList({"r.csv"}));
    const Sheet& s = csv.sheet(0);
    ExpectText(s, 0, 0, QStringLiteral("Parameter"));
    ExpectText(s, 1, 1, QStringLiteral("0.125"));
    ExpectText(s, 2, 1, QStringLiteral("a, b"));
    ExpectText(s, 1, 2, QStringLiteral("-1.5E-3"));
    ExpectText(s, 2, 2, QStringLiteral("say \"hi\"\nnext line"));
    EXPECT_FALSE(s.cell(0, 3));  // empty fields give no cell
    ExpectText(s, 0, 4, QStringLiteral("12"));
    ExpectText(s, 1, 4, QStringLiteral("045001"));
    ExpectText(s, 3, 4, QStringLiteral("x"));
    EXPECT_EQ(s.rowCount(), 5);
}

// A named pipe is no file to read: it is refused at once, where reading it
// would wait for a writer.
TEST(Csv, ANamedPipeIsRefused)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("pipe.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QString message = ErrorOf([&] { Workbook::openCsv(path); });
    EXPECT_TRUE(message.contains(QLatin1String("not a regular file"))) << message.toStdString();
}

// A NUL byte would cut a field short without a word; text that starts with
// a UTF-16 byte-order mark, as "Unicode text" exports write it, is decoded.
TEST(Csv, ANulRefusesTheFileAndUtf16IsDecoded)
{
    test::TempFolder dir;
    const QString text = QStringLiteral("Blei;\u00b5g/L\r\nZink;\U0001F9EA\r\n");
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar c : text) {
        little += char(c.unicode() & 0xFF);
        little += char(c.unicode() >> 8);
        big += char(c.unicode() >> 8);
        big += char(c.unicode() & 0xFF);
    }
    for (const QByteArray& bytes : {little, big}) {
        Workbook csv = Workbook::openCsv(WriteCsv(dir, bytes));
        const Sheet& s = csv.sheet(0);
        ExpectText(s, 0, 0, QStringLiteral("Blei"));
        ExpectText(s, 1, 0, QStringLiteral("\u00b5g/L"));
        ExpectText(s, 1, 1, QStringLiteral("\U0001F9EA"));
        EXPECT_EQ(s.rowCount(), 2);
    }
    // A NUL anywhere, also one UTF-16 spells, and UTF-16 without its mark.
    for (const QByteArray& bytes : {QByteArray("a,\0b,c\n", 7),
                                    QByteArray("\xFF\xFE"
                                               "a\0,\0\0\0",
                                               8),
                                    little.mid(2)}) {
        const QString message = ErrorOf([&] { Workbook::openCsv(WriteCsv(dir, bytes)); });
        EXPECT_TRUE(message.contains(QLatin1String("not a text file (it holds a NUL byte)"))) << message.toStdString();
    }
}

// UTF-16 text has two bytes a character: a last byte alone would be lost.
TEST(Csv, Utf16OfAnOddNumberOfBytesIsRefused)
{
    test::TempFolder dir;
    for (const QByteArray& bytes : {QByteArray("\xFF\xFE"
                                               "a\0,\0b\0c",
                                               9),
                                    QByteArray("\xFE\xFF\0a\0,\0b\0", 9)}) {
        const QString message = ErrorOf([&] { Workbook::openCsv(WriteCsv(dir, bytes)); });
        EXPECT_TRUE(
            message.endsWith(QLatin1String("it is not a text file (its UTF-16 text has an odd number of bytes).")))
            << message.toStdString();
    }
}

TEST(Csv, SeparatorAndEncodingAreDecidedSoundly)
{
    test::TempFolder dir;
    const struct {
        QByteArray bytes;
        int column;
        int row;
        const char* text;
    } cases[] = {
        {"Param;Wert\nBlei;0,5\n", 1, 1, "0,5"},
        {"Blei;Caf\xe9;1.000,5\n", 2, 0, "1.000,5"},
        {"Blei;Caf\xe9;1.000,5\n", 1, 0, "Caf\u00e9"},  // Windows-1252
        // Semicolons inside quotes do not count: the separator stays ','.
        {"\"a;b;c;d\",e\n\"1;2\",045001\n", 0, 1, "1;2"},
        {"\"a;b;c;d\",e\n\"1;2\",045001\n", 1, 1, "045001"},
        // One bad byte spoils only its own field.
        {"\xc2\xb5g/L,Caf\xe9\n", 0, 0, "\u00b5g/L"},
        {"\xc2\xb5g/L,Caf\xe9\n", 1, 0, "Caf\u00e9"},
        {"a,\"x\"\"y\"z\n", 1, 0, "x\"yz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        Workbook csv = Workbook::openCsv(WriteCsv(dir, c.bytes));
        ExpectText(csv.sheet(0), c.column, c.row, QString::fromUtf8(c.text));
    }
}

// Fields of every length up to a few times sixteen bytes, each with a byte of
// another kind at every place: a Windows-1252 byte, a UTF-8 character, a
// quote kept inside an unquoted field; and the three line ends.
TEST(Csv, FieldsOfEveryLengthAndPlace)
{
    test::TempFolder dir;
    constexpr int kRows = 60;
    constexpr int kColumns = 9;
    const char* const ends[] = {"\n", "\r\n", "\r"};
    QByteArray bytes;
    std::vector<std::vector<QString>> expected(kRows, std::vector<QString>(kColumns));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int length = (r * 7 + c * 3) % 41;
            QByteArray field(length, 'a');
            for (int i = 0; i < length; ++i)
                field[i] = char('a' + (r + c + i) % 26);
            const int at = length > 1 ? 1 + (r + c) % (length - 1) : 0;
            QString text = QString::fromLatin1(field);
            switch ((r + c) % 4) {
            case 1:
                if (length > 0) {
                    field[at] = '\xE9';  // not UTF-8: the field reads as Windows-1252
                    text[at] = QChar(0xE9);
                }
                break;
            case 2:
                if (length > 0) {
                    field.replace(at, 1, "\xC2\xB5");
                    text[at] = QChar(0xB5);
                }
                break;
            case 3:
                if (length > 1) {
                    field[at] = '"';
                    text[at] = QLatin1Char('"');
                }
                break;
            default:
                break;
            }
            if (c)
                bytes += ',';
            bytes += field;
            expected[size_t(r)][size_t(c)] = text;
        }
        bytes += ends[r % 3];
    }
    Workbook csv = Workbook::openCsv(WriteCsv(dir, bytes));
    const Sheet& s = csv.sheet(0);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QString& text = expected[size_t(r)][size_t(c)];
            if (text.isEmpty())
                EXPECT_FALSE(s.cell(c, r)) << c << "," << r;
            else
                ExpectText(s, c, r, text);
        }
    }
    EXPECT_EQ(s.rowCount(), kRows);
}

TEST(Csv, FarFieldsAreHeldSparselyAndLimitsAreKept)
{
    test::TempFolder dir;
    Workbook far = Workbook::openCsv(test::FixturePath(QStringLiteral("sheets/corpus/csv/far-field.csv")));
    const Sheet& s = far.sheet(0);
    EXPECT_EQ(s.cellCount(), 2u);
    ExpectText(s, 700, 0, QStringLiteral("x"));
    ExpectText(s, 0, 61, QStringLiteral("y"));
    EXPECT_LT(s.bytes(), 256u);

    const struct {
        QByteArray bytes;
        const char* reason;
    } refused[] = {
        {"a,\"never closed\n", "quoted field is not closed"},
        {QByteArray(kMaxSheetColumns, ',') + "x\n", "more than 1048576 rows or 16384 columns"},
    };
    for (const auto& c : refused) {
        const QString message = ErrorOf([&] { Workbook::openCsv(WriteCsv(dir, c.bytes)); });
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
    }
}

}  // namespace
