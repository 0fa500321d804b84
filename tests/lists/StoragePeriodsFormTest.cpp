/*
 * Tests the storage-periods dialog against the fixture's database. Each test stores periods, opens
 * the form over the reloaded list, edits cells directly or by keyboard, then presses a button and
 * checks the in-memory list, a freshly loaded copy of the table, and any prompts. The grid shows
 * period and units with a hidden, read-only ID column, and keeps one empty row when there are no
 * periods. Ok keeps only rows with a non-blank period, in row order; Cancel and Escape reload the
 * list from the table.
 */
#include "ListsFixture.h"

#include "lists/ListGrid.h"
#include "lists/StoragePeriodRows.h"
#include "lists/StoragePeriodsForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

class StoragePeriodsFormTest : public ListsFixture {
protected:
    // Stores the periods in the table and loads them, then opens the dialog.
    void open(const TStoragePeriods& stored)
    {
        lists.StoragePeriods = stored;
        // Saving and then loading again means the dialog starts from what the table really holds,
        // not only from the assigned vector.
        lists.SaveStoragePeriods();
        lists.LoadStoragePeriods();
        form = std::make_unique<TORVOStoragePeriodsForm>();
        // Lists has to be set before FormActivate, because activation fills the grid from it.
        form->Lists = &lists;
        form->FormActivate();
    }

    QTableWidget& grid() { return *form->StorageGrid; }
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    // Sets the cell text directly, bypassing the cell editor, so no key handling or commit step is
    // involved.
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }

    TStoragePeriods saved()
    {
        // A separate ORVOLists on the same context reads the table afresh, so edits to the
        // fixture's own in-memory list cannot hide what was actually stored.
        ORVOLists fresh(&context);
        fresh.LoadStoragePeriods();
        return fresh.StoragePeriods;
    }

    std::unique_ptr<TORVOStoragePeriodsForm> form;
};

// The fields are ID, period and units, so this row shows as "7", "days", "3".
const SStoragePeriods kWeek{3, 7, QStringLiteral("days")};
const SStoragePeriods kYear{5, 1.5, QStringLiteral("years")};

}  // namespace

TEST_F(StoragePeriodsFormTest, FormLayout)
{
    open({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Storage Periods"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new storage period"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected  storage period"));
    ASSERT_EQ(grid().columnCount(), 3);
    EXPECT_EQ(grid().horizontalHeaderItem(0)->text(), QStringLiteral("Storage Period"));
    EXPECT_EQ(grid().horizontalHeaderItem(1)->text(), QStringLiteral("Units"));
    EXPECT_EQ(grid().horizontalHeaderItem(2)->text(), QStringLiteral("ID"));
    EXPECT_TRUE(grid().isColumnHidden(2));
    // Row 0 exists even for an empty list because of the placeholder row, so its ID cell can be
    // checked.
    EXPECT_FALSE(grid().item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(StoragePeriodUnits(), (QStringList{"hours", "days", "weeks", "months", "years"}));
}

TEST_F(StoragePeriodsFormTest, AnEmptyListShowsOneEnabledRowThatOkStoresWithID1)
{
    open({});
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(row(0), (QStringList{"", "", "1"}));

    type(0, 0, QStringLiteral("30"));
    type(0, 1, QStringLiteral("days"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TStoragePeriods expected = {{1, 30, QStringLiteral("days")}};
    EXPECT_EQ(lists.StoragePeriods, expected);
    EXPECT_EQ(saved(), expected);
}

TEST_F(StoragePeriodsFormTest, AddAppendsAfterTheEmptyRowAndOkSkipsRowsWithoutAPeriod)
{
    open({});
    form->AddBtnClick();
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(row(1), (QStringList{"", "", "2"}));
    type(1, 0, QStringLiteral("12"));
    form->OkBtnClick();
    const TStoragePeriods expected = {{2, 12, QString()}};  // units are not required
    EXPECT_EQ(saved(), expected);
}

TEST_F(StoragePeriodsFormTest, NewIDIsOneMoreThanTheLargestInTheGrid)
{
    open({kYear, kWeek});
    form->AddBtnClick();
    // The stored IDs are 5 and 3, so the first added row gets 5 + 1 = 6 and the next gets 7.
    EXPECT_EQ(row(2), (QStringList{"", "", "6"}));
    form->AddBtnClick();
    EXPECT_EQ(row(3), (QStringList{"", "", "7"}));
    // The ID is read from the third text of each row.
    EXPECT_EQ(NextStoragePeriodID({{"", "", "1"}}), 2);
}

TEST_F(StoragePeriodsFormTest, EmptiedPeriodsAreDroppedAndTheRestKeepTheirRowOrder)
{
    open({kYear, kWeek, {9, 2, QStringLiteral("months")}});
    type(1, 0, QString());
    // A period holding only spaces counts as empty, just like a cleared one.
    type(2, 0, QStringLiteral("  "));
    form->OkBtnClick();
    const TStoragePeriods expected = {kYear};
    EXPECT_EQ(saved(), expected);
}

// The empty row takes the next free ID, not the removed period's or 1 again.
TEST_F(StoragePeriodsFormTest, RemovingTheOnlyRowGivesTheEmptyRowWithAFreeID)
{
    open({kWeek});
    form->RemoveBtnClick();
    ASSERT_EQ(grid().rowCount(), 1);
    // The removed period had ID 3, so the new empty row takes 4.
    EXPECT_EQ(row(0), (QStringList{"", "", "4"}));
    EXPECT_TRUE(grid().isEnabled());
    form->OkBtnClick();
    EXPECT_TRUE(saved().empty());
}

TEST_F(StoragePeriodsFormTest, RemoveDeletesTheCurrentRow)
{
    open({kYear, kWeek});
    // Makes kYear the current row, so kWeek is the only row left.
    grid().setCurrentCell(0, 0);
    form->RemoveBtnClick();
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(0), (QStringList{"7", "days", "3"}));
}

TEST_F(StoragePeriodsFormTest, PeriodsAreShownAndReadInTheUsersLocale)
{
    open({kYear});
    // At this point the default locale writes 1.5 with a decimal point.
    EXPECT_EQ(row(0), (QStringList{"1.5", "years", "5"}));
    EXPECT_EQ(StoragePeriodRows({kYear}, QLocale(QLocale::German, QLocale::Germany)).front().front(),
              QStringLiteral("1,5"));

    // Changing the default locale changes how Ok parses the grid, so "2,25" is read as 2.25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type(0, 0, QStringLiteral("2,25"));
    form->OkBtnClick();
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved().front().StoragePeriod, 2.25);
}

// A period that is not a number is reported; the list, the table and the
// dialog's rows stay as they were, so the entry can be put right.
TEST_F(StoragePeriodsFormTest, APeriodThatIsNotANumberChangesNothing)
{
    open({kYear, kWeek});
    type(0, 0, QStringLiteral("2 weeks"));
    type(1, 0, QStringLiteral("1,000"));
    // Clicking the button, rather than calling the slot, also covers the connection from the
    // button to Ok.
    form->OkBtn->click();

    // Only the first row's entry is reported, even though the second row was edited too.
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("'2 weeks' is not a valid floating point value (row 1, column \"Storage Period\")."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_NE(form->result(), QDialog::Accepted);
    const TStoragePeriods before = {kYear, kWeek};
    EXPECT_EQ(lists.StoragePeriods, before);
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(row(0).front(), QStringLiteral("2 weeks"));
    // Focus goes to the offending cell so that it can be corrected straight away.
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(grid().currentColumn(), 0);
}

TEST_F(StoragePeriodsFormTest, CancelAndEscapeReloadTheList)
{
    open({kWeek});
    for (int way = 0; way < 2; ++way) {
        // The vector is changed without saving, so only a reload from the table can remove kYear
        // again.
        lists.StoragePeriods.push_back(kYear);  // as if stored by another step
        if (way == 0)
            form->CancelBtn->click();
        else
            form->reject();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        const TStoragePeriods expected = {kWeek};
        EXPECT_EQ(lists.StoragePeriods, expected) << way;
    }
}

// The saver reports a failure itself; the dialog stays open with the edits
// and the table keeps its rows.
TEST_F(StoragePeriodsFormTest, AFailedSaveIsReportedOnceAndKeepsTheTable)
{
    open({kWeek});
    // Makes the fixture fail any save to the storage-periods table.
    failOn(Tables::StoragePeriods);
    type(0, 0, QStringLiteral("8"));
    form->OkBtn->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(row(0).front(), QStringLiteral("8"));
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(
        prompts.requests()[0].text.startsWith(QStringLiteral("Error in method LKP_StoragePeriods::LoadMain()")));
    const TStoragePeriods before = {kWeek};
    EXPECT_EQ(saved(), before);
}

TEST_F(StoragePeriodsFormTest, HelpOpensItsPage)
{
    open({});
    form->HelpBtnClick();
    // The help page is named after the form's topic number.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7490.html")});
    EXPECT_TRUE(prompts.requests().empty());
}

// The keyboard starts in the list, not on Add: typing at once fills the
// current cell, and Enter moves down the column instead of pressing Ok.
TEST_F(StoragePeriodsFormTest, TypingAsTheDialogOpensFillsTheListDownAColumn)
{
    lists.StoragePeriods = {kWeek, kYear};
    lists.SaveStoragePeriods();
    lists.LoadStoragePeriods();
    form = std::make_unique<TORVOStoragePeriodsForm>();
    form->Lists = &lists;
    // Unlike open(), the form is shown as a real active window, so key events reach whichever
    // widget has focus.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Row 0 holds kWeek and row 1 holds kYear, so the two entries replace their periods in that
    // order.
    for (const char* text : {"8", "15"}) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "the dialog has closed";
        // One key at a time: the first opens the cell's editor, which takes the rest.
        for (const QChar c : QString::fromLatin1(text))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets the editor's queued commit and the move to the next row happen before the next
        // entry is typed.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(form->isVisible()) << "Enter pressed Ok";
    EXPECT_EQ(row(0).value(0), QStringLiteral("8"));
    EXPECT_EQ(row(1).value(0), QStringLiteral("15"));
}
