/*
 * Tests the personnel dialog against the fixture's database and its recorded message boxes, both
 * as the editor of the staff list and as a read-only picker of one person. The helper saves the
 * given people, loads them back into the shared lists, builds a form with the mode and starting
 * ID, and activates it. In edit mode, choosing another entry of the person combo writes the shown
 * person back into lists.Personnel. Most checks therefore compare that in-memory list with saved,
 * which reads storage through a fresh lists object. OK validates and saves the whole list, Cancel
 * in the editor restores it from storage, and prompts records each question and answers it from a
 * queue.
 */
#include "ListsFixture.h"

#include "data/LabResult.h"
#include "lists/CountryCodeForm.h"
#include "lists/PersonnelForm.h"
#include "lists/PersonnelRecords.h"
#include "platform/PasswordHash.h"
#include "platform/ui/DialogRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Builds a person with a fixed title, country code 46, notes named after the first name, and the
// hash of secret- plus the username. Tests can then check with VerifyPassword that a hash was
// kept. The level comes from LevelFromNumber: in these tests 0 gives Administrator and 3 gives
// Guest, while OK refuses 7 and -1.
SPersonnel Person(int id, const char* first, const char* last, const char* user, int type)
{
    SPersonnel p;
    p.PersonnelID = id;
    p.FirstName = QString::fromUtf8(first);
    p.LastName = QString::fromUtf8(last);
    p.Username = QString::fromUtf8(user);
    p.Type = LevelFromNumber(type);
    p.Title = QStringLiteral("Chemist");
    p.CountryCode = QStringLiteral("46");
    p.Notes = QStringLiteral("notes of ") + p.FirstName;
    p.Password = HashPassword(QStringLiteral("secret-") + p.Username);
    return p;
}

class PersonnelFormTest : public ListsFixture {
protected:
    // Stores the people in the table, loads them and opens the dialog.
    void open(const TPersonnel& stored, bool editMode = true)
    {
        lists.Personnel = stored;
        // Saving and then loading leaves the IDs and hashes in lists exactly as stored.
        lists.SavePersonnel();
        lists.LoadPersonnel();
        form = std::make_unique<TORVOPersonnelForm>();
        form->Lists = &lists;
        form->EditMode = editMode;
        // The editor starts from ID 0 and the picker from -1, the ID that PickPerson reports when
        // nobody was chosen.
        form->PersonnelID = editMode ? 0 : -1;
        form->FormActivate();
    }

    // No handler is called: the combo's own index change switches the person, and in edit mode the
    // shown one is stored first.
    void choose(int index) { form->PersonnelComboBox->setCurrentIndex(index); }

    TPersonnel saved()
    {
        // A fresh lists object reads only what OK saved, never the in-memory edits.
        ORVOLists fresh(&context);
        fresh.LoadPersonnel();
        return fresh.Personnel;
    }

    std::unique_ptr<TORVOPersonnelForm> form;
};

}  // namespace

TEST_F(PersonnelFormTest, FormLayoutBeforeAPersonIsShown)
{
    // Before a choice, the combo shows the text Select over its two entries and the panel is
    // hidden. The country code edit shows 1 and is read-only.
    open({Person(2, "Ann", "Berg", "ann", 0), Person(5, "Bo", "Lind", "bo", 3)});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Personnel"));
    EXPECT_EQ(form->PersonnelComboBox->toolTip(), QStringLiteral("Select the person to edit"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Click to add a new person"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Click to remove a person"));
    EXPECT_EQ(form->PersonnelComboBox->currentText(), QStringLiteral("Select"));
    ASSERT_EQ(form->PersonnelComboBox->count(), 2);
    EXPECT_EQ(form->PersonnelComboBox->itemText(1), QStringLiteral("Bo Lind"));
    EXPECT_TRUE(form->PersonnelPanel->isHidden());
    EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->CountryCodeEdit->isReadOnly());
    // A new or unset level shows as Limited User. The combo offers the four levels and takes no
    // typed text.
    EXPECT_EQ(form->TypeCombo->currentText(), QStringLiteral("Limited User"));
    EXPECT_EQ(form->TypeCombo->count(), 4);
    EXPECT_FALSE(form->TypeCombo->isEditable());
    EXPECT_EQ(form->PasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->OkBtn->text(), QStringLiteral("Ok"));
    EXPECT_FALSE(form->AddBtn->isHidden());
}

// The stored hash never reaches the screen: the password edit is empty for
// every person shown, in the editor and in the picker.
TEST_F(PersonnelFormTest, ChoosingAPersonShowsEverythingButThePassword)
{
    SPersonnel bo = Person(5, "Bo", "Lind", "bo", 3);
    bo.PhoneNumber = QStringLiteral("555-1");
    bo.Email = QStringLiteral("bo@lab.test");
    // Runs the same checks in the editor and in the picker; open rebuilds the form for each mode.
    for (const bool editMode : {true, false}) {
        open({Person(2, "Ann", "Berg", "ann", 0), bo}, editMode);
        choose(1);
        EXPECT_FALSE(form->PersonnelPanel->isHidden());
        EXPECT_EQ(form->PersonnelID, 5);
        EXPECT_EQ(form->FirstNameEdit->text(), QStringLiteral("Bo"));
        EXPECT_EQ(form->PhoneEdit->text(), QStringLiteral("555-1"));
        EXPECT_EQ(form->EmailEdit->text(), QStringLiteral("bo@lab.test"));
        EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("46"));
        EXPECT_EQ(form->NotesMemo->toPlainText(), QStringLiteral("notes of Bo"));
        EXPECT_EQ(form->UsernameEdit->text(), QStringLiteral("bo"));
        // Level 3 is shown as Guest.
        EXPECT_EQ(form->TypeCombo->currentText(), QStringLiteral("Guest"));
        // The stored hash is never put into the edit, which stays empty.
        EXPECT_TRUE(form->PasswordEdit->text().isEmpty());
        EXPECT_EQ(form->PasswordEdit->echoMode(), QLineEdit::Password);

        // Putting the Select text back into the combo hides the panel again.
        form->PersonnelComboBox->setEditText(QStringLiteral("Select"));
        EXPECT_TRUE(form->PersonnelPanel->isHidden());
    }
}

TEST_F(PersonnelFormTest, AddTypeAPasswordAndOkStoresOnlyItsHash)
{
    open({});
    form->AddBtnClick();
    // IDs start at 2, so the first person of an empty list gets 2.
    EXPECT_EQ(form->PersonnelID, 2);  // the first person of an empty list
    EXPECT_FALSE(form->PersonnelPanel->isHidden());
    EXPECT_EQ(form->CountryCodeEdit->text(), QString());
    form->FirstNameEdit->setText(QStringLiteral("Cleo"));
    form->LastNameEdit->setText(QStringLiteral("Dahl"));
    form->UsernameEdit->setText(QStringLiteral("cleo"));
    form->PasswordEdit->setText(QStringLiteral("Tr0ub4dor"));
    EXPECT_EQ(form->TypeCombo->currentText(), QStringLiteral("Limited User"));
    form->TypeCombo->setCurrentIndex(0);  // the only person must be an administrator
    form->OkBtn->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const TPersonnel people = saved();
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].PersonnelID, 2);
    EXPECT_EQ(people[0].Username, QStringLiteral("cleo"));
    EXPECT_EQ(people[0].Type, PrivilegeLevel::Administrator);
    // The stored value is a hash. It does not contain the typed text, it verifies against that
    // text, and it fails for the same text in another case.
    EXPECT_FALSE(people[0].Password.contains(QStringLiteral("Tr0ub4dor")));
    EXPECT_TRUE(VerifyPassword(people[0].Password, QStringLiteral("Tr0ub4dor")));
    EXPECT_FALSE(VerifyPassword(people[0].Password, QStringLiteral("tr0ub4dor")));
    // A valid list with one administrator saves without any question.
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(PersonnelFormTest, AnUntouchedPasswordIsKeptAndATypedOneReplacesIt)
{
    const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(5, "Bo", "Lind", "bo", 3)};
    open(stored);
    choose(0);
    // Title typed for the first entry; switching away must write it into the list.
    form->TitleEdit->setText(QStringLiteral("Head"));
    choose(1);  // Ann is stored on the way
    // A password typed for the second entry is hashed when that entry is written back, and the
    // edit is cleared.
    form->PasswordEdit->setText(QStringLiteral("new one"));
    choose(0);
    // Showing either person again leaves the password edit empty, whether the stored hash is old
    // or new.
    EXPECT_TRUE(form->PasswordEdit->text().isEmpty());
    choose(1);
    EXPECT_TRUE(form->PasswordEdit->text().isEmpty());
    // OK with an empty password edit keeps each stored hash. The first person's hash therefore
    // equals the stored one, while the second now verifies only the new password.
    form->OkBtnClick();

    const TPersonnel people = saved();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].Title, QStringLiteral("Head"));
    EXPECT_EQ(people[0].Password, stored[0].Password);
    EXPECT_TRUE(VerifyPassword(people[0].Password, QStringLiteral("secret-ann")));
    EXPECT_TRUE(VerifyPassword(people[1].Password, QStringLiteral("new one")));
    EXPECT_FALSE(VerifyPassword(people[1].Password, QStringLiteral("secret-bo")));
}

// Everybody stored must be able to log in: a user name and one of the four
// levels. A failed check shows the person, keeps the dialog open and saves
// nothing.
TEST_F(PersonnelFormTest, OkRefusesAPersonWithoutUsernameOrLevel)
{
    struct Case {
        const char* user;
        int type;
        const char* message;
    };
    // Each case breaks the second person with an empty or blank username, or a level number
    // outside the four levels.
    for (const Case& c :
         {Case{"", 1, "Enter a username for Bo Lind."}, Case{"  ", 0, "Enter a username for Bo Lind."},
          Case{"bo", 7, "Select a user type for Bo Lind."}, Case{"bo", -1, "Select a user type for Bo Lind."}}) {
        prompts.clear();
        const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(5, "Bo", "Lind", c.user, c.type)};
        open(stored);
        // The first person gets a valid change that must be saved once the second person is fixed.
        choose(0);
        form->TitleEdit->setText(QStringLiteral("Changed"));
        bool accepted = false;
        // The accepted signal tells whether OK closed the dialog, across both OK clicks of the
        // case.
        QObject::connect(form.get(), &QDialog::accepted, [&] { accepted = true; });
        form->OkBtnClick();
        EXPECT_FALSE(accepted) << c.message;
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Personnel"));
        // The refused person, ID 5, is brought into view, and storage still equals the stored
        // list.
        EXPECT_EQ(form->FirstNameEdit->text(), QStringLiteral("Bo"));
        EXPECT_EQ(form->PersonnelID, 5);
        EXPECT_EQ(saved(), stored);

        // Fixing the person lets OK save.
        form->UsernameEdit->setText(QStringLiteral("bo"));
        // Combo index 1 is Power User, a valid level. With the username set, the same OK now saves
        // both people.
        form->TypeCombo->setCurrentIndex(1);
        form->OkBtnClick();
        EXPECT_TRUE(accepted);
        EXPECT_EQ(saved()[0].Title, QStringLiteral("Changed"));
        EXPECT_EQ(saved()[1].Type, PrivilegeLevel::PowerUser);
    }
}

// Add keeps the person shown before (Add, Add keeps both), and a new person
// starts empty: no notes, no country code.
TEST_F(PersonnelFormTest, AddKeepsTheShownPersonAndStartsAnEmptyOne)
{
    open({Person(4, "Ann", "Berg", "ann", 0)});
    choose(0);
    // Add keeps the shown person and starts a new one with the next ID, 4 + 1 = 5.
    form->AddBtnClick();
    EXPECT_EQ(form->PersonnelID, 5);
    EXPECT_EQ(form->FirstNameEdit->text(), QString());
    EXPECT_EQ(form->TypeCombo->currentText(), QStringLiteral("Limited User"));
    EXPECT_EQ(form->NotesMemo->toPlainText(), QString());
    EXPECT_EQ(form->CountryCodeEdit->text(), QString());
    form->FirstNameEdit->setText(QStringLiteral("First"));
    form->UsernameEdit->setText(QStringLiteral("first"));
    // A second Add stores the first new person, who now appears in the combo. With no last name,
    // the entry is the first name followed by a space.
    form->AddBtnClick();
    EXPECT_EQ(form->PersonnelID, 6);
    ASSERT_EQ(form->PersonnelComboBox->count(), 2);  // the first new person can be chosen again
    EXPECT_EQ(form->PersonnelComboBox->itemText(1), QStringLiteral("First "));
    // This person is saved by OK itself, without another switch.
    form->FirstNameEdit->setText(QStringLiteral("Second"));
    form->UsernameEdit->setText(QStringLiteral("second"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TPersonnel people = saved();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[1].FirstName, QStringLiteral("First"));
    EXPECT_EQ(people[1].PersonnelID, 5);
    EXPECT_EQ(people[2].FirstName, QStringLiteral("Second"));
    EXPECT_EQ(people[2].PersonnelID, 6);
    EXPECT_TRUE(people[2].Password.isEmpty());  // no password: cannot log in until one is set
    EXPECT_TRUE(people[2].Notes.isEmpty());
}

// Nothing typed after Add stores nobody; anything typed is kept, also
// without a name, and so are edits to a stored person whose names are empty.
TEST_F(PersonnelFormTest, WhatWasTypedIsKeptWithOrWithoutAName)
{
    SPersonnel unnamed = Person(3, "", "", "svc", 2);
    open({Person(2, "Ann", "Berg", "ann", 0), unnamed});
    // Add then OK with nothing typed stores no one, so there are still two people.
    form->AddBtnClick();
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(saved().size(), 2u);

    open({Person(2, "Ann", "Berg", "ann", 0), unnamed});
    choose(1);
    // Edits to a person with empty names are written back on switching like any other.
    form->TitleEdit->setText(QStringLiteral("Service account"));
    choose(0);
    EXPECT_EQ(lists.Personnel[1].Title, QStringLiteral("Service account"));
    form->AddBtnClick();
    // A username alone is enough to keep the added person, who gets ID 4 after the highest stored
    // ID, 3.
    form->UsernameEdit->setText(QStringLiteral("nobody"));
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TPersonnel people = saved();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[1].Title, QStringLiteral("Service account"));
    EXPECT_EQ(people[2].Username, QStringLiteral("nobody"));
    EXPECT_EQ(people[2].PersonnelID, 4);
}

// OK never saves a list that would lock the laboratory out or let two people
// share a login; the dialog stays open and the table keeps its rows.
TEST_F(PersonnelFormTest, OkRefusesALockoutAndASharedUsername)
{
    // One message covers every way of leaving no administrator able to log in.
    const QString noAdministrator = QStringLiteral("At least one Administrator must have a username and a password.");
    SPersonnel noPassword = Person(2, "Ann", "Berg", "ann", 0);
    // The same administrator with the hash cleared: a username without a password does not count,
    // even while another person is shown.
    noPassword.Password.clear();
    struct Case {
        const char* name;
        TPersonnel stored;
        std::function<void(TORVOPersonnelForm&)> edit;
        QString message;
        QString shown;  // first name shown afterwards
    };
    const TPersonnel two{Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)};
    // Each case edits a fresh dialog. OK must then be refused with one message, the dialog must
    // stay open, and storage must hold the case's stored list. An empty list is refused too, since
    // it has no administrator.
    const Case cases[] = {
        {"remove the last administrator", two,
         [](TORVOPersonnelForm& f) {
             f.PersonnelComboBox->setCurrentIndex(0);
             f.RemoveBtnClick();
         },
         noAdministrator, QString()},
        {"demote the last administrator", two,
         [](TORVOPersonnelForm& f) {
             f.PersonnelComboBox->setCurrentIndex(0);
             // Index 1 of the level combo is Power User, which leaves no administrator.
             f.TypeCombo->setCurrentIndex(1);
         },
         noAdministrator, QStringLiteral("Ann")},
        {"administrator without a password",
         {noPassword, Person(3, "Bo", "Lind", "bo", 1)},
         [](TORVOPersonnelForm& f) { f.PersonnelComboBox->setCurrentIndex(1); },
         noAdministrator,
         QStringLiteral("Bo")},
        {"an empty list", {}, [](TORVOPersonnelForm&) {}, noAdministrator, QString()},
        {"a shared user name", two,
         [](TORVOPersonnelForm& f) {
             f.PersonnelComboBox->setCurrentIndex(1);
             // Usernames must be unique; the message names the person who already has this one.
             f.UsernameEdit->setText(QStringLiteral("ann"));
         },
         QStringLiteral("The username ann is already used by Ann Berg."), QStringLiteral("Bo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        open(c.stored);
        c.edit(*form);
        form->OkBtnClick();
        EXPECT_NE(form->result(), QDialog::Accepted);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, c.message);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Personnel"));
        // A hidden panel compares as an empty name.
        EXPECT_EQ(form->PersonnelPanel->isHidden() ? QString() : form->FirstNameEdit->text(), c.shown);
        EXPECT_EQ(saved(), c.stored);
    }

    // With another administrator who can log in, the first may go.
    prompts.clear();
    // Two administrators who can log in: removing one leaves the other, so OK saves one person
    // without a question.
    open({Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 0)});
    choose(0);
    form->RemoveBtnClick();
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(saved().size(), 1u);
}

TEST_F(PersonnelFormTest, RemoveMovesTheLastPersonIntoThePlace)
{
    // Removing the first of three puts the last person into its place, so the combo lists the
    // third person first, then the second.
    open({Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 0), Person(4, "Cy", "Moe", "cy", 2)});
    choose(0);
    form->RemoveBtnClick();
    EXPECT_TRUE(form->PersonnelPanel->isHidden());
    EXPECT_EQ(form->PersonnelComboBox->currentText(), QStringLiteral("Select"));
    ASSERT_EQ(form->PersonnelComboBox->count(), 2);
    EXPECT_EQ(form->PersonnelComboBox->itemText(0), QStringLiteral("Cy Moe"));

    // A person shown after Add was never stored: removing it changes nothing.
    form->AddBtnClick();
    form->FirstNameEdit->setText(QStringLiteral("New"));
    form->RemoveBtnClick();
    // The list still holds only the two remaining people.
    EXPECT_EQ(lists.Personnel.size(), 2u);
    form->OkBtnClick();
    const TPersonnel people = saved();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].Username, QStringLiteral("cy"));
    EXPECT_EQ(people[1].Username, QStringLiteral("bo"));
}

// Person IDs are never given again, so an analysis restricted to people who
// are all gone is shut to everybody, administrators included, for good.
// Removing the last person present who may open stored analyses asks first,
// naming how many, and OK asks again; No keeps the person. A person whom no
// analysis needs goes without a question.
TEST_F(PersonnelFormTest, RemovingTheLastPersonWithAccessToAnalysesAsksFirst)
{
    // Saves one analysis under the key with the given restriction flag and type, and an access
    // list holding only these person IDs.
    auto restricted = [this](const char* key, const char* type, bool on, std::vector<int> ids) {
        TLabData analysis = test::SampleAnalysis(QLatin1String(key));
        analysis.AccessRights.Restricted = on;
        analysis.AccessRights.RestrictionType = QLatin1String(type);
        analysis.AccessRights.Personnel.clear();
        for (const int id : ids) {
            SPersonnel named;
            named.PersonnelID = id;
            analysis.AccessRights.Personnel.push_back(named);
        }
        LabResultList catalogue(&context);
        ASSERT_TRUE(catalogue.Add(analysis)->SaveLab());
    };
    restricted("7_1", "Personnel", true, {3});     // Bo alone
    restricted("7_2", "Personnel", true, {3, 4});  // Bo and Cy
    restricted("7_3", "Personnel", true, {9, 3});  // Bo and somebody removed long ago
    restricted("7_4", "Power User", true, {3});    // by level: Bo's name plays no part
    restricted("7_5", "Personnel", false, {3});    // not restricted
    restricted("7_6", "Personnel", true, {});      // nobody, before and after
    // For ID 3, only analyses 7_1 and 7_3 count. 7_2 also names present ID 4, 7_4 restricts by
    // level, 7_5 is not restricted and 7_6 names nobody. That gives the 2 in both messages.
    const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1),
                            Person(4, "Cy", "Moe", "cy", 2)};
    const QString removeBo = QStringLiteral(
        "Bo Lind is the only person with access to 2 lab analyses: once Bo Lind "
        "is removed, nobody can open them, administrators included. Remove Bo "
        "Lind anyway?");
    const QString saveWithoutBo = QStringLiteral(
        "Only the people removed have access to 2 lab analyses: after this "
        "save nobody can open them, administrators included. Save anyway?");
    // Checks that exactly one Yes/No question with No as the default was asked with this text,
    // then clears the record for the next step.
    auto asked = [this](const QString& text) {
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, text);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Personnel"));
        EXPECT_EQ(prompts.requests()[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(prompts.requests()[0].defaultAnswer, PromptAnswer::No);
        prompts.clear();
    };

    // No at Remove keeps Bo, shown as he was.
    open(stored);
    choose(1);
    // The queued answer is given to the next question the dialog asks.
    prompts.queue(PromptAnswer::No);
    // With No, the person stays in the list and remains shown.
    form->RemoveBtnClick();
    asked(removeBo);
    EXPECT_EQ(lists.Personnel, stored);
    EXPECT_FALSE(form->PersonnelPanel->isHidden());
    EXPECT_EQ(form->FirstNameEdit->text(), QStringLiteral("Bo"));

    // Yes removes him from the dialog; No at OK puts him back and saves nothing.
    prompts.queue(PromptAnswer::Yes);
    form->RemoveBtnClick();
    asked(removeBo);
    // FindLastPerson gives -1 when no entry has that ID, so after Yes the person is gone from the
    // in-memory list.
    EXPECT_EQ(FindLastPerson(lists.Personnel, 3), -1);
    prompts.queue(PromptAnswer::No);
    // OK asks again about the same 2 analyses. No puts the person back into the list and the
    // combo, and saves nothing.
    form->OkBtnClick();
    asked(saveWithoutBo);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(saved(), stored);
    EXPECT_GE(FindLastPerson(lists.Personnel, 3), 0);
    EXPECT_NE(form->PersonnelComboBox->findText(QStringLiteral("Bo Lind")), -1);
    form->OkBtnClick();  // nobody removed now: saved without a question
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(saved().size(), 3u);

    // Yes and Yes remove him for good.
    open(stored);
    choose(1);
    prompts.queue(PromptAnswer::Yes);
    form->RemoveBtnClick();
    asked(removeBo);
    prompts.queue(PromptAnswer::Yes);
    // Two Yes answers save the list without ID 3.
    form->OkBtnClick();
    asked(saveWithoutBo);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(FindLastPerson(saved(), 3), -1);

    // Cy shares his analysis with Bo, Ann is named on none: neither is asked about.
    open(stored);
    // Index 2 is removed first, then index 0. Index 0 is still the first person, because the
    // removed entry was the last one.
    for (const int index : {2, 0}) {
        choose(index);
        form->RemoveBtnClick();
    }
    // Neither removal asks: the third person shares an analysis with the second, who stays, and
    // the first is named on none.
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(lists.Personnel.size(), 1u);
}

TEST_F(PersonnelFormTest, CancelDropsChangesStoredWhileSwitching)
{
    const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)};
    open(stored);
    choose(0);
    // The switch writes both the name change and the typed password into the list.
    form->LastNameEdit->setText(QStringLiteral("Changed"));
    form->PasswordEdit->setText(QStringLiteral("pw"));
    choose(1);
    EXPECT_EQ(lists.Personnel[0].LastName, QStringLiteral("Changed"));
    // Cancel in the editor restores the list from storage, so memory and storage both equal the
    // stored people.
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(lists.Personnel, stored);
    EXPECT_EQ(saved(), stored);
}

// The country-code picker runs over the same lists; the person stays shown
// after it closes, and switching stores the new code.
TEST_F(PersonnelFormTest, SelectCodeSetsTheCodeOfTheShownPerson)
{
    // Adds one country code row straight into the lookup table and reloads the codes so the code
    // picker can offer it.
    db->prepare(QStringLiteral("INSERT INTO \"LKP_CountryCodes\" (\"Country\", \"Code\") VALUES (?, ?)"))
        .bindAll(QStringLiteral("Japan"), 81)
        .run();
    lists.LoadCountryCodes();
    open({Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)});
    choose(0);
    // Called instead of the modal run: it shows the code picker and accepts it, after which the
    // edit must hold 81.
    ScopedDialogRunner runner([](QDialog& dialog) {
        dialog.show();
        static_cast<TORVOCountryCodeForm&>(dialog).OkBtn->click();
        return dialog.result();
    });
    form->SelectCodeBtnClick();
    EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("81"));
    EXPECT_EQ(form->FirstNameEdit->text(), QStringLiteral("Ann"));
    // Activating again must not refill the form, so the shown person and the combo index survive.
    form->FormActivate();  // a later activation fills nothing
    EXPECT_EQ(form->PersonnelComboBox->currentIndex(), 0);
    choose(1);
    // The switch writes the new code into the first person.
    EXPECT_EQ(lists.Personnel[0].CountryCode, QStringLiteral("81"));
}

TEST_F(PersonnelFormTest, TelephoneEditsTakeDigitsHyphensAndBlanksOnly)
{
    open({Person(2, "Ann", "Berg", "ann", 0)});
    choose(0);
    struct Key {
        int key;
        const char* text;
        bool typed;
    };
    // Runs the same filter checks on the phone and cell edits, each starting as 12 with the cursor
    // at its end.
    for (QLineEdit* edit : {form->PhoneEdit, form->CellEdit}) {
        edit->setText(QStringLiteral("12"));
        edit->setCursorPosition(2);
        // Digits, minus and space go in. A letter, a plus and a Backspace carrying \b as its text
        // are refused. The text thus grows from 12 to "123- " and nothing is deleted.
        for (const Key& k :
             {Key{Qt::Key_3, "3", true}, Key{Qt::Key_Minus, "-", true}, Key{Qt::Key_Space, " ", true},
              Key{Qt::Key_A, "a", false}, Key{Qt::Key_Plus, "+", false}, Key{Qt::Key_Backspace, "\b", false}}) {
            QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
            QCoreApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QStringLiteral("123- "));
        edit->setCursorPosition(0);
        // A Delete without text passes the filter and removes the first character, so "123- "
        // becomes "23- ".
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &del);
        EXPECT_EQ(edit->text(), QStringLiteral("23- "));
    }
}

TEST_F(PersonnelFormTest, PickerIsReadOnlyAndSavesNothing)
{
    const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)};
    // false opens the form as the picker.
    open(stored, false);
    EXPECT_EQ(form->OkBtn->text(), QStringLiteral("Select"));
    EXPECT_TRUE(form->AddBtn->isHidden());
    EXPECT_TRUE(form->RemoveBtn->isHidden());
    EXPECT_TRUE(form->FirstNameEdit->isReadOnly());
    EXPECT_TRUE(form->PasswordEdit->isReadOnly());
    EXPECT_TRUE(form->NotesMemo->isReadOnly());
    // In the picker, every control is read-only or disabled.
    EXPECT_FALSE(form->TypeCombo->isEnabled());
    choose(1);
    choose(0);
    EXPECT_EQ(lists.Personnel, stored);  // stored from read-only controls: unchanged, hash kept
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // A second picker over an empty list: its Cancel must not load anything into the list.
    form.reset();
    lists.Personnel.clear();
    form = std::make_unique<TORVOPersonnelForm>();
    form->EditMode = false;
    form->Lists = &lists;
    form->FormActivate();
    form->CancelBtn->click();
    EXPECT_TRUE(lists.Personnel.empty());  // the picker's Cancel reloads nothing
    EXPECT_EQ(saved(), stored);
}

// The picker chooses a person for an access list: choosing another person
// never writes the shown one back, and login data and the country-code
// button are not offered.
TEST_F(PersonnelFormTest, PickerNeverStoresAndShowsNoLoginData)
{
    const TPersonnel stored{Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)};
    open(stored, false);
    // Shown so that isVisible reflects the real state of each widget.
    form->show();
    choose(0);
    // Widgets are looked up by object name, so these names must match the form's. Each must exist
    // and be hidden in the picker.
    for (const char* name : {"UsernameEdit", "PasswordEdit", "TypeCombo", "UsernameEditLabel", "PasswordEditLabel",
                             "TypeComboLabel", "SelectCodeBtn"}) {
        const QWidget* widget = form->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isVisible()) << name;
    }
    EXPECT_TRUE(form->FirstNameEdit->isVisible());
    // Values typed into the picker must not reach the list on switching. Showing the person again
    // brings back the stored code 46.
    form->CountryCodeEdit->setText(QStringLiteral("99"));
    form->TitleEdit->setText(QStringLiteral("changed"));
    choose(1);
    choose(0);
    EXPECT_EQ(lists.Personnel, stored);
    EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("46"));
}

// The picker keeps its size and place when a person is chosen, so that a
// second click where "Select" was still meets it.
TEST_F(PersonnelFormTest, PickerKeepsItsSizeAndPlaceWhenAPersonIsChosen)
{
    lists.Personnel = {Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)};
    // Shown as the lab editor shows it: the dialog fills itself as it shows.
    form = std::make_unique<TORVOPersonnelForm>();
    form->Lists = &lists;
    form->EditMode = false;
    // The picker's starting ID, as in open.
    form->PersonnelID = -1;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QRect before = form->geometry();
    // Global position of the OK button, labelled Select in the picker, before any choice.
    const QPoint select = form->OkBtn->mapToGlobal(form->OkBtn->rect().center());
    form->PersonnelComboBox->setFocus();
    // Key Down on the combo moves from the Select text to the first person.
    QTest::keyClick(form->PersonnelComboBox, Qt::Key_Down);
    // Lets pending layout and selection work run before the geometry is compared.
    QCoreApplication::processEvents();
    ASSERT_FALSE(form->PersonnelPanel->isHidden());
    EXPECT_EQ(form->FirstNameEdit->text(), QStringLiteral("Ann"));
    // Showing the person's panel must not move or resize the dialog, and the widget at the old
    // point must still be the OK button.
    EXPECT_EQ(form->geometry(), before);
    EXPECT_EQ(form->OkBtn->mapToGlobal(form->OkBtn->rect().center()), select);
    EXPECT_EQ(QApplication::widgetAt(select), form->OkBtn);
}

// The telephone filters refuse typed characters only: Tab, Enter, Escape and
// shortcuts keep their use there.
TEST_F(PersonnelFormTest, TelephoneFiltersLetTabEnterEscapeAndShortcutsThrough)
{
    const SPersonnel ann = Person(2, "Ann", "Berg", "ann", 0);
    // A pointer to member lets the same steps run against either edit.
    for (QLineEdit* TORVOPersonnelForm::*edit : {&TORVOPersonnelForm::PhoneEdit, &TORVOPersonnelForm::CellEdit}) {
        struct Step {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::function<void(TORVOPersonnelForm&, QLineEdit&)> check;
        };
        // Ctrl+A selects all of 555-12, Tab moves focus away, Return accepts and Escape rejects.
        const Step steps[] = {
            {"ctrl+a selects", Qt::Key_A, Qt::ControlModifier,
             [](TORVOPersonnelForm&, QLineEdit& e) { EXPECT_EQ(e.selectedText(), QStringLiteral("555-12")); }},
            {"tab moves on", Qt::Key_Tab, Qt::NoModifier,
             [](TORVOPersonnelForm& f, QLineEdit& e) { EXPECT_NE(f.focusWidget(), &e); }},
            {"enter presses Ok", Qt::Key_Return, Qt::NoModifier,
             [](TORVOPersonnelForm& f, QLineEdit&) { EXPECT_EQ(f.result(), QDialog::Accepted); }},
            {"escape cancels", Qt::Key_Escape, Qt::NoModifier,
             [](TORVOPersonnelForm& f, QLineEdit&) { EXPECT_EQ(f.result(), QDialog::Rejected); }},
        };
        // Each step reopens the dialog, because Return and Escape close it.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            open({ann});
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            choose(0);
            QLineEdit& target = *((*form).*edit);
            target.setText(QStringLiteral("555-12"));
            target.setFocus();
            // Whatever the key does, the text must stay 555-12, since none of these keys is a
            // typed character.
            QTest::keyClick(&target, step.key, step.modifiers);
            step.check(*form, target);
            EXPECT_EQ(target.text(), QStringLiteral("555-12"));
        }
    }
}

// Tab goes down the left column, down the right one (Select beside the
// country code), to the user type and the notes, and leaves the notes too;
// Ctrl+Tab types a tab into them.
TEST_F(PersonnelFormTest, TabFollowsTheLayoutAndLeavesTheNotes)
{
    open({Person(2, "Ann", "Berg", "ann", 0)});
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    choose(0);
    // Expected focus order, from the first name to OK.
    const QList<QWidget*> order{form->FirstNameEdit,   form->LastNameEdit,      form->TitleEdit, form->DepartmentEdit,
                                form->OfficeEdit,      form->AccreditationEdit, form->PhoneEdit, form->CellEdit,
                                form->CountryCodeEdit, form->SelectCodeBtn,     form->EmailEdit, form->UsernameEdit,
                                form->PasswordEdit,    form->TypeCombo,         form->NotesMemo, form->OkBtn};
    form->FirstNameEdit->setFocus();
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
        // At the notes, Ctrl+Tab inserts a tab character at the end and keeps the focus; the plain
        // Tab that follows leaves the notes.
        if (QApplication::focusWidget() == form->NotesMemo) {
            form->NotesMemo->moveCursor(QTextCursor::End);
            QTest::keyClick(form->NotesMemo, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(QApplication::focusWidget(), form->NotesMemo);
            EXPECT_EQ(form->NotesMemo->toPlainText(), QStringLiteral("notes of Ann\t"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The loop ends one Tab past OK, so two Backtabs go back over OK to the notes.
    EXPECT_EQ(form->NotesMemo->toPlainText(), QStringLiteral("notes of Ann\t"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->NotesMemo);
}

// Shown at its own size, every edit of a person holds a usual entry in full,
// and the dialog does not change size when a person appears.
TEST_F(PersonnelFormTest, EveryEditIsWideEnoughForAUsualEntry)
{
    open({Person(2, "Ann", "Berg", "ann", 0)});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Size before a person is shown; showing one must not change it.
    const QSize before = form->size();
    choose(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), before);
    const QList<QLineEdit*> edits = form->PersonnelPanel->findChildren<QLineEdit*>();
    // The panel holds twelve line edits, each at least as wide as a sample e-mail address drawn in
    // its own font.
    ASSERT_EQ(edits.size(), 12);
    for (const QLineEdit* edit : edits)
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("name@laboratory.org")))
            << edit->objectName().toStdString();
    // The level combo is at least as wide as its size hint asks.
    EXPECT_GE(form->TypeCombo->width(), form->TypeCombo->sizeHint().width());
}

// As the lab editor runs it for an analysis's access list.
TEST_F(PersonnelFormTest, PickPersonReturnsTheChosenPerson)
{
    open({Person(2, "Ann", "Berg", "ann", 0), Person(3, "Bo", "Lind", "bo", 1)});
    // The fixture's form is dropped, so the only dialog is the one PickPerson creates.
    form.reset();
    struct Case {
        int choose;  // -1: nobody
        bool confirm;
    };
    // Three runs: choose the second person and accept, accept without a choice, and cancel after
    // choosing.
    for (const Case& c : {Case{1, true}, Case{-1, true}, Case{0, false}}) {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& picker = static_cast<TORVOPersonnelForm&>(dialog);
            // The global form pointer names the running picker, which is not in edit mode.
            EXPECT_EQ(ORVOPersonnelForm, &picker);
            EXPECT_FALSE(picker.EditMode);
            dialog.show();
            if (c.choose >= 0)
                picker.PersonnelComboBox->setCurrentIndex(c.choose);
            (c.confirm ? picker.OkBtn : picker.CancelBtn)->click();
            return dialog.result();
        });
        const std::optional<PickedPerson> picked = PickPerson(nullptr, &lists);
        ASSERT_EQ(picked.has_value(), c.confirm);
        if (!c.confirm)
            continue;
        // Accepting without a choice returns ID -1 and empty names; choosing index 1 returns ID 3
        // with that person's names.
        EXPECT_EQ(picked->PersonnelID, c.choose < 0 ? -1 : 3);
        EXPECT_EQ(picked->FirstName, c.choose < 0 ? QString() : QStringLiteral("Bo"));
        EXPECT_EQ(picked->LastName, c.choose < 0 ? QString() : QStringLiteral("Lind"));
    }
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(PersonnelFormTest, HelpOpensItsPage)
{
    open({});
    form->HelpBtnClick();
    // The help handler records its page for the fixture to check.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("83.html")});
}

TEST(PersonnelRecords, NewIDsCountFromTwo)
{
    // An empty list gives 2; otherwise the result is the highest ID plus one, so IDs 9 and -4 give
    // 10.
    EXPECT_EQ(NextPersonnelID({}), 2);
    TPersonnel people(2);
    people[0].PersonnelID = 9;
    people[1].PersonnelID = -4;
    EXPECT_EQ(NextPersonnelID(people), 10);
}
