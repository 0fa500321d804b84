/*
 * Tests the workbook and CSV readers. A helper collects every cell a reader reports into a map
 * keyed by zero-based sheet, column and row, and the checks look cells up there. The xlsx and xls
 * fixtures must give the same cells, and the xlsx also keeps booleans, formulas and non-ASCII
 * text. Broken files must throw WorkbookError naming the file, and CSV reading covers quoting,
 * numbers, a byte-order mark, semicolons and single-byte text.
 */
#include "platform/Workbook.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <map>
#include <tuple>

using namespace orvo;

namespace {

using Key = std::tuple<int, int, int>;  // sheet, column, row

// The csv flag, not the file's suffix, picks the reader. The callback stores each reported cell,
// and a later cell with the same key replaces the earlier one.
std::map<Key, SheetCell> ReadAll(const QString& path, bool csv = false)
{
    std::map<Key, SheetCell> cells;
    auto keep = [&](const SheetCell& cell) { cells[{cell.Sheet, cell.Column, cell.Row}] = cell; };
    if (csv)
        ReadCsvFile(path, keep);
    else
        ReadWorkbookFile(path, keep);
    return cells;
}

void ExpectText(const std::map<Key, SheetCell>& cells, Key key, const QString& text)
{
    // ASSERT ends the check before at() could throw on a missing key. The message gives the
    // zero-based column and row.
    ASSERT_TRUE(cells.count(key)) << std::get<1>(key) << "," << std::get<2>(key);
    EXPECT_EQ(cells.at(key).Type, CellType::String);
    EXPECT_EQ(cells.at(key).Text, text);
}

void ExpectNumber(const std::map<Key, SheetCell>& cells, Key key, double number)
{
    ASSERT_TRUE(cells.count(key)) << std::get<1>(key) << "," << std::get<2>(key);
    EXPECT_EQ(cells.at(key).Type, CellType::Float);
    EXPECT_DOUBLE_EQ(cells.at(key).Number, number);
}

// Each test case gets a fixture file name. The instantiation below names the cases "xlsx" and
// "xls" by the file's suffix.
class Workbooks : public ::testing::TestWithParam<const char*> {};

TEST_P(Workbooks, ReportEveryStoredCellOfEverySheet)
{
    const auto cells = ReadAll(test::FixturePath(QStringLiteral("sheets/") + QLatin1String(GetParam())));
    ExpectText(cells, {0, 0, 0}, QStringLiteral("Parameter"));
    ExpectText(cells, {0, 0, 1}, QStringLiteral("Lead"));
    ExpectNumber(cells, {0, 1, 1}, 0.125);
    ExpectNumber(cells, {0, 1, 2}, 12);
    ExpectNumber(cells, {0, 1, 3}, 45000);
    // Indices are zero-based: A is 0 and Z is 25, so AA is 26, and row 7 is 6.
    ExpectText(cells, {0, 26, 6}, QStringLiteral("far"));  // column AA, row 7
    for (int r = 0; r < 10; ++r)
        ExpectText(cells, {1, 2, r}, QStringLiteral("c%1").arg(r + 1));
    // A cell the file does not store must not be reported at all, not even as an empty cell.
    EXPECT_FALSE(cells.count({1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(XlsxAndXls, Workbooks, ::testing::Values("book.xlsx", "book.xls"),
                         [](const auto& info) { return QFileInfo(QLatin1String(info.param)).suffix().toStdString(); });

TEST(Workbook, XlsxKeepsItsCellTypes)
{
    const auto cells = ReadAll(test::FixturePath(QStringLiteral("sheets/book.xlsx")));
    ASSERT_TRUE(cells.count({0, 1, 4}));
    EXPECT_EQ(cells.at({0, 1, 4}).Type, CellType::Boolean);
    EXPECT_TRUE(cells.at({0, 1, 4}).Boolean);
    ASSERT_TRUE(cells.count({0, 1, 5}));
    EXPECT_EQ(cells.at({0, 1, 5}).Type, CellType::FloatFormula);
    ExpectText(cells, {0, 0, 7}, QStringLiteral("Caf\u00e9 \u2013 \u00b5g/L"));
}

TEST(Workbook, BrokenFilesGiveAClearError)
{
    test::TempFolder dir;
    const QByteArray good = test::ReadFileBytes(test::FixturePath(QStringLiteral("sheets/book.xlsx")));
    // Plain text under an xlsx name, an empty xls, an xlsx cut to half its size, and an xls cut to
    // 600 bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text.xlsx", "Parameter,Result\nLead,1\n"},
        {"empty.xls", ""},
        {"cut.xlsx", good.left(good.size() / 2)},
        {"cut.xls", test::ReadFileBytes(test::FixturePath(QStringLiteral("sheets/book.xls"))).left(600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QLatin1String(c.name));
        test::WriteFileBytes(path, c.bytes);
        try {
            ReadAll(path);
            // FAIL returns from the test, so reaching this line ends the loop. Only a thrown
            // WorkbookError lets the next case run.
            FAIL() << "a broken file was read";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.name)));
        }
    }
    EXPECT_THROW(ReadAll(dir.file(QStringLiteral("missing.xlsx"))), WorkbookError);
}

TEST(Csv, FieldsQuotesNumbersAndEncodings)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("r.csv"));
    // A byte-order mark before the header, both CRLF and LF endings, and quoted fields holding a
    // comma, doubled quotes and a newline. Then an all-empty row, and a row with one field more
    // than the header.
    test::WriteFileBytes(path, "\xEF\xBB\xBFParameter,Result,Note\r\n"
                               "Lead,0.125,\"a, b\"\r\n"
                               "Zinc,-1.5E-3,\"say \"\"hi\"\"\nnext line\"\n"
                               ",,\n"
                               "\"12\",1.234,56,x\n");
    const auto cells = ReadAll(path, true);
    ExpectText(cells, {0, 0, 0}, QStringLiteral("Parameter"));
    ExpectNumber(cells, {0, 1, 1}, 0.125);
    ExpectText(cells, {0, 2, 1}, QStringLiteral("a, b"));
    ExpectNumber(cells, {0, 1, 2}, -0.0015);
    ExpectText(cells, {0, 2, 2}, QStringLiteral("say \"hi\"\nnext line"));
    EXPECT_FALSE(cells.count({0, 0, 3}));  // empty fields give no cell
    // Quoting keeps "12" as text, while the unquoted 1.234 in the next field becomes a number.
    ExpectText(cells, {0, 0, 4}, QStringLiteral("12"));  // quoted stays text
    ExpectNumber(cells, {0, 1, 4}, 1.234);
    ExpectText(cells, {0, 3, 4}, QStringLiteral("x"));

    // Semicolons, a decimal comma kept as text, and Windows-1252 bytes.
    test::WriteFileBytes(path, "Param;Wert\nBlei;0,5\nCaf\xe9;1.000,5\n");
    // Semicolons separate the fields here. Values with a decimal comma stay text, and the byte
    // 0xE9 reads as é.
    const auto european = ReadAll(path, true);
    ExpectText(european, {0, 1, 1}, QStringLiteral("0,5"));
    ExpectText(european, {0, 0, 2}, QStringLiteral("Caf\u00e9"));
    ExpectText(european, {0, 1, 2}, QStringLiteral("1.000,5"));

    // A quote that is never closed makes the whole read throw.
    test::WriteFileBytes(path, "a,\"never closed\n");
    EXPECT_THROW(ReadAll(path, true), WorkbookError);
}

}  // namespace
