/*
 * Runs the methods editor once per method type, analysis and preparation, with each case choosing
 * its list member, table, caption and help page. The fixture stores and reloads the case's list,
 * then opens a form with Lists and MethodType set before FormActivate. Helpers read grid rows, set
 * cell texts, send keys straight to the grid, and read the database back through a fresh
 * ORVOLists. The tests cover what is shown, OK saving rows as typed, the disabled empty row, the
 * Insert and Delete keys, Cancel, and running the editor through RunListEditor.
 */
#include "ListsFixture.h"

#include "lists/ListGrid.h"
#include "lists/MethodsForm.h"
#include "platform/ui/DialogRunner.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// type is the MethodType given to the form; list points at an ORVOLists member, so one fixture
// reads and writes either list.
struct MethodCase {
    int type;
    const char* caption;
    TAnalysisMethods ORVOLists::*list;
    const char* table;
    const char* helpPage;
};

// Lets googletest name a failing case by its caption.
void PrintTo(const MethodCase& c, std::ostream* os)
{
    *os << c.caption;
}

const MethodCase kCases[] = {
    {1, "Analysis Methods", &ORVOLists::AnalysisMethods, Tables::AnalysisMethods, "7481.html"},
    {2, "Preparation Methods", &ORVOLists::PrepMethods, Tables::PrepMethods, "7486.html"},
};

const SMethod kICP{QStringLiteral("6010"), QStringLiteral("ICP-AES")};
const SMethod kGC{QStringLiteral("8260"), QStringLiteral("GC/MS volatiles")};

class MethodsFormTest : public ListsFixture, public ::testing::WithParamInterface<MethodCase> {
protected:
    // Stores the methods in the case's table, loads them, opens the dialog.
    void open(const TAnalysisMethods& stored)
    {
        // The list is saved to its table and reloaded before the form exists. Lists and MethodType
        // are set before FormActivate, which the tests expect to fill the grid from that list.
        mine() = stored;
        save();
        reload();
        form = std::make_unique<TORVOMethodsForm>();
        form->Lists = &lists;
        form->MethodType = GetParam().type;
        form->FormActivate();
    }

    TAnalysisMethods& mine() { return lists.*(GetParam().list); }
    // Type 1 picks analysis methods and any other value picks preparation, matching the two types
    // in kCases.
    void save() { GetParam().type == 1 ? lists.SaveAnalysisMethods() : lists.SavePrepMethods(); }
    void reload() { GetParam().type == 1 ? lists.LoadAnalysisMethods() : lists.LoadPrepMethods(); }
    TAnalysisMethods saved()
    {
        // A separate ORVOLists on the same context loads from the database, so the result shows
        // what was stored, not the in-memory list.
        ORVOLists fresh(&context);
        fresh.LoadAnalysisMethods();
        fresh.LoadPrepMethods();
        return fresh.*(GetParam().list);
    }
    QTableWidget& grid() { return *form->TypeGrid; }
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }
    void press(Qt::Key key)
    {
        // The key event is delivered to the grid synchronously, so no shown window or focus is
        // needed.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid(), &event);
    }

    std::unique_ptr<TORVOMethodsForm> form;
};

}  // namespace

TEST_P(MethodsFormTest, ShowsTheListOfItsTypeWithItsCaptionAndHelp)
{
    open({kICP, kGC});
    EXPECT_EQ(form->windowTitle(), QLatin1String(GetParam().caption));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new method"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Delete the selected method"));
    ASSERT_EQ(grid().columnCount(), 2);
    EXPECT_EQ(grid().horizontalHeaderItem(0)->text(), QStringLiteral("Code"));
    EXPECT_EQ(grid().horizontalHeaderItem(1)->text(), QStringLiteral("Method"));
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(row(0), (QStringList{"6010", "ICP-AES"}));
    EXPECT_EQ(row(1), (QStringList{"8260", "GC/MS volatiles"}));

    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QLatin1String(GetParam().helpPage)});
    EXPECT_TRUE(prompts.requests().empty());
}

// OK writes the rows as typed (empty and repeated codes too) into the list of
// the dialog's type only, and rewrites the table with MethodID by position.
TEST_P(MethodsFormTest, OkSavesTheRowsAsTypedIntoItsOwnList)
{
    // Both tables first hold kGC, so the test can later check that the other type's table is
    // untouched.
    lists.AnalysisMethods = {kGC};
    lists.PrepMethods = {kGC};
    lists.SaveAnalysisMethods();
    lists.SavePrepMethods();
    open({kICP});
    // Leading and trailing spaces and the comma are kept as typed.
    type(0, 1, QStringLiteral(" ICP-AES, trace "));
    form->AddBtnClick();
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(grid().currentColumn(), 0);
    form->AddBtnClick();
    type(2, 0, QStringLiteral("6010"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // Three rows are kept: the edited one, the untouched empty row, and a repeated code 6010 with
    // an empty name.
    const TAnalysisMethods expected = {{QStringLiteral("6010"), QStringLiteral(" ICP-AES, trace ")},
                                       {},
                                       {QStringLiteral("6010"), {}}};
    EXPECT_EQ(mine(), expected);
    EXPECT_EQ(saved(), expected);
    // MethodIDs 1, 2 and 3 follow row position.
    EXPECT_EQ(tableRows(GetParam().table, {"MethodID"}), (std::vector<QStringList>{{"1"}, {"2"}, {"3"}}));
    ORVOLists fresh(&context);
    fresh.LoadAnalysisMethods();
    fresh.LoadPrepMethods();
    const TAnalysisMethods other = {kGC};
    EXPECT_EQ(GetParam().type == 1 ? fresh.PrepMethods : fresh.AnalysisMethods, other);
}

TEST_P(MethodsFormTest, AnEmptyListShowsADisabledEmptyRowThatIsNeverStored)
{
    open({});
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), (QStringList{"", ""}));
    form->OkBtnClick();
    EXPECT_TRUE(mine().empty());
    EXPECT_TRUE(saved().empty());
}

TEST_P(MethodsFormTest, InsertOnTheEmptyGridUsesRow1ThenAppends)
{
    open({});
    // The first Insert fills the placeholder row and enables the grid; the second one appends.
    press(Qt::Key_Insert);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(grid().currentRow(), 0);
    press(Qt::Key_Insert);
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().currentRow(), 1);
    type(0, 0, QStringLiteral("A"));
    form->OkBtnClick();
    // The untouched second row is still stored, as an empty method.
    const TAnalysisMethods expected = {{QStringLiteral("A"), {}}, {}};
    EXPECT_EQ(saved(), expected);
}

// Removing the last row leaves a grid with no rows (no placeholder), and OK
// then saves an empty list.
TEST_P(MethodsFormTest, DeleteRemovesTheCurrentRowDownToNone)
{
    open({kICP, kGC});
    grid().setCurrentCell(0, 0);
    press(Qt::Key_Delete);
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(0), (QStringList{"8260", "GC/MS volatiles"}));
    form->RemoveBtnClick();
    // Unlike the empty-list case, no placeholder is added and the grid stays enabled.
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_TRUE(grid().isEnabled());
    form->RemoveBtnClick();  // nothing left to remove
    form->AddBtnClick();
    EXPECT_EQ(grid().rowCount(), 1);
    form->RemoveBtnClick();
    form->OkBtnClick();
    EXPECT_TRUE(mine().empty());
    EXPECT_TRUE(saved().empty());
}

TEST_P(MethodsFormTest, CancelLeavesTheListAndTheTable)
{
    open({kICP, kGC});
    form->AddBtnClick();
    grid().setCurrentCell(0, 0);
    form->RemoveBtnClick();
    type(0, 0, QStringLiteral("changed"));
    // Added, removed and edited rows are all dropped by Cancel, both in memory and in the table.
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    const TAnalysisMethods before = {kICP, kGC};
    EXPECT_EQ(mine(), before);
    EXPECT_EQ(saved(), before);
}

TEST_P(MethodsFormTest, EditMethodsRunsTheDialogOfItsType)
{
    open({kICP});
    // The runner replaces the modal run. While it runs, the global ORVOMethodsForm must point at
    // this dialog, and the caption shows the type was set before the run. The runner adds and
    // names a row, clicks OK and returns the result.
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& editor = static_cast<TORVOMethodsForm&>(dialog);
        EXPECT_EQ(ORVOMethodsForm, &editor);
        dialog.show();
        EXPECT_EQ(editor.windowTitle(), QLatin1String(GetParam().caption));
        editor.AddBtnClick();
        editor.TypeGrid->item(1, 0)->setText(QStringLiteral("3050B"));
        editor.OkBtn->click();
        return dialog.result();
    });
    const int type = GetParam().type;
    // The callback sets MethodType on the editor that RunListEditor creates; the global is cleared
    // again afterwards.
    RunListEditor<TORVOMethodsForm>(nullptr, &lists, nullptr,
                                    [type](TORVOMethodsForm& editor) { editor.MethodType = type; });
    const TAnalysisMethods expected = {kICP, {QStringLiteral("3050B"), {}}};
    EXPECT_EQ(saved(), expected);
    EXPECT_EQ(ORVOMethodsForm, nullptr);
}

// Instances are named "Analysis" or "Preparation", since captions contain spaces that test names
// cannot.
INSTANTIATE_TEST_SUITE_P(BothTypes, MethodsFormTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.type == 1 ? "Analysis" : "Preparation");
});
