#include "app/StartUp.h"

#include "app/CreateAdministratorForm.h"
#include "app/DatabasePassword.h"
#include "app/Login.h"
#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "credentials/CredentialFile.h"
#include "data/ORVOLists.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

#include <sys/prctl.h>

namespace orvo {

namespace {

const QString kCaption = QStringLiteral("ORVO Lab");

void fail(const QString& text)
{
    ShowMessage(text, kCaption, PromptIcon::Error);
}

// The first table of the program that the database lacks; empty when it has
// them all. Checked once here rather than failing once per list later.
QString MissingTable(Database& database)
{
    Statement exists = database.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    for (const TableDef& table : DatabaseTables()) {
        exists.reset();
        exists.bind(1, QLatin1String(table.name));
        if (!exists.step())
            return QLatin1String(table.name);
    }
    return QString();
}

// The lock on a database folder, or nothing after saying why not: another
// copy of the program uses it, or it cannot be locked at all.
std::unique_ptr<InstanceLock> lockFolder(const QString& folder)
{
    auto lock = std::make_unique<InstanceLock>(folder);
    switch (lock->state()) {
    case InstanceLock::State::Held:
        return lock;
    case InstanceLock::State::Busy:
        fail(QStringLiteral("Another copy of ORVO Lab is already using the database in %1.")
                 .arg(QDir::toNativeSeparators(folder)));
        break;
    case InstanceLock::State::Failed:
        fail(QStringLiteral("The database folder %1 cannot be locked: %2")
                 .arg(QDir::toNativeSeparators(folder), lock->error()));
        break;
    }
    return nullptr;
}

// One copy of the program at a time works on a database: the lock is held
// from here to the end of the run. False after saying why not.
bool lockDatabaseFolder(TMainForm& form, const QString& folder)
{
    std::unique_ptr<InstanceLock> lock = lockFolder(folder);
    if (!lock)
        return false;
    form.SetInstanceLock(std::move(lock));
    return true;
}

// A change of the database password that a crash cut short is finished
// before the database is opened. False after saying why it could not be.
bool finishPasswordChange(TMainForm& form, const QString& lockedFolder)
{
    const std::optional<PendingPasswordChange> pending = ReadPendingPasswordChange(SettingsFilePath());
    if (!pending)
        return true;
    // The change may concern a database that the settings no longer name.
    const QString folder = QFileInfo(pending->DatabaseFile).absolutePath();
    std::unique_ptr<InstanceLock> lock;
    if (folder != lockedFolder && QFileInfo(folder).isDir() && !(lock = lockFolder(folder)))
        return false;
    try {
        FinishInterruptedPasswordChange();
    } catch (const DatabaseError& e) {
        fail(QStringLiteral("The database %1 cannot be opened: %2")
                 .arg(QDir::toNativeSeparators(pending->DatabaseFile), e.message()));
        return false;
    }
    form.ReadSettings();
    return true;
}

// Opens the database file, or creates it when there is none and the user
// agrees. Nothing on refusal or failure (the failure already shown).
std::unique_ptr<Database> openOrCreateDatabase(TMainForm& form, int* exitCode)
{
    const SSettings& settings = form.Settings;
    const QString path = DatabaseFilePath(settings.Database);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(path)) {
        if (!AskYesNo(QStringLiteral("No database was found in %1. Create a new database there?")
                          .arg(QDir::toNativeSeparators(folder)),
                      kCaption)) {
            *exitCode = 0;
            return nullptr;
        }
        QString problem;
        if (!EnsureFolder(folder, &problem)) {
            fail(QStringLiteral("The database %1 could not be created: %2")
                     .arg(QDir::toNativeSeparators(path), problem));
            *exitCode = 1;
            return nullptr;
        }
        if (!lockDatabaseFolder(form, folder)) {
            *exitCode = 1;
            return nullptr;
        }
        try {
            return Database::create(path, settings.DatabasePassword, SchemaStatements());
        } catch (const DatabaseError& e) {
            fail(QStringLiteral("The database %1 could not be created: %2")
                     .arg(QDir::toNativeSeparators(path), e.message()));
            *exitCode = 1;
            return nullptr;
        }
    }
    try {
        auto database = Database::open(path, settings.DatabasePassword);
        const QString missing = MissingTable(*database);
        if (!missing.isEmpty())
            throw DatabaseError(QStringLiteral("the table %1 is missing.").arg(missing));
        return database;
    } catch (const DatabaseError& e) {
        // After a password change, a settings file of another computer or
        // from a backup still holds the old password: say where it is.
        if (e.keyRefused())
            fail(QStringLiteral("The database %1 cannot be opened: the database password in the settings file does "
                                "not open it (%2). Set Password under [Directories] in the settings file \"%3\" to "
                                "the password of this database.")
                     .arg(QDir::toNativeSeparators(path), e.message(), QDir::toNativeSeparators(SettingsFilePath())));
        else
            fail(QStringLiteral("The database %1 cannot be opened: %2")
                     .arg(QDir::toNativeSeparators(path), e.message()));
        *exitCode = 1;
        return nullptr;
    }
}

enum class FirstAdministrator { LoggedIn, Cancelled, NotStored };

// The first person of a personnel list read whole and empty. Logged in only
// once stored and read back: a person held in memory alone would be an
// administrator whom the database never knew.
FirstAdministrator createAdministrator(TMainForm& form)
{
    TCreateAdministratorForm dialog;
    ORVOLists& lists = *form.Lists;
    dialog.Personnel = lists.Personnel;
    if (RunDialog(dialog) != QDialog::Accepted)
        return FirstAdministrator::Cancelled;
    const SPersonnel& administrator = dialog.Administrator;
    const TPersonnel before = lists.Personnel;
    lists.Personnel.push_back(administrator);
    QString problem;
    try {
        ORVOLists::RaiseFailures raise(lists);
        lists.SavePersonnel();
        lists.LoadPersonnel();
        const bool stored = std::any_of(lists.Personnel.begin(), lists.Personnel.end(), [&](const SPersonnel& p) {
            return p.PersonnelID == administrator.PersonnelID && p.Username == administrator.Username;
        });
        if (!stored)
            problem = QStringLiteral("it could not be read back.");
    } catch (const ListError& e) {
        problem = e.reason();
    }
    if (!problem.isEmpty()) {
        lists.Personnel = before;
        fail(QStringLiteral("The first administrator could not be stored in %1: %2")
                 .arg(QDir::toNativeSeparators(form.database()->path()), problem));
        return FirstAdministrator::NotStored;
    }
    form.PersonnelID = administrator.PersonnelID;
    form.PersonnelType = administrator.Type;
    form.LoggedIn = true;
    return FirstAdministrator::LoggedIn;
}

// A credential key setting that is not 16 hexadecimal digits is said once;
// remembered logins are then neither read nor written.
bool credentialKeyUsable(const TMainForm& form)
{
    if (ParseCredentialKey(form.Settings.CredentialKey))
        return true;
    ShowMessage(CredentialKeyError().message(), kCaption, PromptIcon::Warning);
    return false;
}

void automaticLogin(TMainForm& form)
{
    const auto credentials = ReadCredentialFile(CredentialFilePath(form.Settings.Datastore),
                                                form.Settings.CredentialKey);
    if (!credentials)
        return;
    if (const auto match = FindLogin(form.Lists->Personnel, credentials->Username, credentials->Password)) {
        form.PersonnelID = match->PersonnelID;
        form.PersonnelType = match->PersonnelType;
        form.LoggedIn = true;
    }
}

void loginDialog(TMainForm& form, bool remembering)
{
    TLoginForm dialog(&form);
    LoginForm = &dialog;
    dialog.Personnel = form.Lists->Personnel;
    const int result = RunDialog(dialog);
    LoginForm = nullptr;
    if (result != QDialog::Accepted) {
        form.LoggedIn = false;
        return;
    }
    form.PersonnelID = dialog.PersonnelID;
    form.PersonnelType = dialog.PersonnelType;
    form.LoggedIn = true;
    if (remembering && dialog.RememberPasswordCheckBox->isChecked()) {
        // Remembering is a convenience: when it cannot be done the login still stands.
        const QString path = CredentialFilePath(form.Settings.Datastore);
        if (EnsureFolder(QFileInfo(path).absolutePath())) {
            WriteCredentialFile(path, form.Settings.CredentialKey,
                                {dialog.UsernameComboBox->currentText(), dialog.PasswordEdit->text()});
        }
    }
}

}  // namespace

StartOptions ReadStartOptions(const QStringList& arguments, Qt::KeyboardModifiers held)
{
    StartOptions options;
    options.AskForLogin = held.testFlag(Qt::ShiftModifier);
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--login"))
            options.AskForLogin = true;
        else if (options.Unknown.isEmpty())
            options.Unknown = argument;
    }
    return options;
}

int RunStartUp(TMainForm& form, const StartOptions& options)
{
    // Going on past an argument meant for something else could log in the
    // remembered person where another was asked for.
    if (!options.Unknown.isEmpty()) {
        fail(QStringLiteral("ORVO Lab does not know the option %1. It takes only --login, which shows the login "
                            "dialog in place of a remembered login.")
                 .arg(options.Unknown));
        return 2;
    }
    // The program comes to hold the database password and the users'
    // passwords: no other process of the user, such as a program it starts
    // that a hostile file has taken over, may read its memory or attach to it.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    form.ReadSettings();

    // A folder that does not exist yet is locked once it is made for a new database.
    const QString folder = QFileInfo(DatabaseFilePath(form.Settings.Database)).absolutePath();
    const bool folderExists = QFileInfo(folder).isDir();
    if (folderExists && !lockDatabaseFolder(form, folder))
        return 1;
    // A write of the settings or the remembered login that a kill cut short
    // leaves its temporary copy, perhaps with an old password in it, beside
    // the file. This runs past the lock: no other copy of the program on this
    // database is writing them now.
    RemoveLeftoverTempFiles(SettingsFilePath());
    RemoveLeftoverTempFiles(CredentialFilePath(form.Settings.Datastore));
    if (!finishPasswordChange(form, folderExists ? folder : QString()))
        return 1;

    int exitCode = 1;
    std::unique_ptr<Database> database = openOrCreateDatabase(form, &exitCode);
    if (!database)
        return exitCode;
    form.SetDatabase(std::move(database));
    // A new laboratory finds an example regulation to import.
    ProvideRegulationsFolder(form.Settings.Datastore);

    // A list that cannot be read ends the start: going on with it empty would
    // take a damaged personnel list for a new laboratory and offer anyone its
    // first administrator, and a damaged client list for one without clients.
    const QString shownPath = QDir::toNativeSeparators(form.database()->path());
    try {
        ORVOLists::RaiseFailures raise(*form.Lists);
        form.LoadListsAndCatalogue();
    } catch (const ListError& e) {
        fail(QStringLiteral("The list %1 could not be read from %2: %3").arg(e.table(), shownPath, e.reason()));
        return 1;
    } catch (const std::exception& e) {
        fail(QStringLiteral("The lab analyses could not be read from %1: %2")
                 .arg(shownPath, QString::fromUtf8(e.what())));
        return 1;
    }

    form.PersonnelID = kNoPerson;
    form.PersonnelType = PrivilegeLevel::NotLoggedIn;
    form.LoggedIn = false;
    if (form.Lists->Personnel.empty()) {
        switch (createAdministrator(form)) {
        case FirstAdministrator::LoggedIn:
            break;
        case FirstAdministrator::Cancelled:
            return 0;
        case FirstAdministrator::NotStored:
            return 1;
        }
    } else {
        const bool remembering = credentialKeyUsable(form);
        if (remembering && !options.AskForLogin)
            automaticLogin(form);
        if (form.PersonnelID == kNoPerson || form.PersonnelType == PrivilegeLevel::NotLoggedIn)
            loginDialog(form, remembering);
    }
    if (!form.LoggedIn)
        return 0;
    form.StartSession();
    return kKeepRunning;
}

}  // namespace orvo
