#include "platform/DateText.h"
#include "sheetimport/CellRanges.h"
#include "sheetimport/SheetGrid.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvo;

namespace {

QString Fixture(const char* name)
{
    return test::FixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

TEST(CellRanges, ColumnLettersBothWays)
{
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnNumberToLetters(c.number), QLatin1String(c.letters));
        EXPECT_EQ(ColumnLettersToNumber(QLatin1String(c.letters)), c.number);
    }
    const struct {
        const char* letters;
        int number;
    } readings[] = {{"a", 1}, {"aa", 27}, {"$A", 1}, {"$x$f$d", 16384}, {"", 0}, {"$", 0}, {"A1", 0}, {"A-", 0}};
    for (const auto& c : readings)
        EXPECT_EQ(ColumnLettersToNumber(QLatin1String(c.letters)), c.number) << c.letters;
    EXPECT_GT(ColumnLettersToNumber(QStringLiteral("ZZZZZZZZZZZZZZ")), 16384);  // past the sheet, no overflow
    EXPECT_EQ(ColumnNumberToLetters(0), QString());
    EXPECT_EQ(FormatCellRange(2, 7, 2, 7), QStringLiteral("B7:B7"));
}

TEST(CellRanges, RangeTextsSplitAndParse)
{
    const struct {
        const char* text;
        int sheet;
        const char* range;
    } splits[] = {
        {"[2]C3:C10", 2, "C3:C10"},  {"A1:A3", 1, "A1:A3"},
        {"[x]A1:A3", 1, "A1:A3"},    {"[]A1:A3", 1, "A1:A3"},
        {"[2.5]A1:A3", 1, "A1:A3"},  {"[0]A1:A3", 0, "A1:A3"},
        {"[1]A1:A3*2", 1, "A1:A3*"}, {"[1]A1:A3+[2]B1:B3", 1, "A1:A3+"},
        {"[1]A1:A3-", 1, "A1:A3-"},
    };
    for (const auto& c : splits) {
        SCOPED_TRACE(c.text);
        const SCellRangeText split = SplitCellRangeText(QLatin1String(c.text));
        EXPECT_EQ(split.Sheet, c.sheet);
        EXPECT_EQ(split.Range, QLatin1String(c.range));
    }
    const SCellReference r = ParseCellReference(QStringLiteral("$aa$3:AB10*"));
    EXPECT_EQ(r.FirstColumn, 27);
    EXPECT_EQ(r.FirstRow, 3);
    EXPECT_EQ(r.LastColumn, 28);
    EXPECT_EQ(r.LastRow, 10);
}

TEST(CellRanges, RangesThatCannotBeReadAreRefusedByName)
{
    const char* refused[] = {
        "[1]B7:",                // no last cell
        "",                      // nothing
        "[1]1:3",                // no letters: the row-number column
        "[1]$1:$3",              // the same with "$"
        "[1]A1B2",               // no last column
        "[1]A-1:A2",             // not letters
        "[1]XFE1:XFE2",          // past the last column
        "[1]A0:A2",              // above the first row
        "[1]A1048577:A1048577",  // a first row past the last row
        "[0]A1:A2",
        "[-1]A1:A2",
        "[256]A1:A2",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            ParseCellRangeText(QLatin1String(text));
            ADD_FAILURE() << "read";
        } catch (const CellRangeError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The cell range \"%1\" cannot be read.").arg(QLatin1String(text)));
        }
    }
    // One cell alone is refused with the form that reads: the cell as the
    // first and the last of its range, before any operator suffix.
    const struct {
        const char* text;
        const char* form;
    } oneCell[] = {
        {"B1", "B1:B1"},
        {"[1]B7", "[1]B7:B7"},
        {"[x]$c$3", "[x]$c$3:$c$3"},
        {"[2]AA10*2", "[2]AA10:AA10*2"},
        {"[1]C26+[2]B1:B3", "[1]C26:C26+[2]B1:B3"},
    };
    for (const auto& c : oneCell) {
        SCOPED_TRACE(c.text);
        try {
            ParseCellRangeText(QLatin1String(c.text));
            ADD_FAILURE() << "read";
        } catch (const CellRangeError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The cell range \"%1\" cannot be read: write one cell as %2.")
                                       .arg(QLatin1String(c.text), QLatin1String(c.form)));
        }
        EXPECT_NO_THROW(ParseCellRangeText(QLatin1String(c.form)));
    }
    const SCellRange last = ParseCellRangeText(QStringLiteral("[255]xfd1048576:XFD1048576"));
    EXPECT_EQ(last.Sheet, 255);
    EXPECT_EQ(last.Cells.LastColumn, 16384);
    EXPECT_EQ(last.Cells.LastRow, 1048576);
    // A last row past the sheet, whatever its size, stands for the first row,
    // as any last row above 10000 does.
    for (const char* text : {"[1]B3:B1048577", "[1]B3:B99999999999", "[x]B3:B99999999999999999999999"}) {
        SCOPED_TRACE(text);
        const SCellRange far = ParseCellRangeText(QLatin1String(text));
        EXPECT_EQ(far.Sheet, 1);
        EXPECT_EQ(far.Cells.FirstRow, 3);
        EXPECT_EQ(far.Cells.LastRow, 3);
    }
}

TEST(SheetGrid, CellTextsFollowTheirTypes)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    auto text = [&](CellType type, double number, bool date = false, bool boolean = false,
                    const QString& s = QString()) {
        SheetCell cell;
        cell.Type = type;
        cell.Number = number;
        cell.Date = date;
        cell.Boolean = boolean;
        cell.Text = s;
        bool written = false;
        const QString result = SheetCellText(cell, &written, locale);
        return written ? result : QStringLiteral("<none>");
    };
    const QString march15 = ShortDateText(QDate(2023, 3, 15), locale);
    EXPECT_EQ(text(CellType::Float, 45000), QStringLiteral("45000"));  // a plain number stays one
    EXPECT_EQ(text(CellType::Float, 45000, true), march15);
    EXPECT_EQ(text(CellType::Float, 45000.75, true), march15);
    EXPECT_EQ(text(CellType::Float, 50000), QStringLiteral("50000"));
    EXPECT_EQ(text(CellType::Float, 0.125), QStringLiteral("0.125"));
    EXPECT_EQ(text(CellType::Boolean, 0, false, true), QStringLiteral("Yes"));
    EXPECT_EQ(text(CellType::Boolean, 0, false, false), QStringLiteral("No"));
    EXPECT_EQ(text(CellType::String, 0, false, false, QStringLiteral("Lead")), QStringLiteral("Lead"));
    // Formulas give their cached values.
    EXPECT_EQ(text(CellType::FloatFormula, 3), QStringLiteral("3"));
    EXPECT_EQ(text(CellType::FloatFormula, 45000, true), march15);
    EXPECT_EQ(text(CellType::StringFormula, 0, false, false, QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(text(CellType::BooleanFormula, 0, false, true), QStringLiteral("Yes"));
    for (CellType other : {CellType::Blank, CellType::Error, CellType::ErrorFormula, CellType::None})
        EXPECT_EQ(text(other, 3), QStringLiteral("<none>"));
}

TEST(SheetGrid, RangesReadTheirSheetOfTheWorkbookReadOnce)
{
    SheetGrid grid;
    grid.LoadWorkbook(Fixture("book.xlsx"));
    EXPECT_EQ(grid.SheetNames(), QStringList({"Results", "Second"}));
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
        {"[1]$A$1:$A$3", {"Parameter", "Lead", "Zinc"}},
        {"[1]a1:a2", {"Parameter", "Lead"}},
        {"[1]AA7:AA7", {"far"}},
        // Texts that saved scripts may hold: no sheet number reads sheet 1,
        // and a last row past the sheet stands for the first.
        {"[x]A1:A2", {"Parameter", "Lead"}},
        {"[]A1:A2", {"Parameter", "Lead"}},
        {"[1]A1:A1048577", {"Parameter"}},
        {"[1]A1:C99999999999", {"Parameter", "Result", "Units"}},
        {"[1]B4:B5", {"45000", "Yes"}},  // a plain number, and a boolean
        {"[2]C1:C1", {"c1"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(grid.EvaluateCellRange(QLatin1String(c.range)), c.values);
    }
    EXPECT_EQ(grid.Page(), 2);
    // A sheet the file lacks gives no values, not empty ones.
    EXPECT_THROW(grid.EvaluateCellRange(QStringLiteral("[3]A1:A2")), CellRangeError);
    EXPECT_EQ(grid.Page(), 2);
    // A column read at once gives each row's text, gaps and rows past the
    // sheet's end included.
    const struct {
        const char* range;
        int column;
    } columns[] = {{"[1]A1:A300", 1}, {"[1]B2:B12", 2}, {"[1]AA1:AA9", 27}, {"[2]C1:C12", 3}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.range);
        const QStringList values = grid.EvaluateCellRange(QLatin1String(c.range));
        const SCellReference cells = ParseCellRangeText(QLatin1String(c.range)).Cells;
        ASSERT_EQ(values.size(), cells.LastRow - cells.FirstRow + 1);
        for (int row = cells.FirstRow; row <= cells.LastRow; ++row)
            EXPECT_EQ(values[row - cells.FirstRow], grid.Text(c.column, row)) << row;
    }
    EXPECT_EQ(grid.ColumnCount(), 28);  // grew for column AA
    EXPECT_EQ(grid.Text(27, 0), QStringLiteral("AA"));
    EXPECT_THROW(grid.EvaluateCellRange(QStringLiteral("[1]B7")), CellRangeError);
    EXPECT_THROW(grid.EvaluateCellRange(QStringLiteral("[1]$1:$3")), CellRangeError);
}

TEST(SheetGrid, EveryFormatGivesDatesBooleansAndCachedValuesAsItsFileMeansThem)
{
    const QString march15 = ShortDateText(QDate(2023, 3, 15));
    const struct {
        const char* file;
        const char* range;
        QStringList values;
    } cases[] = {
        {"forms.xlsx", "[1]A1:E1", {"45000", march15, march15, "45000", "45000"}},
        {"forms.xlsx", "[1]A2:E2", {"2", "ab", "Yes", "", march15}},
        {"forms.xlsx", "[1]A4:B4", {march15, march15}},
        {"forms.xls", "[1]A1:D1", {"45000", march15, "Yes", "No"}},
        {"forms.xls", "[1]A2:A2", {"5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        SheetGrid grid;
        grid.LoadWorkbook(Fixture(c.file));
        EXPECT_EQ(grid.EvaluateCellRange(QLatin1String(c.range)), c.values);
    }
}

// Error values give no text, and a range names them with their place among
// its values and their text, when the file gives it: across a row, down a
// column, and down a column past the sheet's end.
TEST(SheetGrid, ARangeNamesItsErrorValues)
{
    const struct {
        const char* file;
        const char* range;
        QStringList values;
        std::vector<SErrorValue> errors;
    } cases[] = {
        {"values.xlsx", "[1]F2:H2", {"", "", "0.5"}, {{0, "#NUM!"}, {1, "#NULL!"}}},
        {"values.xlsx", "[1]A1:A4", {"12", "", "C-42", ""}, {{1, "#N/A"}}},
        {"values.xls", "[1]B1:B3", {"", "", "42"}, {{1, "#DIV/0!"}}},
        {"lab.csv", "[1]A26:A27", {"Arsenic", "Lead"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.range);
        SheetGrid grid;
        grid.LoadWorkbook(Fixture(c.file));
        std::vector<SErrorValue> errors;
        EXPECT_EQ(grid.EvaluateCellRange(QLatin1String(c.range), &errors), c.values);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(SheetGrid, AFarCellGrowsTheGridWithoutACellPerRow)
{
    SheetGrid grid;
    grid.LoadWorkbook(Fixture("corpus/xlsx/far-cell.xlsx"));
    EXPECT_EQ(grid.RowCount(), kMaxSheetRows + 1);
    EXPECT_EQ(grid.ColumnCount(), kMaxSheetColumns + 1);
    EXPECT_EQ(grid.Text(kMaxSheetColumns, kMaxSheetRows), QStringLiteral("1"));
    EXPECT_EQ(grid.Text(kMaxSheetColumns, 0), QStringLiteral("XFD"));
    EXPECT_EQ(grid.Text(0, kMaxSheetRows), QStringLiteral("1048576"));
    EXPECT_EQ(grid.EvaluateCellRange(QStringLiteral("[1]XFD1048576:XFD1048576")), QStringList({"1"}));
}

TEST(SheetGrid, LoadingAFileEmptiesTheGridOfTheFileBefore)
{
    test::TempFolder dir;
    const QString first = dir.file(QStringLiteral("first.csv"));
    const QString second = dir.file(QStringLiteral("second.csv"));
    test::WriteFileBytes(first, "a,b\nc,d\n");
    test::WriteFileBytes(second, "x\n");
    SheetGrid grid;
    grid.LoadWorkbook(first);
    EXPECT_EQ(grid.Text(2, 2), QStringLiteral("d"));
    grid.LoadWorkbook(second);
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.Text(2, 2), QString());

    // A file that cannot be read leaves nothing of the one before.
    const QString broken = dir.file(QStringLiteral("broken.csv"));
    test::WriteFileBytes(broken, "a,\"open\n");
    EXPECT_THROW(grid.LoadWorkbook(broken), WorkbookError);
    EXPECT_FALSE(grid.HasWorkbook());
    EXPECT_EQ(grid.Text(1, 1), QString());
    EXPECT_EQ(grid.EvaluateCellRange(QStringLiteral("[1]A1:A1")), QStringList({""}));
}

// The last suffix of the name chooses the reader; a name without one of the
// four is read by what its first bytes are. A suffix inside the name or a
// folder's name never counts.
TEST(SheetGrid, TheReaderIsChosenByTheLastSuffixOrTheFirstBytes)
{
    test::TempFolder dir;
    QDir(dir.path()).mkdir(QStringLiteral("x.xlsx.d"));
    const QByteArray xlsx = test::ReadFileBytes(Fixture("book.xlsx"));
    const QByteArray xls = test::ReadFileBytes(Fixture("book.xls"));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* a1;  // nullptr: refused
    } cases[] = {
        {"lab.xls.csv", "a,b\n", "a"},    {"x.xlsx.d/data.csv", "a,b\n", "a"}, {"x.xlsx.d/data", "a,b\n", "a"},
        {"notes.xlsx.txt", "a;b\n", "a"}, {"BOOK.XLSX", xlsx, "Parameter"},    {"book.dat", xlsx, "Parameter"},
        {"book", xls, "Parameter"},       {"book.xls.bak", xls, "Parameter"},  {"text.xlsx", "a,b\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QLatin1String(c.name));
        test::WriteFileBytes(path, c.bytes);
        SheetGrid grid;
        if (!c.a1) {
            EXPECT_THROW(grid.LoadWorkbook(path), WorkbookError);
            continue;
        }
        try {
            grid.LoadWorkbook(path);
        } catch (const WorkbookError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(grid.Text(1, 1), QLatin1String(c.a1));
    }
}

// A named pipe, or anything else that is no regular file, is refused before
// it is read from: reading a pipe waits for a writer that never comes.
TEST(SheetGrid, OnlyARegularFileIsOpened)
{
    test::TempFolder dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
    for (const char* name : {"pipe.csv", "pipe.xlsx", "pipe", "folder.csv"}) {
        SCOPED_TRACE(name);
        const QString path = dir.file(QLatin1String(name));
        if (!QFileInfo::exists(path)) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        std::atomic<bool> done = false;
        QString message;
        std::thread load([&] {
            try {
                SheetGrid().LoadWorkbook(path);
            } catch (const WorkbookError& e) {
                message = e.message();
            }
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            // A writer ends the wait, and its closing the read.
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "the load waited on the pipe";
        }
        load.join();
        EXPECT_TRUE(message.contains(QLatin1String("not a regular file"))) << message.toStdString();
    }
}

}  // namespace
