#include "ShellFixture.h"

#include "app/CreateAdministratorForm.h"
#include "app/Login.h"
#include "app/LoginForm.h"
#include "app/PreferencesForm.h"
#include "app/StartUp.h"
#include "credentials/CredentialFile.h"
#include "platform/InstanceLock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include <sys/prctl.h>
#include <sys/stat.h>

using namespace orvo;
using orvo::test::ShellFixture;

namespace {

class StartUp : public ShellFixture {
protected:
    // Answers a login dialog with these entries; the dialog closes only on a match.
    DialogHandler login(const QString& user, const QString& password, bool remember = false)
    {
        return [=](QDialog& dialog) {
            auto& form = dynamic_cast<TLoginForm&>(dialog);
            form.UsernameComboBox->setEditText(user);
            form.PasswordEdit->setText(password);
            form.RememberPasswordCheckBox->setChecked(remember);
            form.OkBtnClick();
            return form.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }
};

TEST_F(StartUp, NoDatabaseAndNoMeansTheProgramEnds)
{
    prompts.queue(PromptAnswer::No);
    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 0);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("No database was found in %1. Create a new database there?")
                                              .arg(QFileInfo(DatabaseFilePath(QString())).absolutePath()));
    EXPECT_FALSE(QFile::exists(DatabaseFilePath(QString())));
    EXPECT_FALSE(form.isVisible());
}

// Non-dumpable, the program's memory cannot be read through /proc nor traced
// by another process of the same user without privileges.
TEST_F(StartUp, NoOtherProcessOfTheUserMayReadTheProgramsMemory)
{
    ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
    prompts.queue(PromptAnswer::No);
    TMainForm form;
    RunStartUp(form);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

TEST_F(StartUp, ANewDatabaseStartsWithItsFirstAdministrator)
{
    prompts.queue(PromptAnswer::Yes);
    expectDialog([](QDialog& dialog) {
        auto& form = dynamic_cast<TCreateAdministratorForm&>(dialog);
        fillAdministrator(form);
        form.ConfirmPasswordEdit->setText(QStringLiteral("s3cre"));
        form.OkBtnClick();  // refused: the passwords differ
        EXPECT_NE(form.result(), QDialog::Accepted);
        form.ConfirmPasswordEdit->setText(QStringLiteral("s3cret"));
        form.OkBtnClick();
        return form.result();
    });
    TMainForm form;
    ASSERT_EQ(RunStartUp(form), kKeepRunning);
    EXPECT_TRUE(form.LoggedIn);
    EXPECT_EQ(form.PersonnelType, PrivilegeLevel::Administrator);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.taskTimer()->isActive());
    ASSERT_EQ(prompts.requests().size(), 2u);
    EXPECT_EQ(prompts.requests()[1].text, QStringLiteral("The two passwords are not the same."));

    // The person is stored with a password hash, and can log in at the next start.
    ASSERT_EQ(form.Lists->Personnel.size(), 1u);
    EXPECT_NE(form.Lists->Personnel[0].Password, QStringLiteral("s3cret"));
    EXPECT_TRUE(FindLogin(form.Lists->Personnel, QStringLiteral("ada"), QStringLiteral("s3cret")).has_value());
    Statement tables = form.database()->prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    tables.step();
    EXPECT_EQ(tables.integer(0), 23);
    // Readable by its owner alone, whatever the umask.
    EXPECT_EQ(std::filesystem::status(DatabaseFilePath(QString()).toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A second copy of the program on the same database would lose the saves of
// the first: it is refused before it opens anything.
TEST_F(StartUp, ASecondCopyOnTheSameDatabaseIsRefused)
{
    makeDatabase({person(1, "ada", "pw", 0)});
    const QString folder = QFileInfo(DatabaseFilePath(QString())).absolutePath();
    const QString refusal = QStringLiteral("Another copy of ORVO Lab is already using the database in %1.").arg(folder);
    {
        InstanceLock running(folder);
        ASSERT_TRUE(running.held());
        TMainForm form;
        EXPECT_EQ(RunStartUp(form), 1);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, refusal);
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        EXPECT_TRUE(dialogsRun.empty());
        EXPECT_EQ(form.database(), nullptr);
    }

    // Once that copy has ended, the next one starts, and holds the folder in turn.
    prompts.clear();
    TMainForm first;
    EXPECT_EQ(RunStartUp(first), 0);  // up to the login dialog, which is cancelled
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm"}));
    EXPECT_TRUE(prompts.requests().empty());
    TMainForm second;
    EXPECT_EQ(RunStartUp(second), 1);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, refusal);
}

TEST_F(StartUp, CancellingTheFirstAdministratorEndsTheProgram)
{
    prompts.queue(PromptAnswer::Yes);
    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 0);  // the runner rejects the dialog
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TCreateAdministratorForm"}));
    EXPECT_FALSE(form.isVisible());
}

// A settings file whose database password does not open the database (an
// old one kept on another computer or in a backup after a change, or none
// for a database that has one) is named in the one box, with its setting.
TEST_F(StartUp, AWrongDatabasePasswordGivesOneClearError)
{
    const struct {
        const char* what;
        const char* database;  // the database's password
        const char* settings;  // the password the settings hold
    } cases[] = {
        {"the old password", "right", "wrong"},
        {"none for a database with one", "right", ""},
        {"one for a database without one", "", "right"},
    };
    const QString path = DatabaseFilePath(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        makeDatabase({person(1, "ada", "pw", 0)}, QString::fromUtf8(c.database));
        SSettings settings = DefaultSettings();
        settings.DatabasePassword = QString::fromUtf8(c.settings);
        WriteSettingsFile(SettingsFilePath(), settings);
        prompts.clear();

        TMainForm form;
        EXPECT_EQ(RunStartUp(form), 1);
        ASSERT_EQ(prompts.requests().size(), 1u);
        const QString text = prompts.requests()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The database %1 cannot be opened: the database password in the "
                                                   "settings file does not open it (")
                                        .arg(path)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("). Set Password under [Directories] in the settings file \"%1\" to "
                                                 "the password of this database.")
                                      .arg(SettingsFilePath())))
            << text.toStdString();
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        EXPECT_TRUE(dialogsRun.empty());
        EXPECT_EQ(form.database(), nullptr);
    }
}

TEST_F(StartUp, ADatabaseWithoutTheProgramsTablesGivesOneClearError)
{
    makeDatabase({person(1, "ada", "pw", 0)});
    Database::open(DatabaseFilePath(QString()), QString())->exec(QStringLiteral("DROP TABLE \"LKP_Containers\";"));
    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 1);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.endsWith(QStringLiteral("the table LKP_Containers is missing.")));
}

// Something else where the database file should be is named for what it is,
// in the one box that ends the start, and is left as it was.
TEST_F(StartUp, AFolderOrPipeWhereTheDatabaseShouldBeIsNamedForWhatItIs)
{
    const QString path = DatabaseFilePath(QString());
    ASSERT_TRUE(EnsureFolder(QFileInfo(path).absolutePath()));
    const struct {
        const char* kind;
        const char* reason;
    } cases[] = {
        {"folder", "is a folder, not a database file."},
        {"pipe", "is not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QDir(path).removeRecursively();
        QFile::remove(path);
        if (QLatin1String(c.kind) == QLatin1String("folder"))
            ASSERT_TRUE(QDir().mkdir(path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        prompts.clear();
        TMainForm form;
        EXPECT_EQ(RunStartUp(form), 1);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text,
                  QStringLiteral("The database %1 cannot be opened: The database file %1 ").arg(path)
                      + QLatin1String(c.reason))
            << prompts.requests()[0].text.toStdString();
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        EXPECT_TRUE(dialogsRun.empty());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

// A password change killed while the settings were being written leaves their
// temporary copy, with the old password, beside them; likewise the remembered
// login. The next start removes such copies, named as the writer names them
// with their own mark, and nothing else: a user's own ".Settings.ini.backup"
// stays.
TEST_F(StartUp, LeftoversOfAnInterruptedWriteAreRemovedAndNothingElse)
{
    makeDatabase({person(1, "ada", "pw", 0)});
    WriteSettingsFile(SettingsFilePath(), DefaultSettings());
    const QDir settings = QFileInfo(SettingsFilePath()).absoluteDir();
    const QDir datastore(DatastoreFolder(QString()));
    ASSERT_TRUE(EnsureFolder(datastore.path()));
    const QStringList leftovers = {settings.filePath(".Settings.ini.tmp-a1B2c3"),
                                   settings.filePath(".Settings.ini.tmp-ZZZ999"),
                                   datastore.filePath(".AutoLogin.dat.tmp-Q1w2E3")};
    const QStringList others = {
        settings.filePath(".Settings.ini.backup"),      datastore.filePath(".AutoLogin.dat.backup"),
        settings.filePath(".Settings.ini.a1B2c3"),      datastore.filePath(".AutoLogin.dat.Q1w2E3"),
        settings.filePath(".Settings.ini.tmp-a1B2c"),   settings.filePath(".Settings.ini.tmp-a1B2c3d"),
        settings.filePath(".Settings.ini.tmp-a1-2c3"),  settings.filePath("Settings.ini.tmp-a1B2c3"),
        settings.filePath(".Settings.ini.tmp_a1B2c3"),  settings.filePath(".Other.ini.tmp-a1B2c3"),
        datastore.filePath(".AutoLogin.dat.tmpa1B2c3"), datastore.filePath(".Settings.ini.tmp-a1B2c3"),
        home.file(".Settings.ini.tmp-a1B2c3"),
    };
    for (const QString& file : leftovers + others)
        test::WriteFileBytes(file, QByteArray("[Directories]\nDatabasePassword=old secret\n"));
    // And the ones the writer itself makes.
    const QStringList made = {CreatePrivateTempFile(SettingsFilePath()),
                              CreatePrivateTempFile(CredentialFilePath(QString()))};
    ASSERT_FALSE(made.contains(QString()));
    EXPECT_TRUE(QFileInfo(made[0]).fileName().startsWith(QLatin1String(".Settings.ini.tmp-"))) << made[0].toStdString();
    // Of the writer's names, but not a file of its own: a folder and a link.
    const QString folder = settings.filePath(".Settings.ini.tmp-Dir456");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString link = settings.filePath(".Settings.ini.tmp-Lnk789");
    const QString target = home.file("target.txt");
    test::WriteFileBytes(target, "kept");
    ASSERT_TRUE(QFile::link(target, link));

    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 0);  // the login dialog is cancelled
    EXPECT_TRUE(prompts.requests().empty());
    for (const QString& file : leftovers + made)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : others + QStringList{folder, target, SettingsFilePath()})
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(StartUp, LoginDialogRetriesUntilAMatchAndRemembersCredentials)
{
    makeDatabase({person(1, "ada", "pw1", 1), person(2, "bob", "pw2", 2)});
    expectDialog([this](QDialog& dialog) {
        login("ada", "wrong")(dialog);
        login("Ada", "pw1")(dialog);  // user names are case-sensitive
        return login("ada", "pw1", true)(dialog);
    });
    {
        TMainForm form;
        ASSERT_EQ(RunStartUp(form), kKeepRunning);
        EXPECT_EQ(form.PersonnelID, 1);
        EXPECT_EQ(form.PersonnelType, PrivilegeLevel::PowerUser);
    }
    ASSERT_EQ(prompts.requests().size(), 2u);
    for (const PromptRequest& r : prompts.requests()) {
        EXPECT_EQ(r.text, QStringLiteral("The username or password entered is incorrect."));
        EXPECT_EQ(r.caption, QStringLiteral("Login Failed"));
    }
    const QString credentials = CredentialFilePath(QString());
    ASSERT_TRUE(QFile::exists(credentials));
    EXPECT_EQ(std::filesystem::status(credentials.toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The next start logs in from the credential file without a dialog.
    dialogsRun.clear();
    TMainForm again;
    ASSERT_EQ(RunStartUp(again), kKeepRunning);
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_EQ(again.PersonnelID, 1);
}

// A login that anyone remembered would otherwise keep everybody else out for
// good, the administrator who alone can clear it included: --login, or
// Shift held at the start, shows the login dialog in its place.
TEST_F(StartUp, AskingForALoginSkipsTheRememberedOneSoAnAdministratorCanClearIt)
{
    makeDatabase({person(1, "ada", "pw1", 0), person(2, "lim", "pw2", 2)});
    expectDialog(login("lim", "pw2", true));
    {
        TMainForm form;
        ASSERT_EQ(RunStartUp(form), kKeepRunning);
        EXPECT_EQ(form.PersonnelID, 2);
    }
    ASSERT_TRUE(QFile::exists(CredentialFilePath(QString())));

    // Without being asked, the remembered login stands: the Limited User again,
    // with no dialog and no Preferences.
    dialogsRun.clear();
    {
        TMainForm form;
        ASSERT_EQ(RunStartUp(form, ReadStartOptions({}, Qt::NoModifier)), kKeepRunning);
        EXPECT_TRUE(dialogsRun.empty());
        EXPECT_EQ(form.PersonnelID, 2);
        EXPECT_FALSE(form.action(QStringLiteral("FilePreferences"))->isEnabled());
    }

    // Asked for, by the option or by Shift, the login dialog comes; a
    // cancelled one ends the program and leaves the remembered login.
    for (const auto& asked :
         {ReadStartOptions({QStringLiteral("--login")}, Qt::NoModifier), ReadStartOptions({}, Qt::ShiftModifier)}) {
        dialogsRun.clear();
        TMainForm form;
        EXPECT_EQ(RunStartUp(form, asked), 0);
        EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm"}));
        EXPECT_FALSE(form.LoggedIn);
        EXPECT_TRUE(QFile::exists(CredentialFilePath(QString())));
    }

    // The administrator logs in and clears it in the Preferences.
    dialogsRun.clear();
    expectDialog(login("ada", "pw1"));
    {
        TMainForm form;
        ASSERT_EQ(RunStartUp(form, ReadStartOptions({QStringLiteral("--login")}, Qt::NoModifier)), kKeepRunning);
        EXPECT_EQ(form.PersonnelID, 1);
        QAction* preferences = form.action(QStringLiteral("FilePreferences"));
        form.UpdateActions();
        ASSERT_TRUE(preferences->isEnabled());
        expectDialog([](QDialog& dialog) {
            auto& prefs = dynamic_cast<TPreferencesForm&>(dialog);
            prefs.FormActivate();
            EXPECT_TRUE(prefs.ClearAutoLoginBtn->isEnabled());
            prefs.ClearAutoLoginBtn->click();
            return int(QDialog::Rejected);
        });
        preferences->trigger();
    }
    EXPECT_FALSE(QFile::exists(CredentialFilePath(QString())));
    EXPECT_TRUE(prompts.requests().empty());

    // The next plain start asks who is there.
    dialogsRun.clear();
    TMainForm form;
    EXPECT_EQ(RunStartUp(form, ReadStartOptions({}, Qt::NoModifier)), 0);
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm"}));
}

// An argument the program does not take ends the start, naming it, before
// anything is opened or anybody is logged in, a remembered person included.
TEST_F(StartUp, AnUnknownArgumentEndsTheStartNamingIt)
{
    makeDatabase({person(1, "ada", "pw1", 0)});
    EnsureFolder(DatastoreFolder(QString()));
    ASSERT_TRUE(WriteCredentialFile(CredentialFilePath(QString()), DefaultSettings().CredentialKey,
                                    {QStringLiteral("ada"), QStringLiteral("pw1")}));
    const StartOptions options = ReadStartOptions({QStringLiteral("--login"), QStringLiteral("--logn")},
                                                  Qt::NoModifier);
    EXPECT_TRUE(options.AskForLogin);
    TMainForm form;
    EXPECT_EQ(RunStartUp(form, options), 2);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("ORVO Lab does not know the option --logn. It takes only "
                                                         "--login, which shows the login dialog in place of a "
                                                         "remembered login."));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_FALSE(form.LoggedIn);
    EXPECT_EQ(form.database(), nullptr);
}

TEST_F(StartUp, ADamagedCredentialFileJustShowsTheLoginDialog)
{
    makeDatabase({person(1, "ada", "pw1", 0)});
    const QString credentials = CredentialFilePath(QString());
    EnsureFolder(QFileInfo(credentials).absolutePath());
    test::WriteFileBytes(credentials, QByteArray("short"));

    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 0);  // the dialog is cancelled
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm"}));
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_FALSE(form.LoggedIn);
}

TEST_F(StartUp, ABadCredentialKeySettingIsSaidOnce)
{
    makeDatabase({person(1, "ada", "pw1", 0)});
    SSettings settings = DefaultSettings();
    settings.CredentialKey = QStringLiteral("not a key");
    WriteSettingsFile(SettingsFilePath(), settings);
    expectDialog(login("ada", "pw1", true));

    TMainForm form;
    ASSERT_EQ(RunStartUp(form), kKeepRunning);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.contains(QStringLiteral("CredentialKey")));
    EXPECT_FALSE(QFile::exists(CredentialFilePath(QString())));
}

TEST(Login, OnlyKnownLevelsAndNamesMayLogIn)
{
    auto p = [](int id, const char* user, int type) {
        SPersonnel s;
        s.PersonnelID = id;
        s.Username = QLatin1String(user);
        s.Password = HashPassword(QStringLiteral("pw"));
        s.Type = LevelFromNumber(type);
        return s;
    };
    const TPersonnel people = {p(1, "", 0), p(2, "guest", 7), p(3, "neg", -1), p(4, "twin", 2), p(5, "twin", 3)};
    EXPECT_FALSE(FindLogin(people, QString(), QStringLiteral("pw")));
    EXPECT_FALSE(FindLogin(people, QStringLiteral("guest"), QStringLiteral("pw")));
    EXPECT_FALSE(FindLogin(people, QStringLiteral("neg"), QStringLiteral("pw")));
    const auto twin = FindLogin(people, QStringLiteral("twin"), QStringLiteral("pw"));
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->PersonnelID, 5);  // the later of two matches

    // A password stored in the clear never matches.
    SPersonnel plain = p(6, "plain", 0);
    plain.Password = QStringLiteral("pw");
    EXPECT_FALSE(FindLogin({plain}, QStringLiteral("plain"), QStringLiteral("pw")));
}

}  // namespace

// The first administrator is a named person: each missing entry is asked for
// in turn, and only a complete one closes the dialog.
TEST(CreateAdministratorForm, NeedsBothNamesAUserNameAndTwoEqualPasswords)
{
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    struct Case {
        const char* first;
        const char* last;
        const char* user;
        const char* password;
        const char* again;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"", "Lovelace", "ada", "pw", "pw", "Enter a first name."},
        {" ", "Lovelace", "ada", "pw", "pw", "Enter a first name."},
        {"Ada", "", "ada", "pw", "pw", "Enter a last name."},
        {"Ada", "Lovelace", "", "pw", "pw", "Enter a user name."},
        {"Ada", "Lovelace", "ada", "", "", "Enter a password."},
        {"Ada", "Lovelace", "ada", "pw", "pX", "The two passwords are not the same."},
        {"Ada", "Lovelace", "ada", "pw", "pw", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.clear();
        TCreateAdministratorForm form;
        form.FirstNameEdit->setText(QString::fromUtf8(c.first));
        form.LastNameEdit->setText(QString::fromUtf8(c.last));
        form.UsernameEdit->setText(QString::fromUtf8(c.user));
        form.PasswordEdit->setText(QString::fromUtf8(c.password));
        form.ConfirmPasswordEdit->setText(QString::fromUtf8(c.again));
        form.OkBtnClick();
        if (*c.message == 0) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(prompts.requests().empty());
            EXPECT_EQ(form.Administrator.FirstName, QStringLiteral("Ada"));
            EXPECT_EQ(form.Administrator.Type, PrivilegeLevel::Administrator);
            continue;
        }
        EXPECT_NE(form.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Create Administrator"));
    }
}
