/*
 * Tests the lab result descriptors editor. Its grid holds one row per descriptor, with a name and
 * a type; beside it, a lookup list shows the values of the current row while that row's type is
 * Lookup. Each test stores descriptors, reloads them, and builds the form with FormActivate.
 * Helpers play the user's part by setting items and calling the form's handlers. Results are read
 * from the grid, from RowValues (the lookup values kept per row), and from a second ORVOLists
 * loaded over the same context, which shows what OK wrote.
 */
#include "ListsFixture.h"

#include "lists/LabResultDescriptorsForm.h"
#include "lists/ListGrid.h"
#include "platform/ui/DialogRunner.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Fields in order: type code, name, lookup values (none by default).
SLabResultDescriptors Descriptor(const char* name, int type, QStringList values = {})
{
    return {type, QString::fromUtf8(name), values};
}

class LabResultDescriptorsFormTest : public ListsFixture {
protected:
    // Each call replaces the form, so a test can reopen it over a fresh store.
    void open(const TLabResultDescriptors& stored)
    {
        lists.LabResultDescriptors = stored;
        lists.SaveLabResultDescriptors();
        lists.LoadLabResultDescriptors();
        form = std::make_unique<TORVOLabResultDescriptorsForm>();
        form->Lists = &lists;
        form->FormActivate();
    }

    // A separate ORVOLists over the same context reads the store itself, not the in-memory lists
    // the form edits.
    TLabResultDescriptors saved()
    {
        ORVOLists fresh(&context);
        fresh.LoadLabResultDescriptors();
        return fresh.LabResultDescriptors;
    }
    QTableWidget& grid() { return *form->DescriptorGrid; }
    std::vector<QStringList> rows() { return GridRows(grid()); }
    QStringList items()
    {
        QStringList texts;
        for (int i = 0; i < form->LookupList->count(); ++i)
            texts << form->LookupList->item(i)->text();
        return texts;
    }
    // isHidden, not isVisible: the form is usually never shown, so isVisible would be false even
    // for widgets the form meant to show.
    bool lookupShown() const
    {
        return !form->LookupList->isHidden() && !form->AddLookupBtn->isHidden() && !form->RemoveLookupBtn->isHidden();
    }
    // A click on a cell of the row.
    void select(int row)
    {
        // setCurrentCell does not emit cellPressed, which a real click does, so the signal is
        // emitted by hand to make the form react as it would to a click.
        grid().setCurrentCell(row, 0);
        emit grid().cellPressed(row, 0);
    }
    // What the type drop-down does when the user picks a type.
    void chooseType(int row, const char* type)
    {
        // Sets only the cell text; the tests expect the lookup list to follow the new type at
        // once.
        grid().item(row, kDescriptorTypeColumn)->setText(QLatin1String(type));
    }
    // What the user does in place: a new value typed into an added item.
    void addValue(const char* value)
    {
        // Add puts an empty current item at the top of the list; the typed value reaches RowValues
        // only when LookupListEditDone runs.
        form->AddLookupBtnClick();
        form->LookupList->currentItem()->setText(QLatin1String(value));
        form->LookupListEditDone();
    }
    std::vector<QStringList> values()
    {
        // One entry per grid row, in row order.
        std::vector<QStringList> out;
        for (const SValues& v : form->RowValues)
            out.push_back(v.Values);
        return out;
    }

    std::unique_ptr<TORVOLabResultDescriptorsForm> form;
};

}  // namespace

TEST_F(LabResultDescriptorsFormTest, TypeNamesAndCodes)
{
    // Codes 9 and -1 have no name of their own and show as Normal, whose code is 0.
    const struct {
        int code;
        const char* name;
        int back;
    } cases[] = {{0, "Normal", 0}, {1, "Lookup", 1}, {2, "Yes/No", 2}, {3, "Float", 3},  {4, "Integer", 4},
                 {5, "Date", 5},   {6, "Time", 6},   {9, "Normal", 0}, {-1, "Normal", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DescriptorTypeName(c.code), QLatin1String(c.name)) << c.code;
        EXPECT_EQ(DescriptorTypeCode(QLatin1String(c.name)), c.back) << c.code;
    }
    // Names are matched exactly, so a lower-case lookup is not a known name and falls back to 0.
    EXPECT_EQ(DescriptorTypeCode(QStringLiteral("lookup")), 0);
    // The drop-down order differs from code order: Integer and Float come before Date, Time and
    // Yes/No.
    EXPECT_EQ(DescriptorTypeNames(), (QStringList{"Normal", "Lookup", "Integer", "Float", "Date", "Time", "Yes/No"}));
}

TEST_F(LabResultDescriptorsFormTest, ShowsTheDefinitionsWithTheirTypesAndStoresThemBack)
{
    // Type 9 is shown as Normal and, as expected below, stored back as 0.
    open({Descriptor("Colour", 1, {"Red", "Blue"}), Descriptor("Filtered", 2), Descriptor("Odd", 9)});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab Result Descriptors"));
    EXPECT_EQ(form->MoveUpBtn->text(), QStringLiteral("Move Up"));
    EXPECT_EQ(form->MoveDownBtn->toolTip(), QStringLiteral("Move the selected descriptor down in the list"));
    EXPECT_EQ(form->AddLookupBtn->toolTip(), QStringLiteral("Add a new lookup value"));
    EXPECT_EQ(form->RemoveLookupBtn->toolTip(), QStringLiteral("Remove the selected lookup value"));
    EXPECT_EQ(grid().horizontalHeaderItem(0)->text(), QStringLiteral("Descriptor"));
    EXPECT_EQ(grid().horizontalHeaderItem(1)->text(), QStringLiteral("Type"));
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Colour", "Lookup"}, {"Filtered", "Yes/No"}, {"Odd", "Normal"}}));
    // The first row is current, and its lookup values are shown at once.
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_TRUE(lookupShown());
    // Shown sorted: stored as Red then Blue, the list reads Blue then Red.
    EXPECT_EQ(items(), (QStringList{"Blue", "Red"}));

    // Filtered is Yes/No, so selecting it hides the lookup widgets; selecting Colour again brings
    // back its own values.
    select(1);
    EXPECT_FALSE(lookupShown());
    select(0);
    EXPECT_TRUE(lookupShown());
    EXPECT_EQ(items(), (QStringList{"Blue", "Red"}));

    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // With no lookup edit, the stored order Red, Blue survives OK.
    const TLabResultDescriptors expected = {Descriptor("Colour", 1, {"Red", "Blue"}), Descriptor("Filtered", 2),
                                            Descriptor("Odd", 0)};
    EXPECT_EQ(lists.LabResultDescriptors, expected);
    EXPECT_EQ(saved(), expected);

    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7483.html")});
    EXPECT_TRUE(prompts.requests().empty());
}

// A first row of another type opens with no lookup values shown, and they
// come with a Lookup row made current.
TEST_F(LabResultDescriptorsFormTest, TheLookupValuesShownAreThoseOfTheCurrentRowFromTheStart)
{
    open({Descriptor("Filtered", 2), Descriptor("Colour", 1, {"Red", "Blue"})});
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_FALSE(lookupShown());
    select(1);
    EXPECT_TRUE(lookupShown());
    EXPECT_EQ(items(), (QStringList{"Blue", "Red"}));
}

// The one untouched row of an empty list holds nothing: OK keeps the list empty
// rather than storing a descriptor without a name.
TEST_F(LabResultDescriptorsFormTest, AnEmptyListShowsOneNormalRowAndOkKeepsItEmpty)
{
    open({Descriptor("Colour", 0)});
    lists.LabResultDescriptors.clear();
    lists.SaveLabResultDescriptors();
    open({});
    // An empty list still opens with one blank Normal row and one RowValues entry to match it.
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"", "Normal"}}));
    EXPECT_EQ(form->RowValues.size(), 1u);
    EXPECT_EQ(grid().currentRow(), 0);
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(saved(), TLabResultDescriptors{});
    EXPECT_TRUE(prompts.requests().empty());
}

// Results name their descriptors: OK refuses a descriptor without a name, or
// a name given twice, shows the row and stores nothing. A row left as Add
// made it holds nothing and is not stored.
TEST_F(LabResultDescriptorsFormTest, OkRefusesAnEmptyOrRepeatedName)
{
    // message is empty for the one case OK accepts; row is the 0-based row that must be current
    // after a refusal.
    struct Case {
        const char* name;
        std::function<void(TORVOLabResultDescriptorsForm&)> edit;
        const char* message;  // empty: accepted
        int row;
    };
    const Case cases[] = {
        {"an emptied name",
         [](auto& f) { f.DescriptorGrid->item(1, kDescriptorNameColumn)->setText(QStringLiteral("  ")); },
         "Enter a name for the descriptor in row 2.", 1},
        {"a typed type without a name",
         [](auto& f) {
             // The added row is touched only through its type, which is enough to make it a row
             // that needs a name.
             f.AddBtnClick();
             f.DescriptorGrid->item(2, kDescriptorTypeColumn)->setText(QStringLiteral("Integer"));
         },
         "Enter a name for the descriptor in row 3.", 2},
        {"a repeated name",
         [](auto& f) { f.DescriptorGrid->item(1, kDescriptorNameColumn)->setText(QStringLiteral(" Colour")); },
         "The descriptor Colour is listed twice.", 1},
        {"an untouched added row", [](auto& f) { f.AddBtnClick(); }, "", -1},
    };
    const TLabResultDescriptors stored{Descriptor("Colour", 0), Descriptor("Odour", 2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts are cleared and the form rebuilt for each case, so each case sees only its own
        // message.
        prompts.clear();
        open(stored);
        c.edit(*form);
        form->OkBtnClick();
        // Every case leaves the store as it was: refused edits write nothing, and the accepted
        // case drops its untouched row.
        EXPECT_EQ(saved(), stored);
        if (*c.message == 0) {
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_TRUE(prompts.requests().empty());
            continue;
        }
        EXPECT_NE(form->result(), QDialog::Accepted);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Lab Result Descriptors"));
        // The refusal makes the offending row current.
        EXPECT_EQ(grid().currentRow(), c.row);
    }
}

TEST_F(LabResultDescriptorsFormTest, LookupValuesAreStoredInListOrderAndRemovedOnes)
{
    open({Descriptor("Colour", 0)});
    select(0);
    chooseType(0, "Lookup");
    EXPECT_TRUE(lookupShown());
    addValue("Red");
    addValue("Blue");
    addValue("Green");
    EXPECT_EQ(items(), (QStringList{"Blue", "Green", "Red"}));
    // Green is current as the last value added; with no item current, the second removal changes
    // nothing.
    form->RemoveLookupBtnClick();  // the current item, Green
    form->LookupList->setCurrentItem(nullptr);
    form->RemoveLookupBtnClick();  // nothing selected
    // RowValues follow the list's order (Blue, Red), not the order the values were added.
    EXPECT_EQ(values(), (std::vector<QStringList>{{"Blue", "Red"}}));
    form->OkBtnClick();
    // The row is stored as type 1, Lookup.
    EXPECT_EQ(saved(), (TLabResultDescriptors{Descriptor("Colour", 1, {"Blue", "Red"})}));
}

TEST_F(LabResultDescriptorsFormTest, AValueChangesTheRowOnlyWhenItsEditEnds)
{
    open({Descriptor("Colour", 1, {"Red"})});
    select(0);
    form->AddLookupBtnClick();
    // The empty item shows in the list, but RowValues is unchanged until the edit ends.
    EXPECT_EQ(items(), (QStringList{"", "Red"}));
    EXPECT_EQ(values(), (std::vector<QStringList>{{"Red"}}));
    form->LookupList->currentItem()->setText(QStringLiteral("Amber"));
    form->LookupListEditDone();
    EXPECT_EQ(values(), (std::vector<QStringList>{{"Amber", "Red"}}));
}

TEST_F(LabResultDescriptorsFormTest, ATypeChangeKeepsTheValuesUntilOk)
{
    open({Descriptor("Colour", 1, {"Red", "Blue"}), Descriptor("pH", 3)});
    select(0);
    // Switching away from Lookup and back keeps the values held for the row.
    chooseType(0, "Normal");
    EXPECT_FALSE(lookupShown());
    chooseType(0, "Lookup");
    EXPECT_TRUE(lookupShown());
    EXPECT_EQ(items(), (QStringList{"Blue", "Red"}));
    chooseType(0, "Float");
    form->OkBtnClick();
    // A row that ends as Float is stored without values, so the values are dropped only at OK.
    EXPECT_EQ(saved(), (TLabResultDescriptors{Descriptor("Colour", 3), Descriptor("pH", 3)}));
}

// Starting each time from rows A, B, C of type Lookup with x, y and z.
TEST_F(LabResultDescriptorsFormTest, RowsKeepTheirOwnValuesWhenRemovedOrMoved)
{
    // action is the handler under test, called after selecting row; selected is the row expected
    // to be current afterwards.
    const struct {
        const char* name;
        int row;
        void (TORVOLabResultDescriptorsForm::*action)();
        QStringList names;
        std::vector<QStringList> values;
        int selected;
    } cases[] = {
        {"remove B", 1, &TORVOLabResultDescriptorsForm::RemoveBtnClick, {"A", "C"}, {{"x"}, {"z"}}, 1},
        {"down on A", 0, &TORVOLabResultDescriptorsForm::MoveDownBtnClick, {"B", "A", "C"}, {{"y"}, {"x"}, {"z"}}, 1},
        {"up on C", 2, &TORVOLabResultDescriptorsForm::MoveUpBtnClick, {"A", "C", "B"}, {{"x"}, {"z"}, {"y"}}, 1},
        {"up on A", 0, &TORVOLabResultDescriptorsForm::MoveUpBtnClick, {"A", "B", "C"}, {{"x"}, {"y"}, {"z"}}, 0},
        {"down on C", 2, &TORVOLabResultDescriptorsForm::MoveDownBtnClick, {"A", "B", "C"}, {{"x"}, {"y"}, {"z"}}, 2},
    };
    // Each case starts from a fresh form. Moving the first row up or the last row down leaves both
    // order and selection as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({Descriptor("A", 1, {"x"}), Descriptor("B", 1, {"y"}), Descriptor("C", 1, {"z"})});
        select(c.row);
        (form.get()->*c.action)();
        QStringList names;
        for (const QStringList& r : rows())
            names << r[0];
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values(), c.values);
        EXPECT_EQ(grid().currentRow(), c.selected);
        // The lookup list shows the selected row's values, so an edit there
        // lands on that row.
        EXPECT_EQ(items(), c.values[static_cast<std::size_t>(c.selected)]);
        form->OkBtnClick();
        TLabResultDescriptors expected;
        for (int i = 0; i < c.names.size(); ++i)
            expected.push_back({1, c.names[i], c.values[static_cast<std::size_t>(i)]});
        EXPECT_EQ(saved(), expected);
    }
}

TEST_F(LabResultDescriptorsFormTest, AddAppendsANormalRowAndRemovingTheLastRowResetsIt)
{
    open({Descriptor("Colour", 1, {"Red"})});
    select(0);
    EXPECT_TRUE(lookupShown());
    form->AddBtnClick();
    // The new row is blank and Normal, is made current, and gets an empty RowValues entry, so the
    // lookup list hides.
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Colour", "Lookup"}, {"", "Normal"}}));
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_FALSE(lookupShown());
    EXPECT_EQ(values(), (std::vector<QStringList>{{"Red"}, {}}));
    // The first removal takes the current added row; removing the last remaining row leaves one
    // blank Normal row, not an empty grid.
    form->RemoveBtnClick();
    form->RemoveBtnClick();
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"", "Normal"}}));
    EXPECT_EQ(values(), (std::vector<QStringList>{{}}));
    form->OkBtnClick();
    EXPECT_EQ(saved(), TLabResultDescriptors{});
}

TEST_F(LabResultDescriptorsFormTest, CancelReloadsTheListAndTheFrameOnlyCloses)
{
    open({Descriptor("Colour", 2)});
    lists.LabResultDescriptors.push_back(Descriptor("unsaved", 0));
    grid().item(0, 0)->setText(QStringLiteral("changed"));
    // reject() without the Cancel button closes the dialog but leaves the in-memory list with its
    // unsaved entry.
    form->reject();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(lists.LabResultDescriptors.size(), 2u);

    open({Descriptor("Colour", 2)});
    lists.LabResultDescriptors.push_back(Descriptor("unsaved", 0));
    // The Cancel button reloads the lists from the store, dropping the unsaved entry; in both
    // cases the store is unchanged.
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(lists.LabResultDescriptors, (TLabResultDescriptors{Descriptor("Colour", 2)}));
    EXPECT_EQ(saved(), (TLabResultDescriptors{Descriptor("Colour", 2)}));
}

TEST_F(LabResultDescriptorsFormTest, EditLabResultDescriptorsRunsTheDialog)
{
    open({Descriptor("Colour", 2)});
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& editor = static_cast<TORVOLabResultDescriptorsForm&>(dialog);
        // While RunListEditor runs, the global ORVOLabResultDescriptorsForm points at the dialog
        // being run; after the run it is null again.
        EXPECT_EQ(ORVOLabResultDescriptorsForm, &editor);
        editor.FormActivate();
        editor.AddBtnClick();
        // The added row keeps the Normal type, so it is stored with code 0.
        editor.DescriptorGrid->item(1, 0)->setText(QStringLiteral("Notes"));
        editor.OkBtn->click();
        return dialog.result();
    });
    // The test's own form is destroyed first, so only the editor run by RunListEditor exists
    // during the run.
    form.reset();
    RunListEditor<TORVOLabResultDescriptorsForm>(nullptr, &lists);
    EXPECT_EQ(saved(), (TLabResultDescriptors{Descriptor("Colour", 2), Descriptor("Notes", 0)}));
    EXPECT_EQ(ORVOLabResultDescriptorsForm, nullptr);
}

// The in-place editor of the list: typing a value and pressing Enter ends
// the edit, which stores the value in the selected row.
TEST_F(LabResultDescriptorsFormTest, TypingAValueInPlaceStoresItInTheRow)
{
    open({Descriptor("Colour", 1, {"Red"})});
    // Shown so the lookup list is visible and Add can open a real in-place line editor in it.
    form->show();
    select(0);
    ASSERT_TRUE(form->LookupList->isVisible());
    form->AddLookupBtnClick();
    // Add opens an editor on the new item, and findChild finds it among the list's children.
    auto* editor = form->LookupList->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Blue"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes straight to the editor, so the test does not depend on keyboard focus.
    QCoreApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();  // the delegate commits through a queued call
    EXPECT_EQ(items(), (QStringList{"Blue", "Red"}));
    EXPECT_EQ(values(), (std::vector<QStringList>{{"Blue", "Red"}}));
}
