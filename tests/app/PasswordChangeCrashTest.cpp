// The database-password change killed at every step: the next start always
// opens the database, with every row, under the password the settings name,
// and nothing is left beside it. While a password is being removed no
// unencrypted copy of the database exists.
#include "ShellFixture.h"

#include "app/DatabasePassword.h"
#include "app/LoginForm.h"
#include "app/StartUp.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <string>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

using namespace orvo;
using orvo::test::ShellFixture;

namespace {

struct KillCase {
    const char* name;
    std::optional<PasswordChangeStep> step;  // the process ends right after it
    bool afterExport = false;                // ... or once the export is written, before it is checked
    bool cutShort = false;                   // ... with the new file cut to half its size
};

const KillCase kKills[] = {
    {"Recorded", PasswordChangeStep::Recorded},
    {"Moved", PasswordChangeStep::Moved},
    {"CopyStarted", PasswordChangeStep::CopyStarted},
    {"ExportUnchecked", std::nullopt, true},
    {"ExportCutShort", std::nullopt, true, true},
    {"CopyWritten", PasswordChangeStep::CopyWritten},
    {"PreviousRemoved", PasswordChangeStep::PreviousRemoved},
    {"Finished", PasswordChangeStep::Finished},
};

struct Direction {
    const char* name;
    const char* oldPassword;
    const char* newPassword;
};

bool IsUnencryptedDatabase(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

class PasswordChangeCrash : public ShellFixture {
protected:
    QString path() const { return DatabaseFilePath(QString()); }
    QString folder() const { return QFileInfo(path()).absolutePath(); }

    void makeLab(const QString& password)
    {
        // The hash of "pw", made once: hashing is slow on purpose, and each
        // kill point runs in a process of its own.
        SPersonnel ada;
        ada.PersonnelID = 1;
        ada.FirstName = QStringLiteral("First1");
        ada.LastName = QStringLiteral("Last1");
        ada.Username = QStringLiteral("ada");
        ada.Password = QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$Y8PQ73o22j2kxq9ZbignVQ$PY87uHKmBtc5El0OYopbbuzO5k7ZrExpGACMtzELSik");
        makeDatabase({ada}, password);
        auto db = Database::open(path(), password);
        for (int i = 1; i <= 30; ++i) {
            db->prepare(QStringLiteral("INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"LabReferenceID\") VALUES (?, ?)"))
                .bindAll(QStringLiteral("7_%1").arg(i), QStringLiteral("REF-%1").arg(i))
                .run();
        }
        SSettings settings = DefaultSettings();
        settings.DatabasePassword = password;
        WriteSettingsFile(SettingsFilePath(), settings);
    }

    // Runs the change in a child process that ends at the kill point; the
    // exit code says whether it got there.
    int changeAndDie(const QString& oldPassword, const QString& newPassword, const KillCase& kill)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                auto db = Database::open(path(), oldPassword);
                DatabasePasswordOptions options;
                options.atStep = [&](PasswordChangeStep step) {
                    if (kill.step == step)
                        ::_exit(0);
                };
                options.afterExport = [&](const QString& file) {
                    if (!kill.afterExport)
                        return;
                    if (kill.cutShort) {
                        QFile copy(file);
                        if (copy.open(QIODevice::ReadWrite))
                            copy.resize(copy.size() / 2);
                    }
                    ::_exit(0);
                };
                ChangeDatabasePassword(*db, oldPassword, newPassword, options);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(1);  // the kill point was never reached
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QStringList filesBesideTheDatabase() const
    {
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("ORVO_Lab.db"));
        names.removeAll(InstanceLock::FileName());
        return names;
    }
};

// One test per direction and kill point, so that a failure names its point
// and the cases run side by side.
class KilledPasswordChange : public PasswordChangeCrash,
                             public ::testing::WithParamInterface<std::tuple<Direction, KillCase>> {};

TEST_P(KilledPasswordChange, TheNextStartOpensTheDatabaseWhereverTheChangeWasKilled)
{
    const auto& [direction, kill] = GetParam();
    const QString oldPassword = QString::fromUtf8(direction.oldPassword);
    const QString newPassword = QString::fromUtf8(direction.newPassword);
    makeLab(oldPassword);
    ASSERT_EQ(changeAndDie(oldPassword, newPassword, kill), 0);

    // Removing a password never puts an unencrypted copy on disk: only
    // the database file itself is written without a key.
    if (!oldPassword.isEmpty()) {
        for (const QString& name : filesBesideTheDatabase()) {
            if (name != QStringLiteral("ORVO_Lab.db-journal")) {
                EXPECT_FALSE(IsUnencryptedDatabase(QDir(folder()).filePath(name))) << name.toStdString();
            }
        }
    }

    // The next start: it opens the database and goes on to the login.
    TMainForm form;
    EXPECT_EQ(RunStartUp(form), 0);
    EXPECT_TRUE(prompts.requests().empty())
        << (prompts.requests().empty() ? std::string() : prompts.requests()[0].text.toStdString());
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm"}));
    ASSERT_NE(form.database(), nullptr);
    Statement count = form.database()->prepare(QStringLiteral("SELECT count(*) FROM \"LX_Lab\""));
    count.step();
    EXPECT_EQ(count.integer(0), 30);
    EXPECT_EQ(form.Lists->Personnel.size(), 1u);

    // Once recorded, the change is carried through; nothing is left over.
    EXPECT_EQ(form.Settings.DatabasePassword, newPassword);
    EXPECT_FALSE(ReadPendingPasswordChange(SettingsFilePath()).has_value());
    EXPECT_TRUE(filesBesideTheDatabase().isEmpty()) << filesBesideTheDatabase().join(' ').toStdString();
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

INSTANTIATE_TEST_SUITE_P(Passwords, KilledPasswordChange,
                         ::testing::Combine(::testing::Values(Direction{"EmptyToSet", "", "n3w p'ass\""},
                                                              Direction{"SetToOther", "old secret", "new; secret"},
                                                              Direction{"SetToEmpty", "old secret", ""}),
                                            ::testing::ValuesIn(kKills)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
