/*
 * Tests the settings file: the defaults derived from ORVO_LAB_HOME, how `ReadSettingsFile` parses
 * text into an `SSettings` record, and how `WriteSettingsFile` creates, rewrites and protects the
 * file. Each test writes into a fresh temporary folder owned by the fixture. It then either
 * compares whole records through `Fields` or compares the written bytes with a stored fixture
 * file. Failing writes are expected to throw `SettingsWriteError` and leave the existing file as
 * it was.
 */
#include "app/Settings.h"
#include "credentials/CredentialFile.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace orvo;

namespace {

// Every field as "name=value", so that a whole record compares in one line and
// a difference names its field.
QStringList Fields(const SSettings& s)
{
    // Booleans are turned into text so that every entry of the list is a string and two records
    // compare as two `QStringList`s.
    const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return {
        QStringLiteral("Database=") + s.Database,
        QStringLiteral("Datastore=") + s.Datastore,
        QStringLiteral("DatabasePassword=") + s.DatabasePassword,
        QStringLiteral("NonDetect=") + s.NonDetect,
        QStringLiteral("HighlightColor=") + QString::number(s.HighlightColor),
        QStringLiteral("RegID=") + QString::number(s.RegID),
        QStringLiteral("LimitID=") + QString::number(s.LimitID),
        QStringLiteral("ForceUnique=") + b(s.ForceUnique),
        QStringLiteral("ShowBtnText=") + b(s.ShowBtnText),
        QStringLiteral("CompanyName=") + s.CompanyName,
        QStringLiteral("LabID=") + QString::number(s.LabID),
        QStringLiteral("ContactName=") + s.ContactName,
        QStringLiteral("Phone=") + s.Phone,
        QStringLiteral("Fax=") + s.Fax,
        QStringLiteral("CountryCode=") + s.CountryCode,
        QStringLiteral("Email=") + s.Email,
        QStringLiteral("Street1=") + s.Street1,
        QStringLiteral("Street2=") + s.Street2,
        QStringLiteral("City=") + s.City,
        QStringLiteral("State=") + s.State,
        QStringLiteral("Country=") + s.Country,
        QStringLiteral("PostalCode=") + s.PostalCode,
        QStringLiteral("Host=") + s.Host,
        QStringLiteral("Port=") + QString::number(s.Port),
        QStringLiteral("Username=") + s.Username,
        QStringLiteral("Password=") + s.Password,
        QStringLiteral("UseTLS=") + b(s.UseTLS),
        QStringLiteral("LabHost=") + s.LabHost,
        QStringLiteral("LabPort=") + QString::number(s.LabPort),
        QStringLiteral("LabUsername=") + s.LabUsername,
        QStringLiteral("LabPassword=") + s.LabPassword,
        QStringLiteral("LabUseTLS=") + b(s.LabUseTLS),
        QStringLiteral("CredentialKey=") + s.CredentialKey,
        QStringLiteral("FtpRequireTLS=") + b(s.FtpRequireTLS),
        QStringLiteral("SmsHost=") + s.SmsHost,
        QStringLiteral("SmsKey=") + s.SmsKey,
        QStringLiteral("SmsSecret=") + s.SmsSecret,
        QStringLiteral("SmsFrom=") + s.SmsFrom,
    };
}

// Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits but drops
// the file-type bits, so the result compares directly with 0600.
mode_t FileMode(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// `SetUp` points ORVO_LAB_HOME at /orvo-home so that default paths are predictable, and `TearDown`
// unsets it so no later test inherits it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { qputenv("ORVO_LAB_HOME", "/orvo-home"); }
    void TearDown() override { qunsetenv("ORVO_LAB_HOME"); }

    // Each call overwrites the same Settings.ini in the test folder with the given bytes and
    // parses it back.
    SSettings readText(const QByteArray& text)
    {
        const QString path = dir.file(QStringLiteral("Settings.ini"));
        test::WriteFileBytes(path, text);
        return ReadSettingsFile(path);
    }

    test::TempFolder dir;
};

// The two folder defaults are built beneath ORVO_LAB_HOME; the default credential key must also
// parse as a key.
TEST_F(SettingsFile, DefaultsFollowTheDataRoot)
{
    const SSettings s = DefaultSettings();
    EXPECT_EQ(s.Database, QStringLiteral("/orvo-home/ZEMO/ORVO_Lab/Database"));
    EXPECT_EQ(s.Datastore, QStringLiteral("/orvo-home/ZEMO/ORVO_Lab/Datastore"));
    EXPECT_EQ(s.NonDetect, QStringLiteral("nd"));
    EXPECT_EQ(s.HighlightColor, 0xE4E4FF);  // red 255, green 228, blue 228
    EXPECT_EQ(s.CountryCode, QStringLiteral("1"));
    EXPECT_EQ(s.Port, 25);
    EXPECT_EQ(s.LabPort, 110);
    EXPECT_TRUE(s.ForceUnique && s.ShowBtnText);
    EXPECT_FALSE(s.UseTLS || s.LabUseTLS);
    EXPECT_TRUE(s.FtpRequireTLS);
    EXPECT_TRUE(s.SmsHost.isEmpty() && s.SmsKey.isEmpty() && s.SmsSecret.isEmpty() && s.SmsFrom.isEmpty());
    EXPECT_EQ(s.CredentialKey, kDefaultCredentialKey);
    EXPECT_TRUE(ParseCredentialKey(s.CredentialKey).has_value());
}

TEST_F(SettingsFile, MissingFileSectionsAndKeysGiveDefaults)
{
    QString problem;
    // A file that does not exist is not an error: it yields the full defaults and leaves `problem`
    // empty, unlike the folder case further down.
    EXPECT_EQ(Fields(ReadSettingsFile(dir.file(QStringLiteral("none.ini")), &problem)), Fields(DefaultSettings()));
    EXPECT_TRUE(problem.isEmpty());

    SSettings expected = DefaultSettings();
    // The fixture sets only NonDetect, so every other field must keep its default.
    expected.NonDetect = QStringLiteral("ND");
    EXPECT_EQ(Fields(ReadSettingsFile(test::FixturePath(QStringLiteral("app/settings-nondetect-only.ini")))),
              Fields(expected));
}

TEST_F(SettingsFile, NumbersAndFlagsReadLikeTheOldIniFunctions)
{
    // Each case sets exactly one of `number` or `flag` as a pointer to member. For a flag,
    // `expected` is read as nonzero-means-true.
    const struct {
        const char* line;
        int SSettings::*number;
        bool SSettings::*flag;
        int expected;
    } cases[] = {
        {"[Company]\nLabID=abc", &SSettings::LabID, nullptr, 0},
        {"[Company]\nLabID=0x1F", &SSettings::LabID, nullptr, 31},
        {"[Company]\nLabID=0X1f", &SSettings::LabID, nullptr, 31},
        {"[Company]\nLabID= 42 ", &SSettings::LabID, nullptr, 42},
        {"[Company]\nLabID=-7", &SSettings::LabID, nullptr, -7},
        {"[Company]\nLabID=12abc", &SSettings::LabID, nullptr, 0},
        {"[Company]\nLabID=2147483647", &SSettings::LabID, nullptr, 2147483647},
        {"[Company]\nLabID=2147483648", &SSettings::LabID, nullptr, 0},
        {"[Company]\nLabID=0x", &SSettings::LabID, nullptr, 0},
        {"[Internet]\nPort=", &SSettings::Port, nullptr, 25},
        {"[Internet]\nPort=0x24B", &SSettings::Port, nullptr, 587},
        {"[internet]\nlabport=995", &SSettings::LabPort, nullptr, 995},
        {"[Internet]\nLabPort=pop3", &SSettings::LabPort, nullptr, 110},
        {"[Results]\nHighlightColor=0xFFFFFFFF", &SSettings::HighlightColor, nullptr, -1},
        {"[Results]\nHighlightColor=255", &SSettings::HighlightColor, nullptr, 255},
        {"[Defaults]\nShowBtnText=2", nullptr, &SSettings::ShowBtnText, true},
        {"[Defaults]\nShowBtnText=yes", nullptr, &SSettings::ShowBtnText, true},
        {"[Defaults]\nShowBtnText=0", nullptr, &SSettings::ShowBtnText, false},
        {"[Results]\nForceUnique=0x0", nullptr, &SSettings::ForceUnique, false},
        {"[Results]\nForceUnique=false", nullptr, &SSettings::ForceUnique, true},
        {"[Internet]\nUseTLS=-1", nullptr, &SSettings::UseTLS, true},
        {"[Internet]\nLabUseTLS=true", nullptr, &SSettings::LabUseTLS, false},
        {"[Internet]\nFtpRequireTLS=0", nullptr, &SSettings::FtpRequireTLS, false},
        {"[Internet]\nFtpRequireTLS=no", nullptr, &SSettings::FtpRequireTLS, true},
    };
    // `readText` rewrites the one file on every case, so no earlier case's keys leak into the
    // next.
    for (const auto& c : cases) {
        const SSettings s = readText(c.line);
        // The case line is streamed with a failure, so a failing expectation names its input.
        if (c.number)
            EXPECT_EQ(s.*c.number, c.expected) << c.line;
        else
            EXPECT_EQ(s.*c.flag, c.expected != 0) << c.line;
    }
}

// The key Password appears in two sections and maps to two different fields. Rewriting one must
// leave the other intact.
TEST_F(SettingsFile, TheTwoPasswordKeysAreSeparate)
{
    const QString path = dir.file(QStringLiteral("Settings.ini"));
    test::WriteFileBytes(path, "[Directories]\nPassword=db\n[Internet]\nPassword=mail\n");
    SSettings s = ReadSettingsFile(path);
    EXPECT_EQ(s.DatabasePassword, QStringLiteral("db"));
    EXPECT_EQ(s.Password, QStringLiteral("mail"));

    s.DatabasePassword = QStringLiteral("db2");
    WriteSettingsFile(path, s);
    const IniFile ini(path);
    EXPECT_EQ(ini.value(QStringLiteral("Directories"), QStringLiteral("Password")), QStringLiteral("db2"));
    EXPECT_EQ(ini.value(QStringLiteral("Internet"), QStringLiteral("Password")), QStringLiteral("mail"));
}

// Creating the file from nothing must produce every key in the fixture's order, byte for byte,
// readable only by its owner.
TEST_F(SettingsFile, WriteFromNothingGivesEveryKeyInOrderInAPrivateFile)
{
    // The folder does not exist yet: the writer makes it.
    const QString path = dir.file(QStringLiteral("ZEMO/ORVO-Lab/Settings.ini"));
    WriteSettingsFile(path, DefaultSettings());
    EXPECT_EQ(test::ReadFileBytes(path),
              test::ReadFileBytes(test::FixturePath(QStringLiteral("app/settings-from-nothing.expected.ini"))));
    EXPECT_EQ(FileMode(path), 0600u);
    // Reading the freshly written file must give back exactly the defaults it was written from.
    EXPECT_EQ(Fields(ReadSettingsFile(path)), Fields(DefaultSettings()));
}

TEST_F(SettingsFile, RewriteChangesValuesInPlaceAndKeepsEverythingElse)
{
    const QString path = dir.file(QStringLiteral("Settings.ini"));
    // The copy is loosened to 0644 first, so the mode check after the rewrite shows the writer
    // tightening it to 0600 rather than keeping it.
    QFile::copy(test::FixturePath(QStringLiteral("app/settings-kept-lines.ini")), path);
    ::chmod(QFile::encodeName(path).constData(), 0644);

    SSettings s = ReadSettingsFile(path);
    EXPECT_EQ(s.CompanyName, QStringLiteral("Old Lab"));
    EXPECT_EQ(s.LabID, 31);
    EXPECT_EQ(s.DatabasePassword, QStringLiteral("db secret"));
    s.CompanyName = QStringLiteral("New Lab");
    WriteSettingsFile(path, s);

    // The expected fixture keeps the original file's other lines and changes only the CompanyName
    // value.
    EXPECT_EQ(test::ReadFileBytes(path),
              test::ReadFileBytes(test::FixturePath(QStringLiteral("app/settings-kept-lines.expected.ini"))));
    EXPECT_EQ(FileMode(path), 0600u);
}

// Values with leading and trailing spaces, ; = # and quotes, non-ASCII letters, text that looks
// like a section header, and an empty string must all read back unchanged.
TEST_F(SettingsFile, TextsRoundTripWhateverTheyHold)
{
    SSettings s = DefaultSettings();
    s.Database = QStringLiteral("C:\\ProgramData\\ZEMO\\ORVO_Lab\\Database");
    s.DatabasePassword = QStringLiteral(" p;a=s#s ");
    s.Password = QStringLiteral("\"quoted\"");
    s.CompanyName = QStringLiteral("Labor Müller, Zürich & Co.");
    s.Street1 = QStringLiteral("[Directories]");
    s.CountryCode = QString();
    s.HighlightColor = 0x00FF00;
    s.LabID = -3;
    s.ForceUnique = false;
    s.UseTLS = true;
    s.FtpRequireTLS = false;
    s.SmsHost = QStringLiteral("sms.example.test:8443");
    s.SmsKey = QStringLiteral("a1b2c3d4");
    s.SmsSecret = QStringLiteral("s=e;c#r&e t");
    s.SmsFrom = QStringLiteral("4915112345678");
    const QString path = dir.file(QStringLiteral("Settings.ini"));
    WriteSettingsFile(path, s);
    EXPECT_EQ(Fields(ReadSettingsFile(path)), Fields(s));
}

TEST_F(SettingsFile, FailedWriteSaysUnableToWriteAndLosesNothing)
{
    // A plain file where the settings folder should be.
    test::WriteFileBytes(dir.file(QStringLiteral("ZEMO")), "not a folder");
    // The parent of this path is a plain file, so no folder can be made there. The error message
    // must name the full target path.
    const QString underFile = dir.file(QStringLiteral("ZEMO/Settings.ini"));
    try {
        WriteSettingsFile(underFile, DefaultSettings());
        FAIL() << "wrote below a plain file";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + underFile);
    }

    // A folder in the file's place can be neither read nor replaced.
    const QString folder = dir.file(QStringLiteral("folder.ini"));
    // A folder standing at the file's path makes writing throw. Reading it gives the defaults
    // together with an "Unable to read" message, unlike a missing file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    EXPECT_THROW(WriteSettingsFile(folder, DefaultSettings()), SettingsWriteError);
    QString problem;
    EXPECT_EQ(Fields(ReadSettingsFile(folder, &problem)), Fields(DefaultSettings()));
    EXPECT_EQ(problem, QStringLiteral("Unable to read ") + folder);

    // A line break would let one setting write others: refused, file untouched.
    const QString path = dir.file(QStringLiteral("Settings.ini"));
    test::WriteFileBytes(path, "[Company]\nCompanyName=Lab\n");
    SSettings s = DefaultSettings();
    // The embedded newline would otherwise add a [Directories] section and a Database key to the
    // file.
    s.CompanyName = QStringLiteral("Lab\n[Directories]\nDatabase=/elsewhere");
    EXPECT_THROW(WriteSettingsFile(path, s), std::runtime_error);
    // The refusal happens before anything is written, so the original bytes are still there
    // exactly.
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("[Company]\nCompanyName=Lab\n"));
}

}  // namespace
