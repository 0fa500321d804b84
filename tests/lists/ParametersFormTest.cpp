/*
 * Drives the parameters dialog directly through its handler methods against the fixture's
 * database, in both its editing and its picking mode. The helpers write the parameters and groups
 * through the shared lists object and load them back, so the form starts from stored rows. A new
 * form then gets the lists and the mode, and FormActivate fills the grid. Edits live in the grid
 * and in the in-memory lists until OK writes the table, so saved and table read the storage side
 * while lists.Parameters shows the in-memory side. Nested dialogs are run by ScopedDialogRunner,
 * whose lambda is called in place of the modal run and returns the result.
 */
#include "ListsFixture.h"

#include "lists/GroupForm.h"
#include "lists/ListGrid.h"
#include "lists/ParametersForm.h"
#include "platform/ui/DialogRunner.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Builds one parameter record. The default Dissolved code of 0 is shown as Both, and the CAS
// number defaults to empty.
SParameters Param(int id, const char* name, const char* group, int index, int dissolved = 0, const char* cas = "")
{
    SParameters p;
    p.ParameterID = id;
    p.Parameter = QString::fromUtf8(name);
    p.Group = QString::fromUtf8(group);
    p.GroupIndex = index;
    p.Dissolved = dissolved;
    p.CASRegistryNumber = QString::fromUtf8(cas);
    return p;
}

class ParametersFormTest : public ListsFixture {
protected:
    // Stores the parameters and groups, loads them, opens the dialog.
    void open(const TParameters& stored, const TParameterGroups& groups = {"Metals", "Anions", "Organics"},
              bool selectMode = false)
    {
        lists.Parameters = stored;
        lists.ParameterGroups = groups;
        // Saving and loading back leaves lists holding exactly what the table holds, with IDs and
        // GroupIndex as stored, before the form reads it.
        lists.SaveParameters();
        lists.SaveParameterGroups();
        lists.LoadParameters();
        lists.LoadParameterGroups();
        reopen(selectMode);
    }
    void reopen(bool selectMode = false)
    {
        // The old dialog is destroyed before the new one is built, so two forms never exist at the
        // same time.
        form.reset();
        form = std::make_unique<TORVOParametersForm>();
        form->Lists = &lists;
        form->SelectMode = selectMode;
        // Nothing shows the window here, so the activation that fills the combo and the grid is
        // called by hand.
        form->FormActivate();
    }

    TParameters saved()
    {
        // A second lists object over the same context sees only what was written to storage, not
        // the edits held in lists.
        ORVOLists fresh(&context);
        fresh.LoadParameters();
        return fresh.Parameters;
    }
    // name|group|index|dissolved|id of the table's rows in storage order
    std::vector<QStringList> table()
    {
        // Rows come back as text, so GroupIndex and Dissolved compare as strings such as "1".
        return tableRows(Tables::Parameters, {"Parameter", "Group", "GroupIndex", "Dissolved", "ParameterID"});
    }
    QTableWidget& grid() { return *form->ParameterGrid; }
    // Texts of every column of one grid row in header order, the hidden ID column included.
    QStringList row(int r) { return GridRowTexts(grid(), r); }
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < grid().rowCount(); ++r)
            texts << row(r).value(c);
        return texts;
    }
    void chooseGroup(int index)
    {
        // The change handler is called after setting the index, so the switch does not depend on
        // any signal connection.
        form->GroupComboBox->setCurrentIndex(index);
        form->GroupComboBoxChange();
    }

    // The Metals rows are stored with GroupIndex 1, 2, 3 for Zinc, Arsenic and Lead. That order
    // differs from name order, so a test can tell a sort by name from a sort by index. Lead is
    // Dissolved (1) and Chloride Non-Dissolved (2). The highest ID, 7, belongs to the Anions
    // group.
    const TParameters metalsAndAnions = {Param(3, "Zinc", "Metals", 1),
                                         Param(1, "Arsenic", "Metals", 2, 0, "7440-38-2"),
                                         Param(2, "Lead", "Metals", 3, 1), Param(7, "Chloride", "Anions", 1, 2)};
    std::unique_ptr<TORVOParametersForm> form;
};

}  // namespace

TEST_F(ParametersFormTest, ShowsTheFirstGroupSortedByParameter)
{
    open(metalsAndAnions);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Parameters"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new parameter"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected parameter"));
    EXPECT_EQ(form->ChangeBtn->text(), QStringLiteral("Change Group"));
    EXPECT_EQ(form->ChangeBtn->toolTip(), QStringLiteral("Change the selected parameter's group"));
    EXPECT_EQ(form->ParamUpBtn->toolTip(), QStringLiteral("Move parameter up"));
    EXPECT_EQ(form->ParamDownBtn->toolTip(), QStringLiteral("Move parameter down"));
    EXPECT_EQ(form->GroupComboBox->count(), 3);
    EXPECT_EQ(form->GroupComboBox->currentText(), QStringLiteral("Metals"));
    EXPECT_EQ(form->CurrentGroup, QStringLiteral("Metals"));
    QStringList headers;
    for (int c = 0; c < grid().columnCount(); ++c)
        headers << grid().horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Parameter", "CAS Registry Number", "Type", "Alias Name", "Alias Code", "ID"}));
    // The ID column stays in the grid while hidden, so row(r) still ends with the ID text.
    EXPECT_TRUE(grid().isColumnHidden(kParamIDColumn));
    EXPECT_TRUE(grid().isEnabled());
    // Zinc is stored first, yet the grid shows name order. Each Type text comes from the Dissolved
    // code: Lead's 1 gives Dissolved, and 0 gives Both.
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(row(0), (QStringList{"Arsenic", "7440-38-2", "Both", "", "", "1"}));
    EXPECT_EQ(row(1), (QStringList{"Lead", "", "Dissolved", "", "", "2"}));
    EXPECT_EQ(row(2), (QStringList{"Zinc", "", "Both", "", "", "3"}));

    // Index 1 of the combo is Anions, the second entry of the stored group list.
    chooseGroup(1);
    EXPECT_EQ(row(0), (QStringList{"Chloride", "", "Non-Dissolved", "", "", "7"}));

    form->HelpBtnClick();
    // The help handler only records the page to open; no message box is raised.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7438.html")});
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(ParametersFormTest, DissolvedCodesAndTexts)
{
    // Codes outside 0..2, such as 9 and -1, are shown as Both. Converting that text back therefore
    // gives 0, not the original code.
    const struct {
        int code;
        const char* text;
        int storedBack;
    } cases[] = {{0, "Both", 0}, {1, "Dissolved", 1}, {2, "Non-Dissolved", 2}, {9, "Both", 0}, {-1, "Both", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DissolvedText(c.code), QLatin1String(c.text)) << c.code;
        EXPECT_EQ(DissolvedCode(DissolvedText(c.code)), c.storedBack) << c.code;
    }
    EXPECT_EQ(DissolvedCode(QString()), 0);
    // The text match is case-sensitive: lower-case dissolved is not recognised and falls back to
    // 0, as the empty string does.
    EXPECT_EQ(DissolvedCode(QStringLiteral("dissolved")), 0);
}

TEST_F(ParametersFormTest, SwitchingToAnEmptyGroupAndBackKeepsTheRows)
{
    open(metalsAndAnions);
    // Row 0 is Arsenic after the name sort. The alias typed there must survive the switch away,
    // which writes the shown rows back into the list.
    grid().item(0, kParamAliasNameColumn)->setText(QStringLiteral("As"));
    chooseGroup(2);
    EXPECT_EQ(form->CurrentGroup, QStringLiteral("Organics"));
    ASSERT_EQ(grid().rowCount(), 1);
    // A group without parameters shows one placeholder row and disables the grid so it cannot be
    // edited.
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), EmptyParameterRow());
    chooseGroup(0);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Arsenic", "Lead", "Zinc"}));
    EXPECT_EQ(row(0).value(kParamAliasNameColumn), QStringLiteral("As"));
    // On OK, the Metals rows take GroupIndex from their shown position. Zinc goes from 1 to 3 and
    // Arsenic from 2 to 1.
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The shown group is stored last, in its shown order.
    EXPECT_EQ(table(), (std::vector<QStringList>{{"Chloride", "Anions", "1", "2", "7"},
                                                 {"Arsenic", "Metals", "1", "0", "1"},
                                                 {"Lead", "Metals", "2", "1", "2"},
                                                 {"Zinc", "Metals", "3", "0", "3"}}));
    // Index 1 of the storage order is Arsenic, the first Metals row.
    EXPECT_EQ(tableRows(Tables::Parameters, {"AliasName"})[1], QStringList{"As"});
}

TEST_F(ParametersFormTest, AddGivesIDsAboveTheWholeListAndAnEmptyTypeIsBoth)
{
    open(metalsAndAnions);
    // New IDs come from the highest ID of the whole list (7, in Anions), not of the shown group.
    // The two rows therefore get 8 and 9, and the last added row becomes current.
    form->AddBtnClick();
    form->AddBtnClick();
    ASSERT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(row(3), (QStringList{"", "", "", "", "", "8"}));
    EXPECT_EQ(row(4).value(kParamIDColumn), QStringLiteral("9"));
    EXPECT_EQ(grid().currentRow(), 4);
    grid().item(3, kParamNameColumn)->setText(QStringLiteral("Copper"));
    // Only row 3 gets a name. Row 4 stays empty and is stored as well, which is why the reopened
    // grid starts with an empty name.
    form->OkBtnClick();
    const TParameters stored = saved();
    const auto copper = std::find_if(stored.begin(), stored.end(),
                                     [](const SParameters& p) { return p.ParameterID == 8; });
    ASSERT_NE(copper, stored.end());
    // The empty Type cell is stored as code 0. Copper, the fourth row shown, gets GroupIndex 4.
    EXPECT_EQ(copper->Dissolved, 0);
    EXPECT_EQ(copper->Group, QStringLiteral("Metals"));
    EXPECT_EQ(copper->GroupIndex, 4);
    reopen();
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"", "Arsenic", "Copper", "Lead", "Zinc"}));
    // Code 0 read back from storage is shown as Both.
    EXPECT_EQ(row(2).value(kParamTypeColumn), QStringLiteral("Both"));
}

TEST_F(ParametersFormTest, AnEmptyGroupShowsThePlaceholderAndAddReusesIt)
{
    // One group and no parameters, so the grid holds only the placeholder.
    open({}, {"Metals"});
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(row(0), EmptyParameterRow());
    // Add fills the placeholder instead of appending, so the row count stays 1. With an empty
    // list, the first ID is 1.
    form->AddBtnClick();
    EXPECT_TRUE(grid().isEnabled());
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(row(0).value(kParamIDColumn), QStringLiteral("1"));
    // Removing the only real row brings the placeholder back, and OK stores no row for it.
    form->RemoveBtnClick();
    EXPECT_FALSE(grid().isEnabled());
    form->OkBtnClick();
    EXPECT_TRUE(saved().empty());
}

TEST_F(ParametersFormTest, MovedRowsGiveGroupIndexAndReopeningSortsAgain)
{
    open(metalsAndAnions);
    // Row 2 is Zinc in name order; two Up moves bring it to row 0.
    grid().setCurrentCell(2, 0);  // Zinc
    form->ParamUpBtnClick();
    form->ParamUpBtnClick();
    EXPECT_EQ(grid().currentRow(), 0);
    // A move past either end leaves both the order and the current row unchanged.
    form->ParamUpBtnClick();  // already first
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Zinc", "Arsenic", "Lead"}));
    grid().setCurrentCell(2, 0);
    form->ParamDownBtnClick();  // already last
    EXPECT_EQ(grid().currentRow(), 2);
    form->OkBtnClick();
    // Name and GroupIndex of the stored Metals rows, in storage order.
    auto metals = [this] {
        std::vector<QStringList> rows;
        for (const QStringList& r : table())
            if (r[1] == QLatin1String("Metals"))
                rows.push_back({r[0], r[2]});
        return rows;
    };
    EXPECT_EQ(metals(), (std::vector<QStringList>{{"Zinc", "1"}, {"Arsenic", "2"}, {"Lead", "3"}}));

    // Reloading gives the form the stored Zinc-first order. The grid still sorts by name, so the
    // next OK renumbers 1, 2, 3 by name and the moves are lost.
    lists.LoadParameters();
    reopen();
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Arsenic", "Lead", "Zinc"}));
    form->OkBtnClick();
    EXPECT_EQ(metals(), (std::vector<QStringList>{{"Arsenic", "1"}, {"Lead", "2"}, {"Zinc", "3"}}));
}

TEST_F(ParametersFormTest, AHeaderClickSortsByThatColumn)
{
    TParameters stored = metalsAndAnions;
    // Alias codes b, c and a go to Zinc, Arsenic and Lead, so a sort on that column gives Lead,
    // Zinc, Arsenic.
    stored[0].AliasCode = QStringLiteral("b");
    stored[1].AliasCode = QStringLiteral("c");
    stored[2].AliasCode = QStringLiteral("a");
    open(stored);
    // Emitting the header's click signal runs the sort without a real mouse event.
    emit grid().horizontalHeader()->sectionClicked(kParamAliasCodeColumn);
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Lead", "Zinc", "Arsenic"}));
}

// Change Group keeps the edits made to the shown group (they are stored
// first), moves the parameter and shows its new group.
TEST_F(ParametersFormTest, ChangeGroupMovesTheParameterAndCancelLeavesTheDatabase)
{
    open(metalsAndAnions);
    // Raw table rows before any edit, kept to prove that Cancel leaves storage as it was.
    const std::vector<QStringList> before = table();
    // Row 0 is Arsenic; this CAS edit must survive both the group change and the switch back.
    grid().item(0, kParamCASColumn)->setText(QStringLiteral("edited"));
    grid().setCurrentCell(1, 0);  // Lead
    int picked = 0;
    // Called instead of showing the group picker. It fills the picker, picks its second entry and
    // accepts; picked counts the runs.
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& picker = static_cast<TORVOGroupForm&>(dialog);
        picker.FormActivate();
        picker.GroupListBox->setCurrentRow(1);  // Anions
        picker.OkBtn->click();
        ++picked;
        return dialog.result();
    });
    form->ChangeBtnClick();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(form->CurrentGroup, QStringLiteral("Anions"));
    EXPECT_EQ(form->GroupComboBox->currentText(), QStringLiteral("Anions"));
    // The dialog now shows Anions, sorted by name, with the moved parameter in it.
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Chloride", "Lead"}));
    const auto lead = std::find_if(lists.Parameters.begin(), lists.Parameters.end(),
                                   [](const SParameters& p) { return p.ParameterID == 2; });
    // The move has already reached the in-memory list, before any OK.
    ASSERT_NE(lead, lists.Parameters.end());
    EXPECT_EQ(lead->Group, QStringLiteral("Anions"));

    chooseGroup(0);
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Arsenic", "Zinc"}));
    EXPECT_EQ(row(0).value(kParamCASColumn), QStringLiteral("edited"));

    // Cancel must reload the in-memory list. lists.Parameters then matches storage again, and both
    // the group move and the CAS edit are gone.
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(lists.Parameters, saved());
}

TEST_F(ParametersFormTest, ChangeGroupMovesARowAddedSinceTheLastStore)
{
    open(metalsAndAnions);
    // The added row gets ID 8 and exists only in the grid until the shown rows are written back.
    form->AddBtnClick();
    grid().item(3, kParamNameColumn)->setText(QStringLiteral("Nitrate"));
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& picker = static_cast<TORVOGroupForm&>(dialog);
        picker.FormActivate();
        picker.GroupListBox->setCurrentRow(1);
        picker.OkBtn->click();
        return dialog.result();
    });
    form->ChangeBtnClick();
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"Chloride", "Nitrate"}));
    form->OkBtnClick();
    // Anions is the group shown at OK, so its rows end the table. Nitrate follows Chloride and
    // gets GroupIndex 2.
    EXPECT_EQ(table().back(), (QStringList{"Nitrate", "Anions", "2", "0", "8"}));
}

TEST_F(ParametersFormTest, ChangeGroupCancelledOrOnThePlaceholderChangesNothing)
{
    open(metalsAndAnions);
    int runs = 0;
    // Every run of the group picker answers Rejected without touching the dialog.
    ScopedDialogRunner runner([&](QDialog&) {
        ++runs;
        return int(QDialog::Rejected);
    });
    const TParameters before = lists.Parameters;
    form->ChangeBtnClick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lists.Parameters, before);
    EXPECT_EQ(form->CurrentGroup, QStringLiteral("Metals"));
    // On the placeholder row, Change Group must not even open the picker, so runs stays 1.
    chooseGroup(2);  // Organics: placeholder
    form->ChangeBtnClick();
    EXPECT_EQ(runs, 1);
}

TEST_F(ParametersFormTest, WithoutGroupsTheParametersWithoutAGroupAreShown)
{
    // pH has no group, and Iron names a group missing from the empty group list.
    open({Param(4, "pH", "", 1), Param(5, "Iron", "Metals", 1)}, {});
    EXPECT_EQ(form->GroupComboBox->count(), 0);
    EXPECT_TRUE(form->CurrentGroup.isEmpty());
    // With no groups, the combo is empty and the grid shows only parameters whose group is empty.
    EXPECT_EQ(column(kParamNameColumn), (QStringList{"pH"}));
    form->OkBtnClick();
    // Iron keeps its group although that group is not listed; the shown empty-group row follows
    // it.
    EXPECT_EQ(table(), (std::vector<QStringList>{{"Iron", "Metals", "1", "0", "5"}, {"pH", "", "1", "0", "4"}}));
}

TEST_F(ParametersFormTest, ThePickerIsReadOnlyAndReturnsTheDoubleClickedRow)
{
    open(metalsAndAnions, {"Metals", "Anions", "Organics"}, true);
    EXPECT_TRUE(form->AddBtn->isHidden());
    EXPECT_TRUE(form->RemoveBtn->isHidden());
    EXPECT_TRUE(form->ChangeBtn->isHidden());
    EXPECT_FALSE(form->ParamUpBtn->isHidden());
    for (int c = 0; c < kParamColumnCount; ++c)
        EXPECT_FALSE(grid().item(0, c)->flags() & Qt::ItemIsEditable) << c;
    const std::vector<QStringList> before = table();
    const TParameters listBefore = lists.Parameters;
    grid().setCurrentCell(0, 0);
    form->ParamDownBtnClick();  // reorders the view only
    // Switching groups shows the other group without writing the shown one back.
    form->GroupComboBox->setCurrentIndex(1);
    form->GroupComboBoxChange();
    EXPECT_EQ(lists.Parameters, listBefore);
    form->GroupComboBox->setCurrentIndex(0);
    form->GroupComboBoxChange();
    EXPECT_EQ(lists.Parameters, listBefore);
    // Coming back to Metals rebuilt the grid in name order. Down therefore moves Arsenic from row
    // 0 to row 1, the row that is double-clicked.
    grid().setCurrentCell(0, 0);
    form->ParamDownBtnClick();
    emit grid().cellDoubleClicked(1, 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The choice carries the name, CAS number and ID of the double-clicked row, and storage is
    // untouched.
    EXPECT_EQ(form->selectedParameter(), (ParameterChoice{QStringLiteral("Arsenic"), QStringLiteral("7440-38-2"), 1}));
    EXPECT_EQ(table(), before);
}

// The picker's OK without a click takes the first row shown: the sort
// comes before the first row is made current, also after a change of group.
TEST_F(ParametersFormTest, ThePickersOkWithoutAClickTakesTheFirstRowShown)
{
    lists.ParameterGroups = {"Metals", "Anions"};
    lists.Parameters = metalsAndAnions;  // the list in another order than the sorted grid
    const ParameterChoice arsenic{QStringLiteral("Arsenic"), QStringLiteral("7440-38-2"), 1};
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& picker = static_cast<TORVOParametersForm&>(dialog);
        picker.FormActivate();
        // Right after activation and without any click, the choice is the first row by name,
        // Arsenic, not Zinc, which comes first in the list.
        EXPECT_EQ(picker.selectedParameter(), arsenic);
        picker.GroupComboBox->setCurrentIndex(1);
        picker.GroupComboBoxChange();
        picker.GroupComboBox->setCurrentIndex(0);
        picker.GroupComboBoxChange();
        picker.OkBtn->click();
        return dialog.result();
    });
    // PickParameter runs the picker through the runner and returns its choice.
    EXPECT_EQ(PickParameter(nullptr, &lists), arsenic);
}

TEST_F(ParametersFormTest, PickParameterAndEditParametersRunTheDialog)
{
    open(metalsAndAnions);
    {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& picker = static_cast<TORVOParametersForm&>(dialog);
            // While the picker runs, the global form pointer names it. After all three runs it is
            // null again.
            EXPECT_EQ(ORVOParametersForm, &picker);
            EXPECT_TRUE(picker.SelectMode);
            picker.FormActivate();
            picker.ParameterGrid->setCurrentCell(2, 0);
            picker.OkBtn->click();
            return dialog.result();
        });
        // Row 2 is Zinc. Its CAS number is empty, so the choice holds a null QString.
        EXPECT_EQ(PickParameter(nullptr, &lists), (ParameterChoice{QStringLiteral("Zinc"), QString(), 3}));
    }
    {
        // Cancel in the picker reloads the list too.
        lists.Parameters.clear();
        ScopedDialogRunner runner([&](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
        // A rejected picker gives no choice, and the cleared list holds the four stored parameters
        // again.
        EXPECT_EQ(PickParameter(nullptr, &lists), std::nullopt);
        EXPECT_EQ(lists.Parameters.size(), 4u);
    }
    {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& editor = static_cast<TORVOParametersForm&>(dialog);
            EXPECT_FALSE(editor.SelectMode);
            editor.FormActivate();
            // Remove acts on the current row, which activation set to the first row.
            editor.RemoveBtnClick();  // Arsenic, the first row
            editor.OkBtn->click();
            return dialog.result();
        });
        RunListEditor<TORVOParametersForm>(nullptr, &lists);
        // RunListEditor ran the editing dialog, whose OK wrote the three remaining rows.
        EXPECT_EQ(saved().size(), 3u);
    }
    EXPECT_EQ(ORVOParametersForm, nullptr);
}

TEST_F(ParametersFormTest, PickerOnAGroupWithoutParametersReturnsNothing)
{
    open({}, {"Metals"});
    ScopedDialogRunner runner([&](QDialog& dialog) {
        static_cast<TORVOParametersForm&>(dialog).FormActivate();
        static_cast<TORVOParametersForm&>(dialog).OkBtn->click();
        return dialog.result();
    });
    // Accepting while only the placeholder is shown yields no choice.
    EXPECT_EQ(PickParameter(nullptr, &lists), std::nullopt);
}
