/*
 * Tests TORVOCompanyForm, the dialog that edits the client or shipping-company list held in
 * ORVOLists, and the AddNewCompany and ShowCompany helpers that open it. Each test saves
 * companies, reloads them, opens the form and drives it as a user would. saved() reads back
 * through a fresh ORVOLists, showing what really reached the database. Choosing another company
 * writes the shown company's edits into the in-memory list, OK saves the whole list and Cancel
 * restores it. Dialogs the form opens run through ScopedDialogRunner, message boxes land in
 * prompts, and the FTP check runs against a local FtpPeer.
 */
#include "ListsFixture.h"

#include "data/ClientFtpAccount.h"
#include "lists/CompanyForm.h"
#include "lists/CountryCodeForm.h"
#include "platform/Folders.h"
#include "platform/ui/DialogRunner.h"
#include "support/FtpPeer.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace orvo;
using orvo::test::FtpPeer;
using orvo::test::LabelOf;
using orvo::test::ListsFixture;

namespace {

const QString kFtpUser = QStringLiteral("nordsee");
const QString kFtpPassword = QStringLiteral("Ftp-S3cret!");
// Template of the hint for a server refused for lacking TLS; %1 is filled with SettingsFilePath()
// where it is checked.
const QString kAllowPlainFtp = QStringLiteral(
    "To allow a session without TLS, set FtpRequireTLS=0 under [Internet] in the settings file \"%1\".");

SCompanies Company(int id, const char* name, const char* city)
{
    SCompanies c;
    c.CompanyID = id;
    c.CompanyName = QString::fromUtf8(name);
    c.City = QString::fromUtf8(city);
    c.Street1 = QStringLiteral("Hafen 1");
    c.Email = QStringLiteral("office@") + c.City.toLower() + QStringLiteral(".test");
    c.CountryCode = 49;
    return c;
}

// Port 2121 rather than the default 21, so a port taken from the company can be told apart from
// the default.
SCompanies FtpClient(int id, const char* name)
{
    SCompanies c = Company(id, name, "Kiel");
    c.Server = QStringLiteral("ftp.kiel.test");
    c.Port = 2121;
    c.Username = kFtpUser;
    c.Password = kFtpPassword;
    c.LabEmail = QStringLiteral("results@kiel.test");
    return c;
}

class CompanyFormTest : public ListsFixture {
protected:
    // Stores the companies in the table of the type, loads them and opens the
    // list editor (or the view) over them.
    void open(int type, const TCompanies& stored, bool showList = true, int viewID = 0)
    {
        // Saving then loading means the form sees the companies as they come back from storage,
        // not as built here.
        CompanyList(lists, type) = stored;
        type == kClients ? lists.SaveClients() : lists.SaveShippingCompanies();
        type == kClients ? lists.LoadClients() : lists.LoadShippingCompanies();
        // Each call replaces the form, destroying the one from an earlier call.
        form = std::make_unique<TORVOCompanyForm>();
        form->Lists = &lists;
        form->CompanyType = type;
        form->ShowList = showList;
        form->SelectedCompanyID = viewID;
        // FormActivate reads Lists, CompanyType, ShowList and SelectedCompanyID, so these must be
        // set first.
        form->FormActivate();
    }

    // A choice in the drop-down, as the user makes it.
    void choose(int row)
    {
        // QComboBox only emits activated on user interaction, so setting the index alone would not
        // run the form's handler; the signal is emitted by hand.
        form->CompanyComboBox->setCurrentIndex(row);
        emit form->CompanyComboBox->activated(row);
    }

    TCompanies saved(int type)
    {
        // A separate ORVOLists on the same context loads from the database, so the form's unsaved
        // in-memory list cannot hide a missing save.
        ORVOLists fresh(&context);
        type == kClients ? fresh.LoadClients() : fresh.LoadShippingCompanies();
        return CompanyList(fresh, type);
    }

    QStringList names(const TCompanies& list)
    {
        QStringList out;
        for (const SCompanies& c : list)
            out << c.CompanyName;
        return out;
    }

    // True only after OK accepted the dialog; Cancel or a refused OK leaves another result.
    bool accepted() const { return form->result() == QDialog::Accepted; }

    std::unique_ptr<TORVOCompanyForm> form;
};

TEST_F(CompanyFormTest, LayoutByCompanyType)
{
    const struct {
        int type;
        const char* caption;
        bool ftp;
        int help;
    } cases[] = {{kShippingCompanies, "Shipping Companies", false, 7487}, {kClients, "Clients", true, 7485}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        open(c.type, {Company(3, "Nordsee Consult", "Kiel")});
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->helpContext(), c.help);
        EXPECT_TRUE(form->CompanyPanel->isHidden());
        EXPECT_EQ(!form->FTPPanel->isHidden(), c.ftp);
        // No company is current on opening: the box shows only its placeholder until a choice is
        // made.
        EXPECT_EQ(form->CompanyComboBox->currentText(), QString());
        EXPECT_EQ(form->CompanyComboBox->placeholderText(), QStringLiteral("Select"));
        QAbstractItemModel* rows = form->CompanyComboBox->model();
        EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("City"));
        EXPECT_EQ(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ID"));
        ASSERT_EQ(rows->rowCount(), 1);
        // The ID is the third column of the drop-down's model, after name and city.
        EXPECT_EQ(rows->index(0, 2).data().toString(), QStringLiteral("3"));
        EXPECT_EQ(form->AddBtn->text(), QStringLiteral("Add"));
        EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new company"));
        EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected company"));
        EXPECT_EQ(form->SelectCodeBtn->text(), QStringLiteral("Select"));
        EXPECT_EQ(form->FTPTestBtn->text(), QStringLiteral("Test Settings"));
        EXPECT_TRUE(form->FTPProgressBar->isHidden());
        // Before any choice the country code shows 1 and the port 21.
        EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("1"));
        EXPECT_TRUE(form->CountryCodeEdit->isReadOnly());
        EXPECT_EQ(form->PortEdit->text(), QStringLiteral("21"));
        EXPECT_EQ(form->PasswordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(form->OkBtn->text(), QStringLiteral("Ok"));
        // The help button opens the page named after the help context, which the fixture records
        // in opened.
        form->HelpBtn->click();
        EXPECT_EQ(opened.back(), QStringLiteral("%1.html").arg(c.help));
    }
    // Pointer-to-member table pairing each edit with its label text; the two "Email:" entries are
    // the company's email and the lab email in the FTP panel.
    const struct {
        QLineEdit* TORVOCompanyForm::*edit;
        const char* label;
    } labels[] = {{&TORVOCompanyForm::CompanyEdit, "Company:"},
                  {&TORVOCompanyForm::AccountEdit, "Account Number:"},
                  {&TORVOCompanyForm::ContactEdit, "Contact Name:"},
                  {&TORVOCompanyForm::Phone1Edit, "Phone Number:"},
                  {&TORVOCompanyForm::Phone2Edit, "Fax Number:"},
                  {&TORVOCompanyForm::CountryCodeEdit, "Country Code:"},
                  {&TORVOCompanyForm::EmailEdit, "Email:"},
                  {&TORVOCompanyForm::Street1Edit, "Street 1:"},
                  {&TORVOCompanyForm::Street2Edit, "Street 2:"},
                  {&TORVOCompanyForm::CityEdit, "City:"},
                  {&TORVOCompanyForm::StateEdit, "State:"},
                  {&TORVOCompanyForm::CountryEdit, "Country:"},
                  {&TORVOCompanyForm::PostalEdit, "Postal Code:"},
                  {&TORVOCompanyForm::ServerEdit, "FTP Server:"},
                  {&TORVOCompanyForm::PortEdit, "Port:"},
                  {&TORVOCompanyForm::UsernameEdit, "FTP User Name:"},
                  {&TORVOCompanyForm::PasswordEdit, "Password:"},
                  {&TORVOCompanyForm::LabEmailEdit, "Email:"}};
    for (const auto& l : labels)
        EXPECT_EQ(LabelOf((*form).*l.edit), QString::fromUtf8(l.label)) << l.label;
}

TEST_F(CompanyFormTest, ChoosingACompanyShowsItAndNamesItInTheDropDown)
{
    SCompanies kiel = FtpClient(4, "Nordsee Consult");
    kiel.AccountNumber = QStringLiteral("A-17");
    kiel.PostalCode = QStringLiteral("24103");
    open(kClients, {Company(2, "Baltic Labs", "Rostock"), kiel});
    choose(1);
    EXPECT_FALSE(form->CompanyPanel->isHidden());
    EXPECT_EQ(form->SelectedCompanyID, 4);
    EXPECT_EQ(form->SelectedIndex, 1);
    // The drop-down names a company as "name, city".
    EXPECT_EQ(form->CompanyComboBox->currentText(), QStringLiteral("Nordsee Consult, Kiel"));
    EXPECT_EQ(form->CompanyEdit->text(), QStringLiteral("Nordsee Consult"));
    EXPECT_EQ(form->AccountEdit->text(), QStringLiteral("A-17"));
    EXPECT_EQ(form->PostalEdit->text(), QStringLiteral("24103"));
    EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("49"));
    EXPECT_EQ(form->ServerEdit->text(), QStringLiteral("ftp.kiel.test"));
    EXPECT_EQ(form->PortEdit->text(), QStringLiteral("2121"));
    EXPECT_EQ(form->PasswordEdit->text(), kFtpPassword);
    EXPECT_EQ(form->LabEmailEdit->text(), QStringLiteral("results@kiel.test"));

    // Another choice keeps the edits of the first.
    form->ContactEdit->setText(QStringLiteral("Jana Weiß"));
    // Choosing again first writes the shown company's edits into its list entry, so the contact
    // typed above is in lists while the password stays as loaded.
    choose(0);
    EXPECT_EQ(form->CompanyEdit->text(), QStringLiteral("Baltic Labs"));
    EXPECT_EQ(lists.Clients[1].ContactName, QStringLiteral("Jana Weiß"));
    EXPECT_EQ(lists.Clients[1].Password, kFtpPassword);
}

// A new company starts empty: it takes neither the country code nor the FTP
// account nor the address of the company shown before.
TEST_F(CompanyFormTest, ANewCompanyInheritsNothingFromTheOneShownBefore)
{
    open(kClients, {FtpClient(4, "Nordsee Consult")});
    choose(0);
    // Adding right after a shown company must clear every edit, including the FTP account and
    // address.
    form->AddBtnClick();
    EXPECT_FALSE(form->CompanyPanel->isHidden());
    for (QLineEdit* edit :
         {form->CompanyEdit, form->AccountEdit, form->ContactEdit, form->Phone1Edit, form->Phone2Edit, form->EmailEdit,
          form->Street1Edit, form->Street2Edit, form->CityEdit, form->StateEdit, form->CountryEdit, form->PostalEdit,
          form->CountryCodeEdit, form->ServerEdit, form->UsernameEdit, form->PasswordEdit, form->LabEmailEdit})
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    // The port falls back to 21, the default, rather than to empty text.
    EXPECT_EQ(form->PortEdit->text(), QStringLiteral("21"));
    EXPECT_EQ(form->CompanyComboBox->currentIndex(), -1);
    form->CompanyEdit->setText(QStringLiteral("Elbe Water"));

    // The country code comes from the picker only.
    lists.CountryCodes = {{QStringLiteral("Denmark"), 45}, {QStringLiteral("Germany"), 49}};
    {
        // The runner replaces the modal run of the picker: the lambda drives it and returns its
        // result as a dialog run would.
        ScopedDialogRunner runner([](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOCountryCodeForm&>(dialog);
            picker.FormActivate();
            picker.CountryGrid->setCurrentCell(0, 0);
            picker.OkBtnClick();
            return dialog.result();
        });
        form->SelectCodeBtn->click();
    }
    EXPECT_EQ(form->CountryCodeEdit->text(), QStringLiteral("45"));
    form->OkBtn->click();
    ASSERT_TRUE(accepted());

    // Both companies reach the database; the new name sorts before the existing one, so it is the
    // first entry.
    const TCompanies clients = saved(kClients);
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients, lists.Clients);
    const SCompanies& added = clients[0];
    EXPECT_EQ(added.CompanyName, QStringLiteral("Elbe Water"));
    EXPECT_EQ(added.CountryCode, 45);
    EXPECT_EQ(added.Server, QString());
    EXPECT_EQ(added.Username, QString());
    EXPECT_EQ(added.Password, QString());
    EXPECT_EQ(added.LabEmail, QString());
    EXPECT_EQ(added.Port, 21);
    EXPECT_EQ(added.Street1, QString());
}

// A new ID is one more than the largest in the list (at least 1) and than
// every ID a stored analysis still uses, so that no analysis ever names the
// new company.
TEST_F(CompanyFormTest, NewIdsPassTheListAndEveryStoredAnalysis)
{
    // Analyses in the database name client 9 and shipping company 12, neither of which is in the
    // lists.
    db->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"ClientID\") VALUES ('7_1', 9);"));
    db->exec(
        QStringLiteral("INSERT INTO \"LX_LabTracking\" (\"LabSampleID\", \"ShippingCompanyID\") VALUES ('7_1', 12);"));
    const struct {
        int type;
        TCompanies stored;
        int expected;
    } cases[] = {
        {kClients, {Company(3, "A", "x")}, 10},
        {kClients, {Company(30, "A", "x")}, 31},
        {kShippingCompanies, {Company(3, "A", "x")}, 13},
        {kShippingCompanies, {Company(40, "A", "x")}, 41},
    };
    for (const auto& c : cases) {
        open(c.type, c.stored);
        form->AddBtnClick();
        EXPECT_EQ(form->SelectedCompanyID, c.expected) << c.type << " " << c.stored[0].CompanyID;
        // Add, a name, Add again: the first is stored under its ID, the second gets the next.
        form->CompanyEdit->setText(QStringLiteral("First"));
        // The second Add stores the named company under the ID it was given, at index 1, and gives
        // the new one the next ID.
        form->AddBtnClick();
        EXPECT_EQ(form->SelectedCompanyID, c.expected + 1);
        ASSERT_EQ(CompanyList(lists, c.type).size(), 2u);
        EXPECT_EQ(CompanyList(lists, c.type)[1].CompanyID, c.expected);
    }

    // Without any stored reference, the first company of an empty list gets 2.
    db->exec(QStringLiteral("DELETE FROM \"LX_Lab\"; DELETE FROM \"LX_LabTracking\";"));
    // With no list entry and no stored analysis the base of 1 plus one gives 2.
    open(kClients, {});
    form->AddBtnClick();
    EXPECT_EQ(form->SelectedCompanyID, 2);
}

TEST_F(CompanyFormTest, RemoveThenOkSortsByNameAndSavesTheWholeList)
{
    open(kShippingCompanies,
         {Company(1, "Alpha", "a"), Company(2, "Bravo", "b"), Company(3, "Charlie", "c"), Company(4, "delta", "d")});
    choose(0);
    // Removal leaves "delta" in the removed slot, the last entry moving into the gap, so the order
    // is only restored when OK sorts.
    form->RemoveBtnClick();
    EXPECT_EQ(names(lists.ShippingCompanies), (QStringList{"delta", "Bravo", "Charlie"}));
    EXPECT_TRUE(form->CompanyPanel->isHidden());
    EXPECT_EQ(form->CompanyComboBox->currentIndex(), -1);
    EXPECT_EQ(form->CompanyComboBox->count(), 3);
    form->AddBtnClick();
    form->CompanyEdit->setText(QStringLiteral("Zulu"));
    form->OkBtn->click();
    ASSERT_TRUE(accepted());
    // Code units: every capital before every small letter.
    EXPECT_EQ(names(lists.ShippingCompanies), (QStringList{"Bravo", "Charlie", "Zulu", "delta"}));
    EXPECT_EQ(saved(kShippingCompanies), lists.ShippingCompanies);
    // A company without a name is never stored.
    open(kShippingCompanies, lists.ShippingCompanies);
    form->AddBtnClick();
    form->OkBtn->click();
    EXPECT_EQ(saved(kShippingCompanies).size(), 4u);
}

// Cancel drops every change of the dialog, also those already kept in the
// list by choosing another company.
TEST_F(CompanyFormTest, CancelDropsEveryChange)
{
    const TCompanies stored{FtpClient(1, "Alpha"), FtpClient(2, "Bravo")};
    open(kClients, stored);
    choose(0);
    // Choosing the second company writes this server into the first one's list entry, and the
    // removal changes the list again; Cancel must undo both.
    form->ServerEdit->setText(QStringLiteral("elsewhere.test"));
    choose(1);
    form->RemoveBtnClick();
    EXPECT_NE(lists.Clients, stored);
    form->CancelBtn->click();
    EXPECT_FALSE(accepted());
    EXPECT_EQ(lists.Clients, stored);
    EXPECT_EQ(saved(kClients), stored);
}

// A port that is no number stops OK with a message naming the field; the
// dialog stays open and nothing is saved. The same when the save fails.
TEST_F(CompanyFormTest, OkThatCannotStoreOrSaveKeepsTheDialogOpen)
{
    const TCompanies stored{FtpClient(1, "Alpha")};
    open(kClients, stored);
    choose(0);
    form->ContactEdit->setText(QStringLiteral("changed"));
    // An empty port is refused with a message naming its label; the dialog stays open and the
    // database keeps the stored list.
    form->PortEdit->setText(QString());
    form->OkBtn->click();
    EXPECT_FALSE(accepted());
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("Port: '' is not a valid integer value"));
    EXPECT_EQ(saved(kClients), stored);

    prompts.clear();
    // failOn makes the save of the clients table fail; its error reaches the box and the form
    // still shows the chosen company, so the user can retry.
    failOn("LKP_Clients");
    form->PortEdit->setText(QStringLiteral("990"));
    form->OkBtn->click();
    EXPECT_FALSE(accepted());
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.contains(QStringLiteral("boom")))
        << prompts.requests()[0].text.toStdString();
    EXPECT_EQ(saved(kClients), stored);
    EXPECT_EQ(form->CompanyEdit->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(form->CompanyComboBox->currentIndex(), 0);
}

// The sheet import gets the ID of the company stored at OK, and nothing when
// no company was stored.
TEST_F(CompanyFormTest, AddNewModeReturnsTheIdOfAStoredCompanyOnly)
{
    // The ways an AddNew dialog can end; only OK with a name, or choosing another company, returns
    // an ID.
    enum class Then { Ok, ClearName, ChooseOther, Cancel, FailSave };
    const struct {
        const char* what;
        Then then;
        std::optional<int> expected;
    } cases[] = {
        {"ok", Then::Ok, 6},
        {"name cleared", Then::ClearName, std::nullopt},
        {"other chosen", Then::ChooseOther, 5},
        {"cancel", Then::Cancel, std::nullopt},
        {"save fails", Then::FailSave, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // Drops the trigger an earlier case's failOn left, so only the FailSave case fails.
        db->exec(QStringLiteral("DROP TRIGGER IF EXISTS \"fail_LKP_Clients\";"));
        const TCompanies stored{Company(5, "Baltic Labs", "Rostock")};
        lists.Clients = stored;
        lists.SaveClients();
        if (c.then == Then::FailSave)
            failOn("LKP_Clients");
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& editor = dynamic_cast<TORVOCompanyForm&>(dialog);
            editor.FormActivate();
            EXPECT_TRUE(editor.AddNew);
            EXPECT_EQ(editor.CompanyEdit->text(), QStringLiteral("Elbe Water"));
            // The new company comes prefilled with the given name and the next ID after the stored
            // 5.
            EXPECT_EQ(editor.SelectedCompanyID, 6);
            // The last argument passed to AddNewCompany, false, arrives as FtpRequireTLS.
            EXPECT_FALSE(editor.FtpRequireTLS);
            editor.CityEdit->setText(QStringLiteral("Hamburg"));
            switch (c.then) {
            case Then::ClearName:
                editor.CompanyEdit->clear();
                break;
            case Then::ChooseOther:
                editor.CompanyComboBox->setCurrentIndex(0);
                editor.CompanyComboBoxSelect();
                break;
            case Then::Cancel:
                editor.CancelBtn->click();
                return dialog.result();
            default:
                break;
            }
            editor.OkBtn->click();
            return dialog.result();
        });
        // ChooseOther returns the chosen company's ID 5; a cleared name, Cancel or a failed save
        // return nullopt.
        EXPECT_EQ(AddNewCompany(nullptr, &lists, nullptr, kClients, QStringLiteral("Elbe Water"), false), c.expected);
        const TCompanies clients = saved(kClients);
        if (c.expected == 6) {
            ASSERT_EQ(clients.size(), 2u);
            EXPECT_EQ(clients[1].CompanyName, QStringLiteral("Elbe Water"));
            EXPECT_EQ(clients[1].CompanyID, 6);
            EXPECT_EQ(clients[1].City, QStringLiteral("Hamburg"));
        } else if (c.then != Then::ChooseOther) {
            EXPECT_EQ(clients, stored);
        }
    }
}

// The lab editor's view of one company: information only, never the FTP
// account, and nothing it shows is stored.
TEST_F(CompanyFormTest, TheSingleCompanyViewShowsTheLastCompanyWithTheIdAndChangesNothing)
{
    // Two entries share ID 7, and the view must show the later one, whose city is Husum.
    SCompanies first = FtpClient(7, "Nordsee Consult");
    SCompanies second = FtpClient(7, "Nordsee Consult");
    second.City = QStringLiteral("Husum");
    const TCompanies stored{Company(2, "Baltic Labs", "Rostock"), first, second};
    for (const int type : {kShippingCompanies, kClients}) {
        SCOPED_TRACE(type);
        open(type, stored, false, 7);
        const TCompanies before = saved(type);
        EXPECT_FALSE(form->CompanyPanel->isHidden());
        EXPECT_TRUE(form->CompanyComboBox->isHidden());
        EXPECT_TRUE(form->AddBtn->isHidden());
        EXPECT_TRUE(form->RemoveBtn->isHidden());
        EXPECT_TRUE(form->SelectCodeBtn->isHidden());
        EXPECT_TRUE(form->FTPPanel->isHidden());
        EXPECT_EQ(form->CityEdit->text(), QStringLiteral("Husum"));
        EXPECT_TRUE(form->CompanyEdit->isReadOnly());
        // Read-only edits take the tooltip background, marking them as information only.
        EXPECT_EQ(form->CompanyEdit->palette().color(QPalette::Base), form->palette().color(QPalette::ToolTipBase));
        // View mode saves nothing at OK, so even a change made to the in-memory list never reaches
        // the database.
        CompanyList(lists, type)[0].City = QStringLiteral("changed in memory");
        form->OkBtn->click();
        EXPECT_TRUE(accepted());
        EXPECT_EQ(saved(type), before);
    }
    // An ID of no company: an empty panel.
    open(kShippingCompanies, stored, false, 99);
    EXPECT_FALSE(form->CompanyPanel->isHidden());
    EXPECT_EQ(form->CompanyEdit->text(), QString());

    // Through the function the lab editor calls.
    std::vector<QString> shown;
    // The runner stands in for the dialog run: it records the title and name the view shows and
    // accepts.
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& view = dynamic_cast<TORVOCompanyForm&>(dialog);
        view.FormActivate();
        shown.push_back(view.windowTitle() + QStringLiteral(": ") + view.CompanyEdit->text());
        EXPECT_FALSE(view.ShowList);
        return int(QDialog::Accepted);
    });
    // Reloads the shipping companies, so ShowCompany reads the list as stored, where company 2 is
    // one of the entries.
    lists.LoadShippingCompanies();
    ShowCompany(nullptr, &lists, nullptr, kShippingCompanies, 2);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Shipping Companies: Baltic Labs")}));
}

// "Test Settings" logs in with the FTP edits as they stand and out again. With
// TLS required, a server without it never sees the login, and the error names
// the setting that allows it; no error shows the password.
TEST_F(CompanyFormTest, TestSettingsChecksTheAccountUnderTheTlsRule)
{
    enum class Edit { None, WrongPassword, EmptyPort };
    const struct {
        const char* what;
        FtpPeer::Security security;
        bool requireTls;
        Edit edit;
        const char* error;  // empty: the test passes
        // The bar stops at 5 when the port fails before any connection and at 50 when the server
        // refuses TLS or the login; after success it is hidden.
        int position;       // where the bar stays on failure
    } cases[] = {
        {"plain allowed", FtpPeer::Security::Plain, false, Edit::None, "", 0},
        {"tls required and offered", FtpPeer::Security::ExplicitTls, true, Edit::None, "", 0},
        {"tls required, plain server", FtpPeer::Security::Plain, true, Edit::None, "does not offer TLS", 50},
        {"wrong password", FtpPeer::Security::Plain, false, Edit::WrongPassword, "login was refused", 50},
        {"empty port", FtpPeer::Security::Plain, false, Edit::EmptyPort, "Port: '' is not a valid integer value", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // A local FTP server accepting only this user and password, with or without explicit TLS.
        FtpPeer peer(kFtpUser, kFtpPassword, c.security);
        SCompanies client = FtpClient(4, "Nordsee Consult");
        client.Server = QStringLiteral("127.0.0.1");
        client.Port = peer.port();
        open(kClients, {client});
        form->FtpRequireTLS = c.requireTls;
        // The CA file lets the TLS session verify the local server's certificate, and the timeout
        // keeps a failing case short.
        form->FtpTestOptions.CaFile = FtpPeer::CaFile();
        form->FtpTestOptions.ConnectTimeoutMs = test::kPeerWaitMs;
        choose(0);
        QString typed = kFtpPassword;
        if (c.edit == Edit::WrongPassword)
            form->PasswordEdit->setText(typed = QStringLiteral("Wr0ng-Pa55"));
        if (c.edit == Edit::EmptyPort)
            form->PortEdit->clear();

        form->FTPTestBtn->click();
        ASSERT_EQ(prompts.requests().size(), 1u);
        const PromptRequest& box = prompts.requests()[0];
        EXPECT_EQ(box.caption, QStringLiteral("ORVO Lab"));
        // An empty error text marks a case expected to pass.
        if (*c.error == '\0') {
            EXPECT_EQ(box.text, QStringLiteral("FTP test completed successfully"));
            EXPECT_EQ(box.icon, PromptIcon::None);
            EXPECT_TRUE(form->FTPProgressBar->isHidden());
            EXPECT_TRUE(peer.commands().contains(QStringLiteral("PASS")));
            EXPECT_TRUE(peer.commands().contains(QStringLiteral("QUIT")));
        } else {
            EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.error))) << box.text.toStdString();
            EXPECT_EQ(box.icon, PromptIcon::Error);
            EXPECT_FALSE(form->FTPProgressBar->isHidden());
            EXPECT_EQ(form->FTPProgressBar->value(), c.position);
        }
        // Neither the typed nor the stored password may appear in any message, success or failure.
        EXPECT_FALSE(box.text.contains(typed)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(kFtpPassword)) << box.text.toStdString();
        // A server refused for lacking TLS names the setting that allows it,
        // and no other failure does.
        const bool refusedPlain = c.requireTls && c.security == FtpPeer::Security::Plain;
        EXPECT_EQ(box.text.contains(kAllowPlainFtp.arg(SettingsFilePath())), refusedPlain) << box.text.toStdString();
        // Nothing of the login crossed in clear to a server that refused TLS.
        if (refusedPlain) {
            // The session stops before USER is sent, so neither user name nor password crosses the
            // unencrypted connection.
            EXPECT_FALSE(peer.wire().contains(kFtpPassword.toUtf8()));
            EXPECT_FALSE(peer.wire().contains(kFtpUser.toUtf8()));
            EXPECT_FALSE(peer.commands().contains(QStringLiteral("USER")));
        }
        // The test stores nothing.
        EXPECT_EQ(lists.Clients, (TCompanies{client}));
    }
}

}  // namespace
