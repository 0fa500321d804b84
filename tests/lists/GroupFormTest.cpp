/*
 * Tests for the group picker dialog. Each test stores a list of parameter groups, loads it back,
 * and builds the dialog over it; FormActivate then fills the list box. The tests drive the dialog
 * through its buttons, the double-click signal, or direct handler calls. They check the chosen
 * GroupName, the dialog result, and a count of accepted signals. The last test runs the picker
 * through ScopedDialogRunner and checks that PickParameterGroup returns the chosen group on OK and
 * no group on Cancel.
 */
#include "ListsFixture.h"

#include "lists/GroupForm.h"
#include "platform/ui/DialogRunner.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

class GroupFormTest : public ListsFixture {
protected:
    // Saves and reloads the groups so the dialog shows what the store gives back. The accepted
    // counter is connected before FormActivate, so every accept after that point is counted.
    void open(const std::vector<QString>& groups)
    {
        lists.ParameterGroups = groups;
        lists.SaveParameterGroups();
        lists.LoadParameterGroups();
        form = std::make_unique<TORVOGroupForm>();
        form->Lists = &lists;
        QObject::connect(form.get(), &QDialog::accepted, [this] { ++accepted; });
        form->FormActivate();
    }

    QStringList lines() const
    {
        QStringList texts;
        for (int i = 0; i < form->GroupListBox->count(); ++i)
            texts << form->GroupListBox->item(i)->text();
        return texts;
    }

    std::unique_ptr<TORVOGroupForm> form;
    int accepted = 0;
};

}  // namespace

// Duplicates are kept, not merged, and no group is chosen until the user acts.
TEST_F(GroupFormTest, ShowsEveryGroupInListOrderDuplicatesIncluded)
{
    open({"Metals", "Anions", "Metals"});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Group"));
    EXPECT_EQ(lines(), (QStringList{"Metals", "Anions", "Metals"}));
    EXPECT_TRUE(form->GroupName.isEmpty());
}

TEST_F(GroupFormTest, OkReturnsTheSelectedGroup)
{
    open({"Metals", "Anions"});
    form->GroupListBox->setCurrentRow(1);
    form->OkBtn->click();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->GroupName, QStringLiteral("Anions"));
}

TEST_F(GroupFormTest, OkWithoutASelectedLineKeepsTheDialogOpenAndCancelReturnsNoGroup)
{
    open({"Metals", "Anions"});
    // Calls the handler directly with no current line: the counter stays at 0, so the dialog did
    // not accept.
    form->OkBtnClick();
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(form->GroupName.isEmpty());
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(form->GroupName.isEmpty());
}

TEST_F(GroupFormTest, DoubleClickChoosesTheLine)
{
    open({"Metals", "Anions", "Organics"});
    QListWidgetItem* item = form->GroupListBox->item(2);
    form->GroupListBox->setCurrentItem(item);
    // Emits the signal by hand, as a user's double-click would, with the item already current.
    emit form->GroupListBox->itemDoubleClicked(item);
    EXPECT_EQ(form->GroupName, QStringLiteral("Organics"));
    EXPECT_EQ(accepted, 1);
}

// The first fill is the only one: a later activation (after a child dialog
// closes) keeps what the dialog shows.
TEST_F(GroupFormTest, OnlyTheFirstActivationFills)
{
    open({"Metals"});
    EXPECT_TRUE(form->Activated);
    // Changes the lists in memory only. A second fill would also show Anions, so a single line
    // proves the dialog did not refill.
    lists.ParameterGroups.push_back(QStringLiteral("Anions"));
    form->FormActivate();
    EXPECT_EQ(lines(), (QStringList{"Metals"}));
}

TEST_F(GroupFormTest, HelpOpensItsPage)
{
    open({});
    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7438.html")});
}

TEST_F(GroupFormTest, PickParameterGroupReturnsTheChosenGroup)
{
    open({"Metals", "Anions"});
    for (const bool confirm : {true, false}) {
        // The callback receives the dialog that PickParameterGroup opens. It picks the second
        // line, clicks OK or Cancel, and returns the result the picker then acts on.
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& picker = static_cast<TORVOGroupForm&>(dialog);
            dialog.show();
            picker.GroupListBox->setCurrentRow(1);
            (confirm ? picker.OkBtn : picker.CancelBtn)->click();
            return dialog.result();
        });
        EXPECT_EQ(PickParameterGroup(nullptr, &lists), confirm ? std::optional<QString>("Anions") : std::nullopt);
    }
}
