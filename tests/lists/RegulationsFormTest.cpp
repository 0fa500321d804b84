/*
 * Tests the regulations dialog TORVORegulationsForm and the helper RemoveRegulationLimits. open
 * stores the three lists through the fixture, then activates a new form on the shared lists; saved
 * reads all three tables back through a fresh ORVOLists. Remove takes a regulation's limit sets
 * and criteria limits out of the shared lists at once, but the regulation list changes only on OK.
 * OK writes all three tables as one unit. Cancel, by button or reject(), puts the lists back.
 */
#include "ListsFixture.h"

#include "lists/ListGrid.h"
#include "lists/RegulationRows.h"
#include "lists/RegulationsForm.h"
#include "platform/ui/DialogRunner.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Fields in order are RegID, organization, state, country, date issued, type and description. The
// grid never shows the type, and OK replaces it with "Environmental".
SRegulations Regulation(int regID, const char* organization, const char* type = "Environmental")
{
    return {regID,
            QString::fromUtf8(organization),
            QStringLiteral("ON"),
            QStringLiteral("Canada"),
            QStringLiteral("2011-04-15"),
            QString::fromUtf8(type),
            QStringLiteral("Soil, Ground Water")};
}

// The description "Table N" follows the LimitID, so the sets can be told apart in comparisons.
SRegLimits LimitSet(int regID, int limitID)
{
    return {regID, limitID, QStringLiteral("Soil"), QStringLiteral("Table %1").arg(limitID), {}, {}, {}};
}

// The parameter name "P<n>" follows parameterID; the value and unit are fixed.
SParameterCriteriaLimits Criterion(int regID, int limitID, int parameterID)
{
    return {regID, limitID, parameterID, {}, QStringLiteral("P%1").arg(parameterID), 0.5, QStringLiteral("mg/kg")};
}

// Collects the RegID of each entry in order, for any list whose entries have a RegID member, so
// tests can check which regulations' entries remain.
std::vector<int> RegIDs(const auto& entries)
{
    std::vector<int> ids;
    for (const auto& e : entries)
        ids.push_back(e.RegID);
    return ids;
}

class RegulationsFormTest : public ListsFixture {
protected:
    // Stores the three lists in their tables and loads them, then opens the dialog.
    void open(const TRegulations& regulations, const TRegLimits& limits = {},
              const TParameterCriteriaLimits& criteria = {})
    {
        storeRegulationLists(regulations, limits, criteria);
        form = std::make_unique<TORVORegulationsForm>();
        form->Lists = &lists;
        form->FormActivate();
    }

    // All three tables are loaded, so one call can check that a save changed them together or not
    // at all.
    ORVOLists saved()
    {
        ORVOLists fresh(&context);
        fresh.LoadRegulations();
        fresh.LoadRegLimits();
        fresh.LoadParameterCriteriaLimits();
        return fresh;
    }
    QTableWidget& grid() { return *form->RegGrid; }
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }

    std::unique_ptr<TORVORegulationsForm> form;
};

}  // namespace

TEST_F(RegulationsFormTest, ShowsTheListWithAHiddenReadOnlyRegID)
{
    // 10000 is listed before 3 and stays first, so rows follow list order, not RegID.
    open({Regulation(10000, "MOE"), Regulation(3, "CCME")});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Regulations"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new regulation"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected regulation"));
    QStringList headers;
    for (int c = 0; c < grid().columnCount(); ++c)
        headers << grid().horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Organization", "Description", "Date Issued", "State", "Country", "RegID"}));
    EXPECT_TRUE(grid().isColumnHidden(5));
    // The RegID cell is read-only as well as hidden, so the key can't be changed from the grid.
    EXPECT_FALSE(grid().item(0, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(row(0), (QStringList{"MOE", "Soil, Ground Water", "2011-04-15", "ON", "Canada", "10000"}));
    EXPECT_EQ(row(1).last(), QStringLiteral("3"));

    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7435.html")});
}

TEST_F(RegulationsFormTest, NewRegIDsStartAt10000)
{
    struct Case {
        TRegulations regulations;
        std::vector<QString> ids;  // of two Adds
    };
    // The next RegID is one past the highest, but never below 10000: no rows gives 10000, a
    // highest of 9999 gives 10000, and a highest of 12345 gives 12346.
    const Case cases[] = {
        {{}, {"10000", "10001"}},
        {{Regulation(5, "A"), Regulation(9999, "B")}, {"10000", "10001"}},
        {{Regulation(12345, "A"), Regulation(10000, "B")}, {"12346", "12347"}},
    };
    for (const Case& c : cases) {
        open(c.regulations);
        std::vector<QString> ids;
        for (int i = 0; i < 2; ++i) {
            form->AddBtnClick();
            // Add makes the new row current, so the current row is the one just added.
            ids.push_back(row(grid().currentRow()).last());
            EXPECT_EQ(row(grid().currentRow()).mid(0, 5), (QStringList{"", "", "", "", ""}));
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(grid().rowCount(), static_cast<int>(c.regulations.size()) + 2);
    }
}

// OK stores every row as an environmental regulation with its RegID and
// saves all three lists; an edited regulation keeps its limit sets.
TEST_F(RegulationsFormTest, OkSavesTheRegulationsAndTheirLimits)
{
    // MOE is given type "Drinking Water" to show that OK stores "Environmental" instead.
    open({Regulation(10000, "MOE", "Drinking Water"), Regulation(10001, "CCME")}, {LimitSet(10000, 1)},
         {Criterion(10000, 1, 7)});
    type(0, 0, QStringLiteral("Ministry of the Environment"));
    form->AddBtnClick();
    // Row 2 is the added one and column 1 is Description, so it is saved as RegID 10002, one past
    // 10001, with description "New".
    type(2, 1, QStringLiteral("New"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const ORVOLists stored = saved();
    ASSERT_EQ(stored.Regulations.size(), 3u);
    SRegulations edited = Regulation(10000, "Ministry of the Environment");
    EXPECT_EQ(stored.Regulations[0], edited);
    EXPECT_EQ(stored.Regulations[1], Regulation(10001, "CCME"));
    EXPECT_EQ(stored.Regulations[2],
              (SRegulations{10002, {}, {}, {}, {}, QStringLiteral("Environmental"), QStringLiteral("New")}));
    EXPECT_EQ(lists.Regulations, stored.Regulations);
    // The rename kept RegID 10000, so its limit set and criterion stay linked and unchanged.
    EXPECT_EQ(stored.RegLimits, TRegLimits{LimitSet(10000, 1)});
    EXPECT_EQ(stored.ParameterCriteriaLimits, TParameterCriteriaLimits{Criterion(10000, 1, 7)});
}

// Remove takes the regulation's limit sets and criteria limits out at once,
// wherever they lie, the others stay; OK then deletes them from the tables.
TEST_F(RegulationsFormTest, RemoveTakesTheLimitsOfTheRegulation)
{
    open({Regulation(10000, "MOE"), Regulation(10001, "CCME")},
         {LimitSet(10001, 1), LimitSet(10000, 1), LimitSet(10000, 2), LimitSet(10001, 2), LimitSet(10000, 3)},
         {Criterion(10000, 1, 1), Criterion(10001, 1, 1), Criterion(10000, 2, 1), Criterion(10000, 3, 2)});
    // Row 0 is MOE, RegID 10000, which owns three of the five sets, at scattered positions, and
    // three of the four criteria.
    grid().setCurrentCell(0, 0);
    form->RemoveBtnClick();
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(RegIDs(lists.RegLimits), (std::vector<int>{10001, 10001}));
    EXPECT_EQ(lists.ParameterCriteriaLimits, TParameterCriteriaLimits{Criterion(10001, 1, 1)});
    EXPECT_EQ(lists.Regulations.size(), 2u);  // until OK

    form->OkBtnClick();
    const ORVOLists stored = saved();
    EXPECT_EQ(stored.Regulations, TRegulations{Regulation(10001, "CCME")});
    EXPECT_EQ(RegIDs(stored.RegLimits), (std::vector<int>{10001, 10001}));
    EXPECT_EQ(stored.ParameterCriteriaLimits, TParameterCriteriaLimits{Criterion(10001, 1, 1)});
}

TEST_F(RegulationsFormTest, RemovalMovesTheLastEntryIntoEachFreedPlace)
{
    // Traced: removing 1/1 moves 1/3 into index 0; that is removed too, so 3/1 moves in. 2/1
    // stays, and 1/2, now last, is simply dropped. This leaves 3/1, 2/1, so order is not kept.
    TRegLimits limits = {LimitSet(1, 1), LimitSet(2, 1), LimitSet(1, 2), LimitSet(3, 1), LimitSet(1, 3)};
    TParameterCriteriaLimits criteria = {Criterion(1, 1, 1), Criterion(1, 1, 2)};
    RemoveRegulationLimits(limits, criteria, 1);
    EXPECT_EQ(limits, (TRegLimits{LimitSet(3, 1), LimitSet(2, 1)}));
    EXPECT_TRUE(criteria.empty());
}

TEST_F(RegulationsFormTest, RemovingTheOnlyRegulationLeavesThePlaceholder)
{
    // LimitSet(0, 1) belongs to no listed regulation and must survive both removes and the save.
    // With no cell chosen, Remove still takes the single row.
    open({Regulation(10000, "MOE")}, {LimitSet(10000, 1), LimitSet(0, 1)});
    form->RemoveBtnClick();
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), EmptyRegulationRow());
    EXPECT_EQ(lists.RegLimits, TRegLimits{LimitSet(0, 1)});
    form->RemoveBtnClick();  // the placeholder is no regulation: nothing leaves
    EXPECT_EQ(lists.RegLimits, TRegLimits{LimitSet(0, 1)});
    form->OkBtnClick();
    EXPECT_TRUE(saved().Regulations.empty());
    EXPECT_EQ(saved().RegLimits, TRegLimits{LimitSet(0, 1)});
}

// Cancel puts back the limit sets and criteria limits that Remove took out,
// so that no later save of those lists deletes them.
TEST_F(RegulationsFormTest, CancelAfterRemoveKeepsTheLimits)
{
    const TRegLimits limits = {LimitSet(10000, 1), LimitSet(10001, 1), LimitSet(10000, 2)};
    const TParameterCriteriaLimits criteria = {Criterion(10000, 1, 1), Criterion(10001, 1, 1)};
    open({Regulation(10000, "MOE"), Regulation(10001, "CCME")}, limits, criteria);
    for (int way = 0; way < 2; ++way) {
        grid().setCurrentCell(0, 0);
        form->RemoveBtnClick();
        // The edit to the remaining row is dropped by Cancel along with the remove.
        type(0, 0, QStringLiteral("changed"));
        if (way == 0)
            form->CancelBtn->click();
        else
            form->reject();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(lists.Regulations.size(), 2u);
        // The removed sets and criteria are back in their original order, not just as the same
        // members.
        EXPECT_EQ(lists.RegLimits, limits);
        EXPECT_EQ(lists.ParameterCriteriaLimits, criteria);
        open({Regulation(10000, "MOE"), Regulation(10001, "CCME")}, limits, criteria);
    }
    EXPECT_EQ(saved().RegLimits, limits);
}

// OK saves the regulations, limit sets and criteria limits in one
// transaction: a failure at any of the three, also after the others were
// written, leaves all three tables as they were, shows one error and keeps
// the dialog open; Cancel then puts the lists back as well.
TEST_F(RegulationsFormTest, AFailedSaveChangesNoTableAndKeepsTheDialogOpen)
{
    const TRegulations regulations = {Regulation(10000, "MOE"), Regulation(10001, "CCME")};
    const TRegLimits limits = {LimitSet(10000, 1), LimitSet(10001, 1)};
    const TParameterCriteriaLimits criteria = {Criterion(10000, 1, 1), Criterion(10001, 1, 2)};
    for (const char* failing : {Tables::Regulations, Tables::RegLimits, Tables::ParameterCriteriaLimits}) {
        SCOPED_TRACE(failing);
        prompts.clear();
        open(regulations, limits, criteria);
        failOn(failing);
        // Add and Remove together give each of the three tables a change to write. The failure
        // therefore strikes even after the other tables were written.
        form->AddBtnClick();
        grid().setCurrentCell(0, 0);
        form->RemoveBtnClick();
        form->OkBtn->click();
        EXPECT_NE(form->result(), QDialog::Accepted);
        ASSERT_EQ(prompts.requests().size(), 1u);
        // Exactly one prompt is shown, and it carries the failure text.
        EXPECT_TRUE(prompts.requests()[0].text.contains(QStringLiteral("boom")));
        const ORVOLists stored = saved();
        EXPECT_EQ(stored.Regulations, regulations);
        EXPECT_EQ(stored.RegLimits, limits);
        EXPECT_EQ(stored.ParameterCriteriaLimits, criteria);
        // Two rows: the two originals, plus the added one, minus the removed one.
        EXPECT_EQ(grid().rowCount(), 2);  // the edits are still there to try again

        // After the failed OK, Cancel restores the lists in memory as well.
        form->CancelBtn->click();
        EXPECT_EQ(lists.Regulations, regulations);
        EXPECT_EQ(lists.RegLimits, limits);
        EXPECT_EQ(lists.ParameterCriteriaLimits, criteria);
        db->exec(QStringLiteral("DROP TRIGGER \"fail_%1\";").arg(QLatin1String(failing)));
    }
}

TEST_F(RegulationsFormTest, EditRegulationsRunsTheEditor)
{
    open({});
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& editor = static_cast<TORVORegulationsForm&>(dialog);
        EXPECT_EQ(ORVORegulationsForm, &editor);
        dialog.show();
        // With no regulations the grid holds only the disabled placeholder.
        EXPECT_FALSE(editor.RegGrid->isEnabled());
        editor.AddBtnClick();
        // Add replaced the placeholder, so row 0 is the new regulation. Column 0 is Organization,
        // and the first RegID is 10000.
        editor.RegGrid->item(0, 0)->setText(QStringLiteral("EPA"));
        editor.OkBtn->click();
        return dialog.result();
    });
    RunListEditor<TORVORegulationsForm>(nullptr, &lists);
    const ORVOLists stored = saved();
    ASSERT_EQ(stored.Regulations.size(), 1u);
    EXPECT_EQ(stored.Regulations[0].RegID, 10000);
    EXPECT_EQ(stored.Regulations[0].Organization, QStringLiteral("EPA"));
}
