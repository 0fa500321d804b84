/*
 * Drives the container dialog through its buttons and grid as a person would, checking what it
 * shows, what it stores and what it hands back when used as a picker. Each test calls the
 * fixture's open, which writes the given containers to the table and reloads them, so the dialog
 * always starts from stored data, then activates a new form. saved reads the table back through a
 * separate ORVOLists, so assertions see what was really written rather than the in-memory list.
 * Picker tests set SelectMode and ParameterName before FormActivate is called, and open does that
 * in that order.
 */
#include "ListsFixture.h"

#include "lists/ContainerForm.h"
#include "lists/ListGrid.h"
#include "platform/ui/DialogRunner.h"

#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Fields run parameter, size, units, container, preservative and holding time, while the grid
// shows container before size, as the first test checks.
const SContainers kLeadGlass{QStringLiteral("Lead"), 250,
                             QStringLiteral("mL"),   QStringLiteral("Glass"),
                             QStringLiteral("HNO3"), QStringLiteral("6 months")};
// A fractional size, so the German-locale test can show "1,5", and an empty preservative that must
// show as an empty cell.
const SContainers kZinc{QStringLiteral("Zinc"), 1.5, QStringLiteral("L"),
                        QStringLiteral("HDPE"), {},  QStringLiteral("28 days")};
// A second Lead row in upper case, so the picker test can show that matching ignores case and that
// the last matching row (index 2) is chosen.
const SContainers kLeadPoly{QStringLiteral("LEAD"), 500, QStringLiteral("mL"), QStringLiteral("Poly"), {}, {}};

class ContainerFormTest : public ListsFixture {
protected:
    // Stores the containers in the table and loads them, then opens the
    // dialog, as a picker for `parameter` when one is given.
    void open(const TContainers& stored, std::optional<QString> parameter = std::nullopt)
    {
        // Saving and then loading gives the table the rows that Cancel and Escape reload, and
        // gives saved() the same starting point.
        lists.Containers = stored;
        lists.SaveContainers();
        lists.LoadContainers();
        // Each call builds a new form, so a loop that calls open again starts every case from a
        // fresh dialog.
        form = std::make_unique<TORVOContainerForm>();
        form->Lists = &lists;
        if (parameter) {
            form->SelectMode = true;
            form->ParameterName = *parameter;
        }
        form->FormActivate();
    }

    QTableWidget& grid() { return *form->ContainerGrid; }
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    // Setting the item text directly stands in for an editor that has committed the value.
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }
    TContainers saved()
    {
        // A separate lists object reading the same context shows what reached the table,
        // independent of form->Lists.
        ORVOLists fresh(&context);
        fresh.LoadContainers();
        return fresh.Containers;
    }

    std::unique_ptr<TORVOContainerForm> form;
};

}  // namespace

TEST_F(ContainerFormTest, ShowsTheListInItsColumns)
{
    open({kLeadGlass, kZinc});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Containers"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new container"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Delete the selected container"));
    QStringList headers;
    for (int c = 0; c < grid().columnCount(); ++c)
        headers << grid().horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Parameter", "Container", "Size", "Units", "Preservative", "Holding Time"}));
    EXPECT_EQ(ContainerUnits(), (QStringList{"mL", "L", "cc", "oz", "pint"}));
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(row(0), (QStringList{"Lead", "Glass", "250", "mL", "HNO3", "6 months"}));
    EXPECT_EQ(row(1), (QStringList{"Zinc", "HDPE", "1.5", "L", "", "28 days"}));
    // The editor's cells are editable, in contrast to the picker test, which expects none to be.
    EXPECT_TRUE(grid().item(0, 0)->flags() & Qt::ItemIsEditable);

    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7482.html")});
}

TEST_F(ContainerFormTest, OkSavesTheWholeListNumberedByPosition)
{
    open({kLeadGlass, kZinc});
    grid().setCurrentCell(0, 0);
    // Removes Lead (row 0), so the row added next lands at index 1, after Zinc, and becomes
    // current.
    form->RemoveBtnClick();
    form->AddBtnClick();
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(row(1), EmptyContainerRow());
    type(1, 0, QStringLiteral("Mercury"));
    type(1, 2, QStringLiteral("0.125"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // Mercury keeps the empty row's default units "mL" because only the parameter and size were
    // typed.
    const TContainers expected = {kZinc, {QStringLiteral("Mercury"), 0.125, QStringLiteral("mL"), {}, {}, {}}};
    EXPECT_EQ(lists.Containers, expected);
    EXPECT_EQ(saved(), expected);
    // IDs follow position in the grid, 1 and 2, whatever the rows held before the edit.
    EXPECT_EQ(tableRows(Tables::Containers, {"ContainerID"}), (std::vector<QStringList>{{"1"}, {"2"}}));
}

TEST_F(ContainerFormTest, EmptyListPlaceholderAddAndRemove)
{
    open({});
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_FALSE(grid().isEnabled());
    // The placeholder shows only the default units, and the grid is disabled so it cannot be typed
    // into.
    EXPECT_EQ(row(0), (QStringList{"", "", "", "mL", "", ""}));

    form->AddBtnClick();  // reuses the placeholder row
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(grid().rowCount(), 1);
    form->AddBtnClick();
    EXPECT_EQ(grid().rowCount(), 2);
    form->RemoveBtnClick();
    form->RemoveBtnClick();  // the only row: back to the placeholder
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), EmptyContainerRow());

    form->OkBtnClick();
    EXPECT_TRUE(lists.Containers.empty());
    EXPECT_TRUE(saved().empty());
}

TEST_F(ContainerFormTest, SizesAreShownAndReadInTheUsersLocale)
{
    open({kZinc});
    // The locale is changed after open, so both the formatting call and the parse on OK must use
    // the default locale at the time they run, not the one the form was opened with.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ContainerRows({kZinc}).front().at(2), QStringLiteral("1,5"));
    type(0, 2, QStringLiteral("0,75"));
    form->OkBtnClick();
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved().front().Volume, 0.75);
}

// A size that is not a number is reported with the conversion's text; the
// list, the table and the grid stay as they were and the dialog stays open.
TEST_F(ContainerFormTest, ASizeThatIsNotANumberChangesNothing)
{
    struct Case {
        const char* size;
        const char* message;
    };
    // Empty text, text with units, and a thousands separator are all rejected; row 3 in the
    // message is the added row, grid index 2, counted from one.
    const Case cases[] = {
        {"", "'' is not a valid floating point value (row 3, column \"Size\")."},
        {"250 mL", "'250 mL' is not a valid floating point value (row 3, column \"Size\")."},
        {"1,000", "'1,000' is not a valid floating point value (row 3, column \"Size\")."},
    };
    for (const Case& c : cases) {
        open({kLeadGlass, kZinc});
        prompts.clear();
        form->AddBtnClick();
        type(2, 0, QStringLiteral("Copper"));
        type(2, 2, QString::fromUtf8(c.size));
        // Clicking the button goes through its signal, as a person would, rather than calling the
        // slot.
        form->OkBtn->click();

        ASSERT_EQ(prompts.requests().size(), 1u) << c.size;
        EXPECT_EQ(prompts.requests()[0].text, QString::fromUtf8(c.message));
        EXPECT_NE(form->result(), QDialog::Accepted);
        const TContainers before = {kLeadGlass, kZinc};
        EXPECT_EQ(lists.Containers, before);
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(grid().rowCount(), 3);
        EXPECT_EQ(grid().currentRow(), 2);  // the cell to mend is current
        EXPECT_EQ(grid().currentColumn(), 2);
    }
}

TEST_F(ContainerFormTest, CancelAndEscapeReloadTheList)
{
    open({kZinc});
    // Two passes, one through Cancel and one through reject (Escape), each with an unsaved extra
    // container that the reload must drop.
    for (int way = 0; way < 2; ++way) {
        lists.Containers.push_back(kLeadGlass);  // as if changed without a save
        if (way == 0)
            form->CancelBtn->click();
        else
            form->reject();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        const TContainers expected = {kZinc};
        EXPECT_EQ(lists.Containers, expected) << way;
    }
}

TEST_F(ContainerFormTest, FailedSaveIsReportedOnceAndKeepsTheTable)
{
    open({kZinc});
    // Makes writes to the containers table fail, so OK reaches its error path.
    failOn(Tables::Containers);
    type(0, 1, QStringLiteral("Glass"));
    form->OkBtn->click();
    EXPECT_NE(form->result(), QDialog::Accepted);  // open, with the edits, to try again or cancel
    ASSERT_EQ(prompts.requests().size(), 1u);
    const TContainers before = {kZinc};
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(grid().item(0, 1)->text(), QStringLiteral("Glass"));
}

// The picker selects the last row of the parameter, ignoring letter case, or
// row 1 when the parameter has none; nothing can be edited or added.
TEST_F(ContainerFormTest, SelectModeSelectsTheRowOfTheParameter)
{
    struct Case {
        const char* parameter;
        int row;
    };
    // "lead" matches rows 0 and 2 and the last, 2, wins; "Zinc" matches row 1; "Copper" and ""
    // match nothing and fall back to row 0.
    const Case cases[] = {{"lead", 2}, {"Zinc", 1}, {"Copper", 0}, {"", 0}};
    for (const Case& c : cases) {
        open({kLeadGlass, kZinc, kLeadPoly}, QString::fromUtf8(c.parameter));
        EXPECT_EQ(grid().currentRow(), c.row) << c.parameter;
        // In picker mode the Add, Remove and other buttons are hidden.
        EXPECT_TRUE(form->BtnPanel->isHidden());
        for (int column = 0; column < grid().columnCount(); ++column)
            EXPECT_FALSE(grid().item(0, column)->flags() & Qt::ItemIsEditable) << column;
    }
    // Returns 1, so "STRASSE" matches "Straße"; the comparison folds ß to "ss" rather than only
    // lowering case.
    EXPECT_EQ(ContainerRowForParameter({{"straße"}, {"STRASSE"}}, QStringLiteral("Straße")), 1);
}

TEST_F(ContainerFormTest, SelectModeOkAndDoubleClickChooseWithoutSaving)
{
    open({kLeadGlass, kZinc});
    form->ContainerGridDblClick();  // the editor does not close on a double-click
    EXPECT_NE(form->result(), QDialog::Accepted);

    open({kLeadGlass, kZinc}, QStringLiteral("zinc"));
    // The in-memory list loses Zinc; if choosing saved, the table would keep one row instead of
    // two.
    lists.Containers.pop_back();  // a save would now drop Zinc from the table
    form->ContainerGridDblClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The choice carries the container, the size as shown text, the units and the preservative,
    // which is empty for Zinc.
    EXPECT_EQ(form->selectedContainer(),
              (ContainerChoice{QStringLiteral("HDPE"), QStringLiteral("1.5"), QStringLiteral("L"), QString()}));
    EXPECT_EQ(saved().size(), 2u);
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(ContainerFormTest, PickContainerReturnsTheChosenRowOrNothing)
{
    open({kLeadGlass, kZinc});
    struct Case {
        const char* parameter;
        bool confirm;
        std::optional<ContainerChoice> expected;
    };
    const Case cases[] = {
        {"LEAD", true, ContainerChoice{"Glass", "250", "mL", "HNO3"}},
        {"Copper", true, ContainerChoice{"Glass", "250", "mL", "HNO3"}},
        {"Zinc", false, std::nullopt},
    };
    for (const Case& c : cases) {
        // ScopedDialogRunner runs this lambda in place of the modal loop, so the test acts as the
        // person and returns the dialog's result.
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& picker = static_cast<TORVOContainerForm&>(dialog);
            // While the picker runs, the ORVOContainerForm global points at it.
            EXPECT_EQ(ORVOContainerForm, &picker);
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Parameter"));
            dialog.show();
            (c.confirm ? picker.OkBtn : picker.CancelBtn)->click();
            return dialog.result();
        });
        EXPECT_EQ(PickContainer(nullptr, &lists, QString::fromUtf8(c.parameter)), c.expected) << c.parameter;
    }
    const TContainers unchanged = {kLeadGlass, kZinc};
    EXPECT_EQ(lists.Containers, unchanged);
}

// On an empty list the picker offers the placeholder row's texts.
TEST_F(ContainerFormTest, SelectModeOnAnEmptyListReturnsThePlaceholder)
{
    open({}, QStringLiteral("Lead"));
    EXPECT_FALSE(grid().isEnabled());
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The placeholder's only text is its default units, "mL".
    EXPECT_EQ(form->selectedContainer(), (ContainerChoice{{}, {}, QStringLiteral("mL"), {}}));
    EXPECT_TRUE(saved().empty());
}

TEST_F(ContainerFormTest, EditContainersRunsTheEditor)
{
    open({kZinc});
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& editor = static_cast<TORVOContainerForm&>(dialog);
        dialog.show();
        EXPECT_FALSE(editor.BtnPanel->isHidden());
        // Column 4 is Preservative; the edit is committed by OK inside the running editor.
        editor.ContainerGrid->item(0, 4)->setText(QStringLiteral("Ice"));
        editor.OkBtn->click();
        return dialog.result();
    });
    RunListEditor<TORVOContainerForm>(nullptr, &lists);
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved().front().Preservative, QStringLiteral("Ice"));
}
