/*
 * Tests the regulation-limits dialog TORVORegLimitsForm, which shows the limit sets of the
 * regulation picked in its combo box. Each test calls open, which stores the lists through the
 * fixture, builds a new form on the fixture's lists and runs FormActivate. The test then types
 * into cells, switches regulations and clicks Add, Remove, OK or Cancel. It checks the results in
 * three places: the grid rows, the in-memory lists the form shares with the fixture, and
 * savedLimits, a fresh load from the database.
 */
#include "ListsFixture.h"

#include "lists/ListGrid.h"
#include "lists/RegLimitRows.h"
#include "lists/RegLimitsForm.h"
#include "platform/ui/DialogRunner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Only RegID and organization vary; the other fields are fixed so that whole structs can be
// compared.
SRegulations Regulation(int regID, const char* organization)
{
    return {regID, QString::fromUtf8(organization), {}, {}, QStringLiteral("2011"), {}, QStringLiteral("Soil")};
}

// The grid orders these fields differently, so LimitSet(10000, 2, "Table 2") shows as "Table 2",
// "Soil", "Residential", "Coarse", "Surface", "2".
SRegLimits LimitSet(int regID, int limitID, const char* description = "Table")
{
    return {regID,
            limitID,
            QStringLiteral("Soil"),
            QString::fromUtf8(description),
            QStringLiteral("Coarse"),
            QStringLiteral("Surface"),
            QStringLiteral("Residential")};
}

// Only RegID and LimitID matter here: they tie the criterion to a limit set and keep that LimitID
// taken.
SParameterCriteriaLimits Criterion(int regID, int limitID)
{
    return {regID, limitID, 1, {}, QStringLiteral("Lead"), 45, QStringLiteral("ug/g")};
}

class RegLimitsFormTest : public ListsFixture {
protected:
    // Lists must be set before FormActivate, which fills the combo box and grid from it. A new
    // form each call lets a test reopen after Cancel or a failed save.
    void open(const TRegulations& regulations, const TRegLimits& limits, const TParameterCriteriaLimits& criteria = {})
    {
        storeRegulationLists(regulations, limits, criteria);
        form = std::make_unique<TORVORegLimitsForm>();
        form->Lists = &lists;
        form->FormActivate();
    }

    // A new ORVOLists on the same context shows what reached the database, not what the form left
    // in memory.
    TRegLimits savedLimits()
    {
        ORVOLists fresh(&context);
        fresh.LoadRegLimits();
        return fresh.RegLimits;
    }
    QTableWidget& grid() { return *form->LimitGrid; }
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }
    // setCurrentIndex raises the combo's change signal, so the form stores the shown sets and
    // loads the other regulation's, instead of a handler being called directly.
    void choose(int index) { form->RegComboBox->setCurrentIndex(index); }  // as the person does

    std::unique_ptr<TORVORegLimitsForm> form;
};

const TRegulations kTwo = {Regulation(10000, "MOE"), Regulation(10001, "CCME")};

}  // namespace

TEST_F(RegLimitsFormTest, OpensOnTheFirstRegulation)
{
    // The sets of 10000 are given as LimitID 2 before 1, mixed with one of 10001. The grid shows
    // only the two of 10000, in list order rather than sorted.
    open(kTwo, {LimitSet(10001, 1, "Other"), LimitSet(10000, 2, "Table 2"), LimitSet(10000, 1, "Table 1")});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Regulation Limits"));
    EXPECT_EQ(form->RegLabel->text(), QStringLiteral("Regulation:"));
    EXPECT_EQ(form->RegComboBox->toolTip(), QStringLiteral("Select the regulation to display its limits"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new limit"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected limit"));
    QStringList headers;
    for (int c = 0; c < grid().columnCount(); ++c)
        headers << grid().horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Description", "Matrix", "Zoning", "Soil Texture", "Depths", "LimitID"}));
    EXPECT_TRUE(grid().isColumnHidden(5));

    // The combo's model has four columns: organization at 0, the date issued at 2 and the RegID as
    // text at 3.
    const QAbstractItemModel* choices = form->RegComboBox->model();
    ASSERT_EQ(choices->rowCount(), 2);
    ASSERT_EQ(choices->columnCount(), 4);
    EXPECT_EQ(choices->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date Issued"));
    EXPECT_EQ(choices->index(1, 0).data().toString(), QStringLiteral("CCME"));
    EXPECT_EQ(choices->index(1, 3).data().toString(), QStringLiteral("10001"));
    EXPECT_EQ(form->RegComboBox->currentIndex(), 0);
    EXPECT_EQ(form->RegID, 10000);

    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(row(0), (QStringList{"Table 2", "Soil", "Residential", "Coarse", "Surface", "2"}));
    EXPECT_EQ(row(1).last(), QStringLiteral("1"));

    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7436.html")});
}

// Switching stores the shown sets (they move to the end of the list) and
// shows the other regulation's; switching back shows them again, and OK
// saves everything.
TEST_F(RegLimitsFormTest, SwitchingRegulationsStoresTheShownSets)
{
    open(kTwo, {LimitSet(10000, 1, "Table 1"), LimitSet(10001, 1, "Other")});
    type(0, 0, QStringLiteral("Table 1, edited"));
    form->AddBtnClick();
    // The new row is blank, with LimitID 2, one past the highest shown.
    EXPECT_EQ(row(1), (QStringList{"", "", "", "", "", "2"}));
    choose(1);
    EXPECT_EQ(form->RegID, 10001);
    // 10001's set, never shown, is now first; the edited and the added set of 10000 were appended
    // after it.
    EXPECT_EQ(lists.RegLimits.size(), 3u);
    EXPECT_EQ(lists.RegLimits.front(), LimitSet(10001, 1, "Other"));
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(0).first(), QStringLiteral("Other"));

    choose(0);
    EXPECT_TRUE(grid().isEnabled());
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(row(0).first(), QStringLiteral("Table 1, edited"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TRegLimits expected = {LimitSet(10001, 1, "Other"),
                                 LimitSet(10000, 1, "Table 1, edited"),
                                 {10000, 2, {}, {}, {}, {}, {}}};
    EXPECT_EQ(lists.RegLimits, expected);
    EXPECT_EQ(savedLimits(), expected);
}

TEST_F(RegLimitsFormTest, ARegulationWithoutSetsShowsThePlaceholderAndCountsFrom1)
{
    // 10000 already uses LimitID 4, yet the first new set of 10001 gets 1, because LimitIDs are
    // counted per regulation.
    open(kTwo, {LimitSet(10000, 4)});
    choose(1);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), EmptyRegLimitRow());
    form->AddBtnClick();
    EXPECT_TRUE(grid().isEnabled());
    // Add replaced the disabled placeholder instead of appending after it.
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(0).last(), QStringLiteral("1"));
    form->AddBtnClick();
    EXPECT_EQ(row(1).last(), QStringLiteral("2"));

    // Switching away and back stores the two added sets, so the removes below act on stored rows.
    choose(0);
    choose(1);
    form->RemoveBtnClick();
    form->RemoveBtnClick();
    EXPECT_FALSE(grid().isEnabled());  // back to the placeholder, never stored
    form->OkBtnClick();
    EXPECT_EQ(savedLimits(), TRegLimits{LimitSet(10000, 4)});
}

// A removed set's criteria limits stay in the list until OK, so a new set
// gets a LimitID past theirs instead of taking them over; OK deletes them
// with their set.
TEST_F(RegLimitsFormTest, ANewSetNeverTakesOverTheCriteriaOfARemovedOne)
{
    open(kTwo, {LimitSet(10000, 1), LimitSet(10000, 2)}, {Criterion(10000, 2), Criterion(10001, 7)});
    grid().setCurrentCell(1, 0);
    form->RemoveBtnClick();
    form->AddBtnClick();
    // The result is 3, not 2, because the criterion still in the list holds LimitID 2 for 10000.
    EXPECT_EQ(row(1).last(), QStringLiteral("3"));
    // For 10001 the shown set is 1 but its criterion uses 7, so the next LimitID is 8; the
    // criterion of 10000 is not counted.
    EXPECT_EQ(NextLimitID({{"", "", "", "", "", "1"}}, {Criterion(10000, 2), Criterion(10001, 7)}, 10001), 8);
    EXPECT_EQ(NextLimitID({EmptyRegLimitRow()}, {}, 10000), 1);

    form->OkBtnClick();
    ORVOLists fresh(&context);
    fresh.LoadParameterCriteriaLimits();
    // OK deleted the criterion of the removed set and kept the one of 10001, in the table and in
    // memory alike.
    EXPECT_EQ(fresh.ParameterCriteriaLimits, TParameterCriteriaLimits{Criterion(10001, 7)});
    EXPECT_EQ(lists.ParameterCriteriaLimits, fresh.ParameterCriteriaLimits);
    EXPECT_EQ(savedLimits(), (TRegLimits{LimitSet(10000, 1), {10000, 3, {}, {}, {}, {}, {}}}));
}

TEST_F(RegLimitsFormTest, CancelDropsEverythingIncludingWhatSwitchingStored)
{
    const TRegLimits before = {LimitSet(10000, 1), LimitSet(10001, 1)};
    open(kTwo, before);
    // Both closing paths are covered, the button and reject(); each pass reopens because the form
    // is closed.
    for (int way = 0; way < 2; ++way) {
        type(0, 0, QStringLiteral("edited"));
        form->AddBtnClick();
        choose(1);  // stores the edit into the list
        // Switching already wrote into the shared lists, so Cancel must restore them, not just
        // drop the grid.
        ASSERT_NE(lists.RegLimits, before);
        if (way == 0)
            form->CancelBtn->click();
        else
            form->reject();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(lists.RegLimits, before) << way;
        open(kTwo, before);
    }
    EXPECT_EQ(savedLimits(), before);
}

// The limit sets and the criteria limits that leave with a removed set are
// saved together: a failure in either keeps both tables and the dialog open,
// and the criteria limits in memory as they were.
TEST_F(RegLimitsFormTest, AFailedSaveSavesNeitherListAndKeepsTheDialogOpen)
{
    // One pass per failing table. Removing set 2 makes OK write both tables.
    for (const char* failing : {Tables::RegLimits, Tables::ParameterCriteriaLimits}) {
        SCOPED_TRACE(failing);
        prompts.clear();
        const TRegLimits sets = {LimitSet(10000, 1), LimitSet(10000, 2)};
        const TParameterCriteriaLimits criteria = {Criterion(10000, 1), Criterion(10000, 2)};
        open(kTwo, sets, criteria);
        failOn(failing);
        grid().setCurrentCell(1, 0);
        form->RemoveBtnClick();
        form->OkBtn->click();
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_EQ(prompts.requests().size(), 1u);
        // The removed set's criterion is still in memory after the failed save.
        EXPECT_EQ(lists.ParameterCriteriaLimits, criteria);
        ORVOLists fresh(&context);
        fresh.LoadParameterCriteriaLimits();
        EXPECT_EQ(fresh.ParameterCriteriaLimits, criteria);
        EXPECT_EQ(savedLimits(), sets);
        // Dropping the fail_<table> trigger undoes failOn, so the next pass writes normally.
        db->exec(QStringLiteral("DROP TRIGGER \"fail_%1\";").arg(QLatin1String(failing)));
    }
}

// Opened without regulations (the main window does not do that), the dialog
// shows an empty grid and offers no Add.
TEST_F(RegLimitsFormTest, WithoutRegulationsNothingCanBeAdded)
{
    open({}, {});
    EXPECT_EQ(form->RegComboBox->count(), 0);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_FALSE(form->AddBtn->isEnabled());
    form->OkBtnClick();
    EXPECT_TRUE(savedLimits().empty());
}

TEST_F(RegLimitsFormTest, EditRegLimitsRunsTheEditor)
{
    open(kTwo, {});
    // The runner hands the dialog to this lambda when RunListEditor shows it; the lambda's return
    // value stands for the dialog's result.
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& editor = static_cast<TORVORegLimitsForm&>(dialog);
        EXPECT_EQ(ORVORegLimitsForm, &editor);
        dialog.show();
        editor.RegComboBox->setCurrentIndex(1);
        editor.AddBtnClick();
        // Column 1 is Matrix, so the new set of 10001, LimitID 1, is saved with matrix "Water" and
        // nothing else filled.
        editor.LimitGrid->item(0, 1)->setText(QStringLiteral("Water"));
        editor.OkBtn->click();
        return dialog.result();
    });
    RunListEditor<TORVORegLimitsForm>(nullptr, &lists);
    EXPECT_EQ(savedLimits(), (TRegLimits{{10001, 1, QStringLiteral("Water"), {}, {}, {}, {}}}));
}
