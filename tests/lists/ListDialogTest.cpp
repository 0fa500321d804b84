/*
 * Tests the strict text-to-number conversions and their text forms, the placeholder-row rules of
 * the list grids, ID allocation, the group dialog's bottom buttons, and whether every listed help
 * page is present and linked. The conversion and grid tests call the free functions directly on
 * fixed locales and a bare QTableWidget, so their results do not follow the machine's settings.
 * The help test reads the shipped help folder beside the project.
 */
#include "ListsFixture.h"

#include "lists/GroupForm.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <optional>

using namespace orvo;

namespace {

// Fixed locales: English uses "." for decimals, German and French use ",", so one text can be read
// or refused depending on the locale passed.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

// Turns StrictFloat's ConversionError into an empty optional, so valid and refused texts compare
// in one EXPECT_EQ.
std::optional<double> ReadFloat(const QString& text, const QLocale& locale)
{
    try {
        return StrictFloat(text, locale);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

TEST(ListConversions, FloatsTakeAPointOrTheLocalesCommaButNoGroupSeparator)
{
    // An empty value means the text must be refused. For example, "1.5" still reads as 1.5 in
    // German, while "1,000.5" in English and both French grouped forms are refused. "inf", "nan"
    // and the overflowing "1e999" are refused too.
    const struct {
        const char* text;
        const QLocale& locale;
        std::optional<double> value;
    } cases[] = {
        {"1.5", kEnglish, 1.5},   {"1,5", kGerman, 1.5},    {"1.5", kGerman, 1.5},       {" -2.25 ", kEnglish, -2.25},
        {"1E-5", kEnglish, 1e-5}, {"1,5e3", kGerman, 1500}, {"1,5", kEnglish, {}},       {"1,000.5", kEnglish, {}},
        {"1.000,5", kGerman, {}}, {"1,0,0", kGerman, {}},   {"1\u202f000", kFrench, {}}, {"1 000", kFrench, {}},
        {"", kEnglish, {}},       {"  ", kEnglish, {}},     {"abc", kEnglish, {}},       {"3 days", kEnglish, {}},
        {"inf", kEnglish, {}},    {"nan", kEnglish, {}},    {"1e999", kEnglish, {}},
    };
    // The text and locale name are streamed so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(ReadFloat(QString::fromUtf8(c.text), c.locale), c.value)
            << c.text << " " << c.locale.name().toStdString();

    // With no locale argument, the message must quote the text; FAIL() is reached only if nothing
    // is thrown.
    try {
        StrictFloat(QStringLiteral("x"));
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
    }
}

TEST(ListConversions, IntegersAreStrict)
{
    EXPECT_EQ(StrictInteger(QStringLiteral("42")), 42);
    EXPECT_EQ(StrictInteger(QStringLiteral(" -7 ")), -7);
    // Empty, fractional, grouped, letter-suffixed and eleven-digit texts must each throw.
    for (const char* bad : {"", "1.0", "1,000", "12a", "99999999999"})
        EXPECT_THROW(StrictInteger(QLatin1String(bad)), ConversionError) << bad;
    try {
        StrictInteger(QStringLiteral("1.0"));
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1.0' is not a valid integer value");
    }
}

TEST(ListConversions, FloatTextUsesTheGeneralFormAndTheLocalesSeparator)
{
    EXPECT_EQ(FloatText(1.5, kEnglish), QStringLiteral("1.5"));
    EXPECT_EQ(FloatText(1.5, kGerman), QStringLiteral("1,5"));
    EXPECT_EQ(FloatText(30, kEnglish), QStringLiteral("30"));
    EXPECT_EQ(FloatText(0.00001, kEnglish), QStringLiteral("1E-5"));
    EXPECT_EQ(IntegerText(-12), QStringLiteral("-12"));
}

// The placeholder rules of the grid editors.
TEST(ListGrid, PlaceholderAddAndRemove)
{
    // Three columns, with column 2 read-only and highlighted, and a placeholder row whose texts
    // are "", "mL" and "0".
    QTableWidget grid(0, 3);
    MarkReadOnlyColumn(grid, 2, Qt::yellow);
    const QStringList placeholder = {"", "mL", "0"};

    // With no data, one disabled placeholder row is shown, and StoredListGridRows leaves it out.
    FillListGrid(grid, {}, placeholder);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(GridRowTexts(grid, 0), placeholder);
    EXPECT_TRUE(StoredListGridRows(grid).empty());

    AddListGridRow(grid, {"a", "L", "1"});  // reuses the placeholder row
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(grid.isEnabled());
    AddListGridRow(grid, {"b", "L", "2"});  // appends
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    // A row appended later still has the read-only column, not only the rows present when it was
    // marked.
    EXPECT_FALSE(grid.item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(StoredListGridRows(grid), (std::vector<QStringList>{{"a", "L", "1"}, {"b", "L", "2"}}));

    // Removal acts on the current row, so row 0 ("a") goes and "b" stays.
    grid.setCurrentCell(0, 0);
    RemoveListGridRow(grid, placeholder);
    EXPECT_EQ(StoredListGridRows(grid), (std::vector<QStringList>{{"b", "L", "2"}}));
    RemoveListGridRow(grid, placeholder);  // the only data row
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_EQ(GridRowTexts(grid, 0), placeholder);
    EXPECT_TRUE(StoredListGridRows(grid).empty());

    FillListGrid(grid, {{"x", "g", "4"}}, placeholder);  // filled again: enabled again
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(GridRows(grid), (std::vector<QStringList>{{"x", "g", "4"}}));
}

TEST(ListGrid, NextIDs)
{
    // The next ID is one more than the column's largest value: 3, 12 and 7 give 13. The third
    // argument acts as a floor, so an empty list with floor 9999 gives 10000, and so does a
    // largest value of 12. A non-numeric ID throws.
    const std::vector<QStringList> rows = {{"3"}, {"12"}, {"7"}};
    EXPECT_EQ(NextIDInColumn(rows, 0), 13);
    EXPECT_EQ(NextIDInColumn({}, 0), 1);
    EXPECT_EQ(NextIDInColumn({}, 0, 1), 2);           // companies and personnel
    EXPECT_EQ(NextIDInColumn(rows, 0, 9999), 10000);  // regulations
    EXPECT_THROW(NextIDInColumn({{"x"}}, 0), ConversionError);
}

TEST(ListDialog, BottomButtonRow)
{
    // Built without activation, so Activated is still false; the object names must be findable by
    // findChild.
    TORVOGroupForm form;
    EXPECT_EQ(form.OkBtn->text(), QStringLiteral("Ok"));
    EXPECT_EQ(form.OkBtn->toolTip(), QStringLiteral("Press to save changes and exit"));
    EXPECT_TRUE(form.OkBtn->isDefault());
    EXPECT_EQ(form.CancelBtn->toolTip(), QStringLiteral("Press to exit without saving changes"));
    EXPECT_EQ(form.HelpBtn->text(), QStringLiteral("Help"));
    EXPECT_EQ(form.HelpBtn->toolTip(), QStringLiteral("Press for more information on using this form"));
    for (const char* name : {"OkBtn", "CancelBtn", "HelpBtn", "GroupListBox"})
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_FALSE(form.Activated);
}

TEST(ListDialog, EveryHelpPageIsThereAndListedInTheContents)
{
    // Each ID needs both its page file and an href to it in index.html; the streamed ID names the
    // failing page.
    const QString folder = orvo::test::ProjectHelpFolder();
    QFile index(folder + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    for (int id : {7560, 7438, 7490, 7484, 7488, 7489, 7439}) {
        const QString page = QString::number(id) + QStringLiteral(".html");
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + page)) << id;
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + page + QLatin1Char('"'))) << id;
    }
}
