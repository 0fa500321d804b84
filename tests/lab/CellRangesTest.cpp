/*
 * Tests conversion between column numbers and letters, the splitting and parsing of range texts
 * such as "[2]C3:C10", and SheetGrid, which turns typed cells into display text and reads ranges
 * from a fixture workbook or CSV files. The range cases share one grid, so the later ColumnCount
 * and Text checks see what the earlier ranges loaded. Text takes a column and then a row, with
 * column letters in row 0 and row numbers in column 0.
 */
#include "lab/CellRanges.h"
#include "lab/SheetGrid.h"
#include "platform/DateText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace orvo;

namespace {

TEST(CellRanges, ColumnLettersBothWays)
{
    // Letters count in base 26 with no zero digit: AZ is 1*26+26 = 52 and BA is 2*26+1 = 53, so ZZ
    // at 26*26+26 = 702 is the last two-letter column.
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnNumberToLetters(c.number), QLatin1String(c.letters));
        EXPECT_EQ(ColumnLettersToNumber(QLatin1String(c.letters)), c.number);
    }
    // Numbers past 702 give an empty string and three-letter texts give 0, so only one or two
    // letters are accepted.
    EXPECT_EQ(ColumnNumberToLetters(703), QString());
    EXPECT_EQ(ColumnLettersToNumber(QString()), 0);
    EXPECT_EQ(ColumnLettersToNumber(QStringLiteral("ABC")), 0);
    // 'a' is 32 code points above 'A', so it counts as 32+1 = 33 and not as 1.
    EXPECT_EQ(ColumnLettersToNumber(QStringLiteral("a")), 33);  // not folded
    // A single cell is still written as a full first:last pair.
    EXPECT_EQ(FormatCellRange(2, 7, 2, 7), QStringLiteral("B7:B7"));
}

TEST(CellRanges, RangeTextsSplitAndParse)
{
    // A missing or non-numeric sheet prefix gives sheet 1. The range keeps only one character
    // after the reference, so a following multiplier or second range is dropped while the operator
    // sign stays.
    const struct {
        const char* text;
        int sheet;
        const char* range;
    } splits[] = {
        {"[2]C3:C10", 2, "C3:C10"}, {"A1:A3", 1, "A1:A3"},          {"[x]A1:A3", 1, "A1:A3"},
        {"[1]A1:A3*2", 1, "A1:A3*"}, {"[1]A1:A3+[2]B1:B3", 1, "A1:A3+"}, {"[1]A1:A3-", 1, "A1:A3-"},
    };
    for (const auto& c : splits) {
        SCOPED_TRACE(c.text);
        const SCellRangeText split = SplitCellRangeText(QLatin1String(c.text));
        EXPECT_EQ(split.Sheet, c.sheet);
        EXPECT_EQ(split.Range, QLatin1String(c.range));
    }
    // Parsing ignores a trailing operator sign, but a text without a colon, even a single cell,
    // throws CellRangeError.
    const SCellReference r = ParseCellReference(QStringLiteral("AA3:AB10*"));
    EXPECT_EQ(r.FirstColumn, 27);
    EXPECT_EQ(r.FirstRow, 3);
    EXPECT_EQ(r.LastColumn, 28);
    EXPECT_EQ(r.LastRow, 10);
    EXPECT_THROW(ParseCellReference(QStringLiteral("B7")), CellRangeError);
    EXPECT_THROW(ParseCellReference(QString()), CellRangeError);
}

TEST(SheetGrid, CellTextsFollowTheirTypes)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    auto text = [&](CellType type, double number, bool boolean = false, const QString& s = QString()) {
        SheetCell cell;
        cell.Type = type;
        cell.Number = number;
        cell.Boolean = boolean;
        cell.Text = s;
        bool written = false;
        const QString result = SheetCellText(cell, &written, locale);
        return written ? result : QStringLiteral("<none>");
    };
    // The fraction in 45000.75 is dropped, while 40000 and 50000 print as plain numbers, so only
    // some Float values are shown as dates.
    EXPECT_EQ(text(CellType::Float, 45000), ShortDateText(QDate(2023, 3, 15), locale));
    EXPECT_EQ(text(CellType::Float, 45000.75), ShortDateText(QDate(2023, 3, 15), locale));
    EXPECT_EQ(text(CellType::Float, 40000), QStringLiteral("40000"));
    EXPECT_EQ(text(CellType::Float, 50000), QStringLiteral("50000"));
    EXPECT_EQ(text(CellType::Float, 0.125), QStringLiteral("0.125"));
    EXPECT_EQ(text(CellType::Boolean, 0, true), QStringLiteral("Yes"));
    EXPECT_EQ(text(CellType::Boolean, 0, false), QStringLiteral("No"));
    EXPECT_EQ(text(CellType::String, 0, false, QStringLiteral("Lead")), QStringLiteral("Lead"));
    // Blank, error and formula cells write nothing, even with a number set.
    for (CellType other : {CellType::Blank, CellType::Error, CellType::FloatFormula, CellType::StringFormula})
        EXPECT_EQ(text(other, 3), QStringLiteral("<none>"));
}

TEST(SheetGrid, RangesReadTheirSheetOfTheWorkbook)
{
    const QString book = test::FixturePath(QStringLiteral("sheets/book.xlsx"));
    SheetGrid grid;
    // Each range reads the sheet its prefix names. With several columns only the first is read, a
    // reversed range gives nothing, and only the first range of a combined text counts.
    const struct {
        const char* range;
        QStringList values;
    } cases[] = {
        {"[2]C3:C10", {"c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}},
        {"[1]A1:C1", {"Parameter", "Result", "Units"}},
        {"[1]A3:C6", {"Zinc", "Sampled", "Detected", "Sum"}},  // down the first column only
        {"[1]B7:B7", {""}},
        {"[1]A1:A20000", {"Parameter"}},
        {"[1]A1:C20000", {"Parameter", "Result", "Units"}},
        {"[1]C5:C3", {}},
        {"A1:A2", {"Parameter", "Lead"}},
        {"[1]A1:A2*2", {"Parameter", "Lead"}},
        {"[1]A1:A2+[2]B1:B3", {"Parameter", "Lead"}},
        {"[1]$A$1:$A$3", {"1", "2", "3"}},  // the row-number column
        {"[1]a1:a2", {"", ""}},             // column 33 lies outside the sheet
        {"[1]AA7:AA7", {"far"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(grid.EvaluateCellRange(QLatin1String(c.range), book), c.values);
    }
    // Reaching AA widened the grid to 28 columns: 27 sheet columns plus the row-number column.
    EXPECT_EQ(grid.ColumnCount(), 28);  // grew for column AA
    EXPECT_EQ(grid.Text(27, 0), QStringLiteral("AA"));
    EXPECT_EQ(grid.Text(2, 6), QString());  // the formula cell B6 stays empty
    EXPECT_THROW(grid.EvaluateCellRange(QStringLiteral("[1]B7"), book), CellRangeError);
}

TEST(SheetGrid, ASecondFileOnTheSamePageKeepsWhatItLacks)
{
    test::TempFolder dir;
    const QString first = dir.file(QStringLiteral("first.csv"));
    const QString second = dir.file(QStringLiteral("second.csv"));
    test::WriteFileBytes(first, "a,b\nc,d\n");
    test::WriteFileBytes(second, "x\n");
    SheetGrid grid;
    grid.LoadWorkbook(first);
    // The second file overwrites only the cells it holds, so "d" from the first file stays at
    // column 2, row 2 until ClearCells empties the grid.
    grid.LoadWorkbook(second);
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.Text(2, 2), QStringLiteral("d"));
    grid.ClearCells();
    EXPECT_EQ(grid.Text(2, 2), QString());

    // A name holding ".xls" is read as a workbook, whatever follows.
    const QString misnamed = dir.file(QStringLiteral("data.xls.csv"));
    test::WriteFileBytes(misnamed, "a,b\n");
    // The CSV text cannot be read as a workbook, so loading throws WorkbookError.
    EXPECT_THROW(grid.LoadWorkbook(misnamed), WorkbookError);
}

}  // namespace
