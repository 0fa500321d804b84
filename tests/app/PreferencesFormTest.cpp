/*
 * Tests the preferences dialog. The fixture points the application's home at a temporary folder,
 * supplies regulation, limit-set and country-code lists, and records message boxes instead of
 * showing them. Child dialogs, such as the colour and country-code pickers, go through a runDialog
 * callback that each test can replace. Most tests build the form with open(), which fills it from
 * a settings value through FormActivate, then edit widgets, press OK and compare the dialog's
 * Settings with the expected value. A subclass adds a real database held by a main window to test
 * password changes, and the mail tests run the outgoing and incoming checks against local SMTP and
 * POP3 peers.
 */
#include "app/MainForm.h"
#include "app/PreferencesForm.h"
#include "app/Settings.h"
#include "credentials/CredentialFile.h"
#include "data/ORVOLists.h"
#include "data/Schema.h"
#include "lists/CountryCodeForm.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/Help.h"
#include "support/Pop3Peer.h"
#include "support/SmtpPeer.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace orvo;
using orvo::test::Pop3Peer;
using orvo::test::SmtpPeer;
using TempDir = orvo::test::TempFolder;

namespace {

// Settings with every field away from its default, so that a field that is
// lost or swapped on the way through the dialog shows.
SSettings DistinctSettings(const QString& datastore)
{
    SSettings s;
    s.Database = QStringLiteral("/srv/orvo/db folder");
    s.Datastore = datastore;
    s.DatabasePassword = QStringLiteral("db secret");
    s.NonDetect = QStringLiteral("<MDL");
    s.HighlightColor = 0x00336699;
    s.RegID = 2;
    // LimitID 21 belongs to RegID 2 in the fixture's lists, so the dialog can find both; it shows
    // 'MOE' with 'Soil A'.
    s.LimitID = 21;
    s.ForceUnique = true;
    s.ShowBtnText = false;
    s.CompanyName = QStringLiteral("Lake Lab");
    // A ten-digit lab ID that still fits a 32-bit int, whose maximum is 2147483647.
    s.LabID = 1234567890;
    s.ContactName = QStringLiteral("Ada Lovelace");
    s.Phone = QStringLiteral("555-0100");
    s.Fax = QStringLiteral("555-0101");
    s.CountryCode = QStringLiteral("358");
    s.Email = QStringLiteral("lab@lake.test");
    s.Street1 = QStringLiteral("1 Shore Rd");
    s.Street2 = QStringLiteral("Unit 2");
    s.City = QStringLiteral("Lakeside");
    s.State = QStringLiteral("ON");
    s.Country = QStringLiteral("Canada");
    s.PostalCode = QStringLiteral("K0A 1A0");
    s.Host = QStringLiteral("smtp.lake.test");
    s.Port = 587;
    s.Username = QStringLiteral("sender@lake.test");
    s.Password = QStringLiteral("smtp secret");
    s.UseTLS = true;
    s.LabHost = QStringLiteral("pop.lake.test");
    s.LabPort = 995;
    s.LabUsername = QStringLiteral("inbox@lake.test");
    s.LabPassword = QStringLiteral("pop secret");
    s.LabUseTLS = true;
    s.CredentialKey = QStringLiteral("0706050403020100");
    return s;
}

class PreferencesFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, so prompts and runDialog exist before the scopes
    // that use them. The runner lambda reads runDialog on every call, so a test can set it later;
    // while it is empty, every child dialog ends Rejected.
    PreferencesFixture()
        : promptScope(prompts)
        , runnerScope([this](QDialog& dialog) { return runDialog ? runDialog(dialog) : int(QDialog::Rejected); })
    {
        // The home variable is set so the paths the application derives from it fall inside the
        // temporary folder; the destructor unsets it again.
        qputenv("ORVO_LAB_HOME", home.path().toUtf8());
        // Regulation 3 has no limit sets, and regulation 1's sets sit at both ends of the list.
        // The limit box must therefore pick sets by RegID, not take a run of neighbours: MOE gets
        // exactly two.
        lists.Regulations = {reg(1, "EPA"), reg(2, "MOE"), reg(3, "Empty")};
        lists.RegLimits = {limit(1, 11, "Soil"), limit(2, 21, "Soil A"), limit(2, 22, "Water B"),
                           limit(1, 12, "Water")};
        lists.CountryCodes = {{QStringLiteral("Finland"), 358}, {QStringLiteral("Canada"), 1}};
    }
    ~PreferencesFixture() override { qunsetenv("ORVO_LAB_HOME"); }

    static SRegulations reg(int id, const char* organization)
    {
        SRegulations r;
        r.RegID = id;
        r.Organization = QString::fromLatin1(organization);
        r.Description = QStringLiteral("Regulation %1").arg(id);
        return r;
    }
    static SRegLimits limit(int regID, int limitID, const char* description)
    {
        SRegLimits l;
        l.RegID = regID;
        l.LimitID = limitID;
        l.Description = QString::fromLatin1(description);
        return l;
    }

    // A dialog with the given settings, filled as at its first showing.
    std::unique_ptr<TPreferencesForm> open(const SSettings& settings)
    {
        // The mail options get the local peers' CA files, so TLS to them can be checked against
        // their certificates, and a short connect timeout; FormActivate then fills the widgets
        // from Settings.
        auto form = std::make_unique<TPreferencesForm>();
        form->Lists = &lists;
        form->Settings = settings;
        form->MailOptions.CaFile = SmtpPeer::CaFile();
        form->MailOptions.ConnectTimeoutMs = test::kPeerWaitMs;
        form->PopOptions.CaFile = Pop3Peer::CaFile();
        form->FormActivate();
        return form;
    }

    QString datastore() const { return QDir(home.path()).filePath(QStringLiteral("Datastore")); }

    // The one box shown since the last clear.
    PromptRequest onlyPrompt() const
    {
        // A count other than one is recorded as a failure, but the last box, or an empty request,
        // is still returned so the caller's checks can run.
        EXPECT_EQ(prompts.requests().size(), 1u);
        return prompts.requests().empty() ? PromptRequest{} : prompts.requests().back();
    }

    TempDir home;
    ORVOLists lists;
    RecordingPrompter prompts;
    ScopedPrompter promptScope;
    std::function<int(QDialog&)> runDialog;
    ScopedDialogRunner runnerScope;
};

using Preferences = PreferencesFixture;

TEST_F(Preferences, SettingsComeBackUnchangedWhenNothingIsEdited)
{
    const SSettings original = DistinctSettings(datastore());
    auto form = open(original);
    // The database password edit is filled from the setting and, like the two mail passwords,
    // masked.
    EXPECT_FALSE(form->PasswordEdit->text().isEmpty());
    for (QLineEdit* secret : {form->PasswordEdit, form->EmailPasswordEdit, form->LabEmailPasswordEdit})
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password) << secret->objectName().toStdString();
    // RegID 2 selects 'MOE', and its limit box holds only its own two sets.
    EXPECT_EQ(form->RegComboBox->currentText(), QStringLiteral("MOE"));
    EXPECT_EQ(form->LimitComboBox->count(), 2);
    EXPECT_EQ(form->LimitComboBox->currentText(), QStringLiteral("Soil A"));

    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Settings, original);
    EXPECT_TRUE(prompts.requests().empty());

    // A second activation fills nothing again.
    form->NDEdit->setText(QStringLiteral("edited"));
    // FormActivate is called again to show that only the first activation fills the widgets.
    form->FormActivate();
    EXPECT_EQ(form->NDEdit->text(), QStringLiteral("edited"));
}

// Each case opens a fresh dialog from the same distinct settings, makes one edit, presses OK, and
// expects exactly one field to differ. A lost edit leaves no difference; two swapped fields would
// change two.
TEST_F(Preferences, EachEditLandsInItsOwnSetting)
{
    struct Case {
        const char* name;
        std::function<void(TPreferencesForm&)> edit;
        std::function<void(SSettings&)> expect;
    };
    // text makes an edit that sets a line edit, picked by member pointer. toggle flips a check
    // box, so each expected flag is the opposite of its value in DistinctSettings: ForceUnique
    // true becomes false, ShowBtnText false becomes true.
    auto text = [](QLineEdit* TPreferencesForm::*edit, const char* value) {
        return [edit, value](TPreferencesForm& f) { (f.*edit)->setText(QString::fromUtf8(value)); };
    };
    auto toggle = [](QCheckBox* TPreferencesForm::*box) { return [box](TPreferencesForm& f) { (f.*box)->toggle(); }; };
    using F = TPreferencesForm;
    const std::vector<Case> cases = {
        {"Database", text(&F::DatabaseDirectoryEdit, "/d"), [](SSettings& s) { s.Database = "/d"; }},
        {"Datastore", text(&F::DatastoreDirectoryEdit, "/s"), [](SSettings& s) { s.Datastore = "/s"; }},
        {"NonDetect", text(&F::NDEdit, "ND"), [](SSettings& s) { s.NonDetect = "ND"; }},
        {"ForceUnique", toggle(&F::ForceUniqueCheckBox), [](SSettings& s) { s.ForceUnique = false; }},
        {"ShowBtnText", toggle(&F::ShowBtnTextCheckBox), [](SSettings& s) { s.ShowBtnText = true; }},
        {"CompanyName", text(&F::CompanyEdit, "Co"), [](SSettings& s) { s.CompanyName = "Co"; }},
        {"ContactName", text(&F::ContactEdit, "Cn"), [](SSettings& s) { s.ContactName = "Cn"; }},
        {"Phone", text(&F::Phone1Edit, "1"), [](SSettings& s) { s.Phone = "1"; }},
        {"Fax", text(&F::Phone2Edit, "2"), [](SSettings& s) { s.Fax = "2"; }},
        {"Email", text(&F::EmailEdit, "e@x.test"), [](SSettings& s) { s.Email = "e@x.test"; }},
        {"Street1", text(&F::Street1Edit, "S1"), [](SSettings& s) { s.Street1 = "S1"; }},
        {"Street2", text(&F::Street2Edit, "S2"), [](SSettings& s) { s.Street2 = "S2"; }},
        {"City", text(&F::CityEdit, "Ci"), [](SSettings& s) { s.City = "Ci"; }},
        {"State", text(&F::StateEdit, "St"), [](SSettings& s) { s.State = "St"; }},
        {"Country", text(&F::CountryEdit, "Ct"), [](SSettings& s) { s.Country = "Ct"; }},
        {"PostalCode", text(&F::PostalEdit, "P"), [](SSettings& s) { s.PostalCode = "P"; }},
        {"LabID", text(&F::LabIDEdit, "42"), [](SSettings& s) { s.LabID = 42; }},
        {"CountryCode", text(&F::CountryCodeEdit, "44"), [](SSettings& s) { s.CountryCode = "44"; }},
        {"Host", text(&F::EmailHostEdit, "h"), [](SSettings& s) { s.Host = "h"; }},
        {"Port", text(&F::EmailPortEdit, "2525"), [](SSettings& s) { s.Port = 2525; }},
        {"Username", text(&F::EmailUsernameEdit, "u"), [](SSettings& s) { s.Username = "u"; }},
        {"Password", text(&F::EmailPasswordEdit, "p"), [](SSettings& s) { s.Password = "p"; }},
        {"UseTLS", toggle(&F::EmailUseTLSCheckbox), [](SSettings& s) { s.UseTLS = false; }},
        {"LabHost", text(&F::LabEmailHostEdit, "lh"), [](SSettings& s) { s.LabHost = "lh"; }},
        {"LabPort", text(&F::LabEmailPortEdit, "1110"), [](SSettings& s) { s.LabPort = 1110; }},
        {"LabUsername", text(&F::LabEmailUsernameEdit, "lu"), [](SSettings& s) { s.LabUsername = "lu"; }},
        {"LabPassword", text(&F::LabEmailPasswordEdit, "lp"), [](SSettings& s) { s.LabPassword = "lp"; }},
        {"LabUseTLS", toggle(&F::LabEmailUseTLSCheckbox), [](SSettings& s) { s.LabUseTLS = false; }},
        {"HighlightColor",
         [this](F& f) {
             // The colour picker is answered with red 0x10, green 0x20, blue 0x30. The expected
             // 0x302010 shows how the setting stores colour: red in the low byte, blue in the high
             // one.
             runDialog = [](QDialog& d) {
                 dynamic_cast<QColorDialog&>(d).setCurrentColor(QColor(0x10, 0x20, 0x30));
                 return int(QDialog::Accepted);
             };
             f.HighlightColorBtnClick();
         },
         [](SSettings& s) { s.HighlightColor = 0x302010; }},
        {"Regulation and its first limit set",
         [](F& f) {
             // Index 0 is EPA. Choosing it refills the limit box, and the first of EPA's sets in
             // list order, 11 'Soil', becomes the limit.
             f.RegComboBox->setCurrentIndex(0);
             f.RegComboBoxChange();
         },
         [](SSettings& s) {
             s.RegID = 1;
             s.LimitID = 11;
         }},
        {"Limit set",
         [](F& f) {
             // Under MOE the limit box holds 'Soil A' then 'Water B', so index 1 is limit 22.
             f.LimitComboBox->setCurrentIndex(1);
             f.LimitComboBoxChange();
         },
         [](SSettings& s) { s.LimitID = 22; }},
        {"Regulation without limit sets",
         [](F& f) {
             // Index 2 is 'Empty', which has no limit sets; the expected LimitID of -1 goes with
             // the empty box.
             f.RegComboBox->setCurrentIndex(2);
             f.RegComboBoxChange();
             EXPECT_EQ(f.LimitComboBox->count(), 0);
             EXPECT_TRUE(f.LimitComboBox->currentText().isEmpty());
         },
         [](SSettings& s) {
             s.RegID = 3;
             s.LimitID = -1;
         }},
        {"Country code from the picker",
         [this](F& f) {
             // The picker must receive the lists, and the numeric Code it returns is stored as the
             // text '1'.
             runDialog = [](QDialog& d) {
                 auto& picker = dynamic_cast<TORVOCountryCodeForm&>(d);
                 EXPECT_NE(picker.Lists, nullptr);
                 picker.Code = 1;
                 return int(QDialog::Accepted);
             };
             f.SelectCodeBtnClick();
         },
         [](SSettings& s) { s.CountryCode = "1"; }},
    };
    const SSettings original = DistinctSettings(datastore());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // runDialog is cleared before each case, so a picker answer set by one case cannot answer
        // a later one.
        runDialog = nullptr;
        auto form = open(original);
        c.edit(*form);
        form->OkBtnClick();
        SSettings expected = original;
        c.expect(expected);
        EXPECT_EQ(form->Settings, expected);
    }
}

// The regulation and limit-set lists open as wide as their columns.
TEST_F(Preferences, DropDownListsAreAsWideAsTheirColumns)
{
    // Long descriptions are set before the form opens, so the popups have wide columns to fit.
    lists.Regulations[1].Description = QStringLiteral(
        "Soil, Ground Water and Sediment Standards for Use under Part XV.1 of the Act");
    lists.RegLimits[1].Description = QStringLiteral("Residential/Parkland/Institutional Property Use, Potable");
    auto form = open(DistinctSettings(datastore()));
    form->show();
    // The checks wait until the window is exposed, so the combo boxes are laid out before their
    // popups are measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    test::ExpectPopupColumnsFit(*form->RegComboBox);
    test::ExpectPopupColumnsFit(*form->LimitComboBox);
}

TEST_F(Preferences, CancelledPickersChangeNothing)
{
    const SSettings original = DistinctSettings(datastore());
    auto form = open(original);
    // Both pickers are cancelled, so neither the colour nor the country code may change.
    runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    form->HighlightColorBtnClick();
    form->SelectCodeBtnClick();
    form->OkBtnClick();
    EXPECT_EQ(form->Settings, original);
}

TEST_F(Preferences, ANumberThatIsNotOneChangesNothing)
{
    const SSettings original = DistinctSettings(datastore());
    auto form = open(original);
    // The empty lab port fails the integer check, and the company edit made alongside it is not
    // kept either, because no setting is written once a number is refused.
    form->LabEmailPortEdit->clear();
    form->CompanyEdit->setText(QStringLiteral("changed"));
    form->OkBtn->click();
    EXPECT_EQ(onlyPrompt().text, QStringLiteral("'' is not a valid integer value"));
    EXPECT_EQ(onlyPrompt().caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(form->result(), QDialog::Rejected);  // the dialog stays open
    EXPECT_EQ(form->Settings, original);
}

TEST_F(Preferences, ClearingTheRememberedLoginDeletesTheFile)
{
    // Before any login file exists, the clear button is disabled.
    const SSettings settings = DistinctSettings(datastore());
    {
        auto form = open(settings);
        EXPECT_FALSE(form->ClearAutoLoginBtn->isEnabled());
    }
    // The remembered login file is AutoLogin.dat in the datastore folder, which must exist before
    // the file can be written.
    const QString file = CredentialFilePath(settings.Datastore);
    EXPECT_EQ(file, QDir(datastore()).filePath(QStringLiteral("AutoLogin.dat")));
    ASSERT_TRUE(EnsureFolder(datastore()));
    ASSERT_TRUE(WriteCredentialFile(file, settings.CredentialKey, {QStringLiteral("ada"), QStringLiteral("pw")}));

    auto form = open(settings);
    EXPECT_EQ(form->AutoLoginPath, file);
    ASSERT_TRUE(form->ClearAutoLoginBtn->isEnabled());
    form->ClearAutoLoginBtn->click();
    EXPECT_FALSE(QFile::exists(file));
    // The button stays enabled after the file is gone; the second click finds nothing to delete
    // and shows no box.
    EXPECT_TRUE(form->ClearAutoLoginBtn->isEnabled());
    form->ClearAutoLoginBtn->click();  // nothing left to do
    EXPECT_TRUE(prompts.requests().empty());

    // Cancel keeps the deletion; the settings copy is untouched.
    form->CancelBtn->click();
    // Cancel leaves the settings copy as it was opened, while the file stays deleted.
    EXPECT_EQ(form->Settings, settings);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Preferences, HelpOpensItsPage)
{
    TempDir helpFolder;
    // Only page 80.html is provided; the opener records the URL instead of opening it.
    test::WriteFileBytes(helpFolder.file(QStringLiteral("80.html")), "<html></html>");
    ScopedHelpFolder folderScope(helpFolder.path());
    QUrl opened;
    ScopedHelpOpener openerScope([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    auto form = open(DistinctSettings(datastore()));
    form->HelpBtn->click();
    EXPECT_EQ(opened.fileName(), QStringLiteral("80.html"));
    EXPECT_TRUE(prompts.requests().empty());
}

// The database password through the main window's database.
class PreferencesPassword : public PreferencesFixture {
protected:
    // The database is created without a password and holds one lab row. It is closed with
    // db.reset() before the main window opens it again, so only one connection holds the file. The
    // password setting is cleared to match the file.
    void SetUp() override
    {
        path = DatabaseFilePath(QString());
        ASSERT_TRUE(EnsureFolder(QFileInfo(path).absolutePath()));
        auto db = Database::create(path, QString(), SchemaStatements());
        db->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\") VALUES ('7_1')"));
        db.reset();
        main = std::make_unique<TMainForm>();
        main->SetDatabase(Database::open(path, QString()));
        settings = DistinctSettings(datastore());
        settings.DatabasePassword.clear();
    }

    int labRows() const
    {
        Statement st = main->database()->prepare(QStringLiteral("SELECT count(*) FROM \"LX_Lab\""));
        st.step();
        return st.integer(0);
    }

    // Setting MainForm gives the dialog the open database, which a password change works on.
    std::unique_ptr<TPreferencesForm> openWithMain()
    {
        auto form = open(settings);
        form->MainForm = main.get();
        return form;
    }

    QString path;
    std::unique_ptr<TMainForm> main;
    SSettings settings;
};

TEST_F(PreferencesPassword, OkChangesTheOpenDatabaseAndTheSetting)
{
    auto form = openWithMain();
    form->PasswordEdit->setText(QStringLiteral("n3w"));
    form->OkBtn->click();
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Settings.DatabasePassword, QStringLiteral("n3w"));
    // The main window's database is the reopened one and keeps working.
    main->database()->exec(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\") VALUES ('7_2')"));
    // Two rows, the old one and the new one, show that the reopened database is the same file and
    // still writable.
    EXPECT_EQ(labRows(), 2);
    EXPECT_EQ(main->dataContext().db, main->database());
    // Once changed, the file no longer opens without a password and opens with the new one.
    EXPECT_THROW(Database::open(path, QString()), DatabaseError);
    EXPECT_NO_THROW(Database::open(path, QStringLiteral("n3w")));

    // And back to no password.
    settings = form->Settings;
    auto again = openWithMain();
    again->PasswordEdit->clear();
    again->OkBtnClick();
    EXPECT_TRUE(again->Settings.DatabasePassword.isEmpty());
    EXPECT_EQ(labRows(), 2);
    EXPECT_NO_THROW(Database::open(path, QString()));
}

TEST_F(PreferencesPassword, AnUnchangedPasswordLeavesTheDatabaseAlone)
{
    Database* before = main->database();
    auto form = openWithMain();
    form->OkBtnClick();
    // An unchanged password leaves the main window holding the very same database object, not a
    // reopened one.
    EXPECT_EQ(main->database(), before);
}

TEST_F(PreferencesPassword, ARefusedChangeKeepsThePasswordSettingAndTheDialogOpen)
{
    // The file has no password, so the old password named in the settings cannot open it and the
    // change is refused.
    settings.DatabasePassword = QStringLiteral("not the file's");
    auto form = openWithMain();
    form->PasswordEdit->setText(QStringLiteral("n3w"));
    form->OkBtn->click();
    const PromptRequest box = onlyPrompt();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The old password does not open the database")))
        << box.text.toStdString();
    // The refusal box does not show the new password.
    EXPECT_FALSE(box.text.contains(QStringLiteral("n3w")));
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->Settings.DatabasePassword, QStringLiteral("not the file's"));
    // The database is untouched: still one row, and still opened without a password.
    EXPECT_EQ(labRows(), 1);
    EXPECT_NO_THROW(Database::open(path, QString()));
}

// The mail tests against the local servers.
using PreferencesMailTest = PreferencesFixture;

TEST_F(PreferencesMailTest, OutgoingTestSendsFromTheEditsOverTls)
{
    // The peer offers STARTTLS and requires this login. The settings have TLS off, but the check
    // box is turned on, because the test reads the edits.
    SmtpPeer peer({.tls = SmtpPeer::Tls::StartTls,
                   .user = QStringLiteral("lab@orvo.test"),
                   .password = QStringLiteral("smtp pw")});
    SSettings settings = DistinctSettings(datastore());
    settings.UseTLS = false;  // the test reads the edits, not the settings
    auto form = open(settings);
    form->EmailHostEdit->setText(QStringLiteral("127.0.0.1"));
    form->EmailPortEdit->setText(QString::number(peer.port()));
    form->EmailUsernameEdit->setText(QStringLiteral("lab@orvo.test"));
    form->EmailPasswordEdit->setText(QStringLiteral("smtp pw"));
    form->EmailUseTLSCheckbox->setChecked(true);

    form->OutgoingEmailTestBtn->click();
    const PromptRequest box = onlyPrompt();
    EXPECT_EQ(box.text, QStringLiteral("Outgoing email test completed successfully"));
    EXPECT_EQ(box.caption, QStringLiteral("ORVO Lab"));
    // After success the progress bar is hidden again.
    EXPECT_TRUE(form->OutgoingProgressBar->isHidden());

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].login, QStringLiteral("lab@orvo.test"));
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("lab@orvo.test"));
    // The test mail goes to the fixed kOutgoingTestRecipient, and its sender is the outgoing
    // username.
    EXPECT_EQ(mails[0].rcptTos, QStringList{QString::fromLatin1(kOutgoingTestRecipient)});
    EXPECT_EQ(mails[0].subject, QStringLiteral("Test"));
    EXPECT_EQ(mails[0].body.trimmed(), QByteArray("Test message"));
    // Running the test changes no setting.
    EXPECT_EQ(form->Settings, settings);
}

TEST_F(PreferencesMailTest, OutgoingFailureIsReportedWithoutThePassword)
{
    // The peer runs without TLS and accepts a different password, so the login fails.
    SmtpPeer peer({.user = QStringLiteral("lab@orvo.test"), .password = QStringLiteral("right pw")});
    auto form = open(DistinctSettings(datastore()));
    form->EmailHostEdit->setText(QStringLiteral("127.0.0.1"));
    form->EmailPortEdit->setText(QString::number(peer.port()));
    form->EmailUsernameEdit->setText(QStringLiteral("lab@orvo.test"));
    form->EmailPasswordEdit->setText(QStringLiteral("wrong-pw-4711"));
    form->EmailUseTLSCheckbox->setChecked(false);
    // The page at index 2 is made current and the form shown, so the geometry checks below see
    // laid-out, visible widgets.
    form->PageControl->setCurrentIndex(2);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const QRect button = form->OutgoingEmailTestBtn->geometry();
    form->OutgoingEmailTestBtn->click();
    // The bar that stays has its own place: the button keeps its own, and
    // the bar lies over none of the group's controls.
    EXPECT_EQ(form->OutgoingEmailTestBtn->geometry(), button);
    for (const QWidget* control : form->OutgoingProgressBar->parentWidget()->findChildren<QWidget*>()) {
        if (control != form->OutgoingProgressBar && control->isVisible()) {
            EXPECT_FALSE(form->OutgoingProgressBar->geometry().intersects(control->geometry()))
                << control->objectName().toStdString();
        }
    }
    const PromptRequest box = onlyPrompt();
    EXPECT_EQ(box.caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(box.icon, PromptIcon::Error);
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_FALSE(box.text.contains(QStringLiteral("wrong-pw-4711"))) << box.text.toStdString();
    EXPECT_NE(box.text, QStringLiteral("Outgoing email test completed successfully"));
    EXPECT_FALSE(form->OutgoingProgressBar->isHidden());
    // After a failure the bar stays visible and keeps the value it had reached, 20.
    EXPECT_EQ(form->OutgoingProgressBar->value(), 20);
    // A refused login delivers no mail.
    EXPECT_TRUE(peer.messages().empty());
}

// The outgoing test sends from the outgoing user name: left empty, the box
// says which field to fill in, and nothing reaches the server.
TEST_F(PreferencesMailTest, AnEmptySenderNamesTheOutgoingUsername)
{
    SmtpPeer peer;
    auto form = open(DistinctSettings(datastore()));
    form->EmailHostEdit->setText(QStringLiteral("127.0.0.1"));
    form->EmailPortEdit->setText(QString::number(peer.port()));
    form->EmailUsernameEdit->clear();
    form->EmailUseTLSCheckbox->setChecked(false);

    form->OutgoingEmailTestBtn->click();
    EXPECT_EQ(onlyPrompt().text, QStringLiteral("The e-mail could not be sent: the sender address is empty. Fill in "
                                                "Username under Outgoing Email Settings on the Internet tab of the "
                                                "Preferences."));
    // No bytes at all reach the peer: the empty sender is caught before any connection is made.
    EXPECT_EQ(peer.clearTraffic(), QByteArray());
}

TEST_F(PreferencesMailTest, IncomingTestLogsInAndReportsARefusal)
{
    Pop3Peer peer({.tls = Pop3Peer::Tls::StartTls});
    // One message is stored so the test can show it is neither read nor deleted.
    peer.addMessage("From: a@b.test\r\nSubject: kept\r\n\r\nbody\r\n");
    auto form = open(DistinctSettings(datastore()));
    form->LabEmailHostEdit->setText(QStringLiteral("127.0.0.1"));
    form->LabEmailPortEdit->setText(QString::number(peer.port()));
    form->LabEmailUsernameEdit->setText(peer.options().user);
    form->LabEmailPasswordEdit->setText(peer.options().password);
    form->LabEmailUseTLSCheckbox->setChecked(true);

    form->IncomingEmailTestBtn->click();
    EXPECT_EQ(onlyPrompt().text, QStringLiteral("Incoming email test completed successfully"));
    EXPECT_TRUE(form->IncomingProgressBar->isHidden());
    EXPECT_EQ(peer.messages().size(), 1u);  // the test reads and deletes nothing

    // The recorded boxes are cleared, so onlyPrompt counts only the box from the second run.
    prompts.clear();
    form->LabEmailPasswordEdit->setText(QStringLiteral("wrong-pw-4711"));
    form->IncomingEmailTestBtn->click();
    const PromptRequest box = onlyPrompt();
    EXPECT_EQ(box.icon, PromptIcon::Error);
    EXPECT_NE(box.text, QStringLiteral("Incoming email test completed successfully"));
    EXPECT_FALSE(box.text.contains(QStringLiteral("wrong-pw-4711"))) << box.text.toStdString();
    EXPECT_FALSE(form->IncomingProgressBar->isHidden());
    // After the refused login the bar stays visible at 50.
    EXPECT_EQ(form->IncomingProgressBar->value(), 50);
}

TEST_F(PreferencesMailTest, NoServerListeningIsAClearFailure)
{
    auto form = open(DistinctSettings(datastore()));
    form->EmailHostEdit->setText(QStringLiteral("127.0.0.1"));
    // Port 1 on the local host is used with nothing listening there, so the connection fails and
    // must be reported as an error box with text.
    form->EmailPortEdit->setText(QStringLiteral("1"));
    form->EmailUseTLSCheckbox->setChecked(false);
    form->OutgoingEmailTestBtn->click();
    EXPECT_EQ(onlyPrompt().icon, PromptIcon::Error);
    EXPECT_FALSE(onlyPrompt().text.isEmpty());
}

}  // namespace
