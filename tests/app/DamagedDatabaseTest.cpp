// A database damaged where a failing disk or a stray write leaves it, met at
// the start: a list or catalogue that cannot be read ends the start with one
// box that names the file and the reason, before any dialog, and the file is
// left exactly as it was. Nobody is logged in who was not stored.
#include "ShellFixture.h"

#include "app/StartUp.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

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
