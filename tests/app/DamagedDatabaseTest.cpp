// A database damaged where a failing disk or a stray write leaves it, met at
// the start: a list or catalogue that cannot be read ends the start with one
// box that names the file and the reason, before any dialog, and the file is
// left exactly as it was. Nobody is logged in who was not stored. A damaged
// page that a command meets later is named with its analysis as well.
#include "ShellFixture.h"

#include "app/LoginForm.h"
#include "app/OpenLabForm.h"
#include "app/StartUp.h"
#include "platform/InstanceLock.h"
#include "platform/ui/FileChooser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

using namespace orvo;
using orvo::test::ShellFixture;

namespace {

const QString kPassword = QStringLiteral("lab secret");

class DamagedDatabase : public ShellFixture {
protected:
    QString path() const { return DatabaseFilePath(QString()); }
    QString shownPath() const { return QDir::toNativeSeparators(path()); }

    // An encrypted laboratory with a client, a parameter group and an
    // analysis, and either one administrator or nobody yet.
    void makeLab(bool withPeople)
    {
        makeDatabase(withPeople ? TPersonnel{person(1, "ada", "pw", 0)} : TPersonnel{}, kPassword);
        auto db = Database::open(path(), kPassword);
        db->exec(QStringLiteral("INSERT INTO \"LKP_Clients\" (\"CompanyID\", \"CompanyName\") VALUES (1, 'Acme');"));
        db->exec(QStringLiteral("INSERT INTO \"LKP_ParameterGroups\" (\"GroupID\", \"Group\") VALUES (1, 'Metals');"));
        db->exec(QStringLiteral(
            "INSERT INTO \"LX_Lab\" (\"LabSampleID\", \"LabReferenceID\", \"ClientID\") VALUES ('7_1', 'REF-1', 1);"));
        SSettings settings = DefaultSettings();
        settings.DatabasePassword = kPassword;
        WriteSettingsFile(SettingsFilePath(), settings);
    }

    // Overwrites 200 bytes inside the table's root page. Each page of an
    // encrypted file carries its own check, so that page alone no longer reads.
    void damageRootPage(const char* table)
    {
        qint64 page = 0;
        qint64 pageSize = 0;
        {
            auto db = Database::open(path(), kPassword);
            Statement root = db->prepare(
                QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"));
            root.bind(1, QLatin1String(table));
            ASSERT_TRUE(root.step()) << table;
            page = root.integer64(0);
            Statement size = db->prepare(QStringLiteral("PRAGMA cipher_page_size"));
            ASSERT_TRUE(size.step());
            pageSize = size.integer64(0);
        }
        ASSERT_GT(page, 1);
        ASSERT_GT(pageSize, 400);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((page - 1) * pageSize + 100));
        ASSERT_EQ(file.write(QByteArray(200, '\x5a')), 200);
    }

    // The start's lock file aside, which only says who holds the folder.
    QStringList filesBesideTheDatabase() const
    {
        QStringList names = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(InstanceLock::FileName());
        return names;
    }
};

struct DamagedPage {
    const char* name;
    const char* table;
    bool withPeople;
    const char* refusal;  // %1 the database file
};

void PrintTo(const DamagedPage& page, std::ostream* out)
{
    *out << page.name;
}

const DamagedPage kDamagedPages[] = {
    {"NobodyYet", "LKP_Personnel", false, "The list LKP_Personnel could not be read from %1: "},
    {"Personnel", "LKP_Personnel", true, "The list LKP_Personnel could not be read from %1: "},
    {"Clients", "LKP_Clients", true, "The list LKP_Clients could not be read from %1: "},
    {"ParameterGroups", "LKP_ParameterGroups", true, "The list LKP_ParameterGroups could not be read from %1: "},
    {"ResultDescriptors", "LKP_LabResultDescriptors", true,
     "The list LKP_LabResultDescriptors could not be read from %1: "},
    {"Catalogue", "LX_Lab", true, "The lab analyses could not be read from %1: "},
};

class DamagedPageAtStart : public DamagedDatabase, public ::testing::WithParamInterface<DamagedPage> {};

TEST_P(DamagedPageAtStart, EndsTheStartWithOneBoxAndLeavesTheFileAsItWas)
{
    const DamagedPage& damage = GetParam();
    makeLab(damage.withPeople);
    damageRootPage(damage.table);
    const QByteArray before = test::ReadFileBytes(path());
    const QStringList filesBefore = filesBesideTheDatabase();
    {
        TMainForm form;
        EXPECT_EQ(RunStartUp(form), 1);
        EXPECT_FALSE(form.LoggedIn);
        EXPECT_EQ(form.PersonnelType, PrivilegeLevel::NotLoggedIn);
        EXPECT_FALSE(form.isVisible());
        // Neither "No one has been set up yet" nor a login: no dialog at all.
        EXPECT_TRUE(dialogsRun.empty()) << dialogsRun.front().toStdString();
    }
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QString::fromUtf8(damage.refusal).arg(shownPath()) + QStringLiteral("database disk image is malformed"))
        << prompts.requests()[0].text.toStdString();
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(test::ReadFileBytes(path()) == before);
    EXPECT_EQ(filesBesideTheDatabase(), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Pages, DamagedPageAtStart, ::testing::ValuesIn(kDamagedPages),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged page of an analysis's details is met only when a command reads
// them: the box names the analysis and the database as the start's does,
// and the command goes no further.
struct DamagedDetails {
    const char* name;
    const char* action;
    const char* table;
};

void PrintTo(const DamagedDetails& damage, std::ostream* out)
{
    *out << damage.name;
}

const DamagedDetails kDamagedDetails[] = {
    {"OpenResults", "FileOpen1", "LX_LabResults"},
    {"CopyTracking", "FileCopy", "LX_LabTracking"},
    {"DeleteAccessRights", "FileDeleteLabResult", "LX_LabAccessRights"},
    {"ExportAccessPersonnel", "FileExport", "LX_LabAccessPersonnel"},
};

class DamagedPageOfAnAnalysis : public DamagedDatabase, public ::testing::WithParamInterface<DamagedDetails> {};

TEST_P(DamagedPageOfAnAnalysis, IsNamedWithTheAnalysisAndTheDatabase)
{
    const DamagedDetails& damage = GetParam();
    makeLab(true);
    {
        auto db = Database::open(path(), kPassword);
        db->exec(
            QStringLiteral("INSERT INTO \"LX_LabResults\" (\"LabSampleID\", \"ResultID\", \"Parameter\") "
                           "VALUES ('7_1', 1, 'Lead');"
                           "INSERT INTO \"LX_LabTracking\" (\"LabSampleID\") VALUES ('7_1');"
                           "INSERT INTO \"LX_LabAccessRights\" (\"LabSampleID\", \"Restricted\") "
                           "VALUES ('7_1', 0);"
                           "INSERT INTO \"LX_LabAccessPersonnel\" (\"LabSampleID\", \"ID\") VALUES ('7_1', 1);"));
    }
    damageRootPage(damage.table);
    const QByteArray before = test::ReadFileBytes(path());

    expectDialog([](QDialog& dialog) {
        auto& login = dynamic_cast<TLoginForm&>(dialog);
        login.UsernameComboBox->setEditText(QStringLiteral("ada"));
        login.PasswordEdit->setText(QStringLiteral("pw"));
        login.OkBtnClick();
        return login.result();
    });
    TMainForm form;
    ASSERT_EQ(RunStartUp(form), kKeepRunning);
    ASSERT_TRUE(prompts.requests().empty());
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
        picker.FormActivate();
        picker.ResultGrid->setCurrentIndex(picker.ResultGrid->model()->index(0, 1));
        return int(QDialog::Accepted);
    });
    int chosen = 0;
    ScopedFileChooser chooser([&chosen](FileChoice, const QString&, const QString&, const QString&) {
        ++chosen;
        return QString();
    });
    form.action(QLatin1String(damage.action))->trigger();

    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("The lab analysis REF-1 (7_1) could not be read from %1: database disk image is malformed")
                  .arg(shownPath()));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TLoginForm", "orvo::TORVOOpenLabForm"}));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(form.LabResults->Count(), 1);
    EXPECT_TRUE(test::ReadFileBytes(path()) == before);
}

INSTANTIATE_TEST_SUITE_P(Commands, DamagedPageOfAnAnalysis, ::testing::ValuesIn(kDamagedDetails),
                         [](const auto& info) { return std::string(info.param.name); });

// A first administrator that the database refuses to store is not logged in:
// the start ends with one box, and the next start asks for one again.
TEST_F(DamagedDatabase, AFirstAdministratorThatIsNotStoredIsNotLoggedIn)
{
    makeLab(false);
    Database::open(path(), kPassword)
        ->exec(QStringLiteral("CREATE TRIGGER \"refuse\" BEFORE INSERT ON \"LKP_Personnel\" "
                              "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    expectAdministrator();
    {
        TMainForm form;
        EXPECT_EQ(RunStartUp(form), 1);
        EXPECT_FALSE(form.LoggedIn);
        EXPECT_EQ(form.PersonnelID, kNoPerson);
        EXPECT_EQ(form.PersonnelType, PrivilegeLevel::NotLoggedIn);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.Lists->Personnel.empty());
    }
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("The first administrator could not be stored in %1: disk I/O error").arg(shownPath()))
        << prompts.requests()[0].text.toStdString();
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
    {
        auto db = Database::open(path(), kPassword);
        Statement people = db->prepare(QStringLiteral("SELECT count(*) FROM \"LKP_Personnel\""));
        people.step();
        EXPECT_EQ(people.integer(0), 0);
    }

    // The next start asks for the first administrator again.
    prompts.clear();
    dialogsRun.clear();
    TMainForm again;
    EXPECT_EQ(RunStartUp(again), 0);  // the dialog is cancelled
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TCreateAdministratorForm"}));
    EXPECT_TRUE(prompts.requests().empty());
}

}  // namespace
