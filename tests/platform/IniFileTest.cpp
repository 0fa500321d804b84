/*
 * Tests IniFile parsing, look-up, editing, round-tripping and saving, then the Folders helpers
 * that write private files and lay out the data folders. Text comes from fromText or from the path
 * constructor. Look-ups ignore case and take the first copy of a section or key. setValue rewrites
 * a line in place or inserts after the last key of the first matching section, and toText, save or
 * saveAs write the lines back. Saves are expected to leave the file at mode 0600 with no temporary
 * beside it, and folders made by EnsureFolder or ProvideRegulationsFolder at 0700 whatever the
 * umask.
 */
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "support/CpuTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <sys/stat.h>

using namespace orvo;

namespace {

// Exercises the parser's rules: a comment line, a padded key and value, a quoted value whose inner
// spaces survive, a repeated key and a later repeated section that lose to their first copies, an
// empty section, a '#' line that is not a key, and a value holding '=' and ';' that is kept whole
// after the first '='.
const QString kSample = QStringLiteral(
    "; written by hand\n"
    "[Paths]\n"
    "  Root = /data/lab  \n"
    "Quoted=\"  padded  \"\n"
    "root=second copy is ignored\n"
    "\n"
    "[Empty]\n"
    "\n"
    "[paths]\n"
    "Extra=from a later copy of the section\n"
    "[Mail]\n"
    "# not a key=at all\n"
    "Host=smtp.example.org\n"
    "Note=a=b; c\n");

mode_t FileMode(const QString& path)
{
    // Value-initialised, so a failed stat leaves the mode 0; the mask keeps the setuid, setgid and
    // sticky bits as well as the permissions.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST(IniFile, LooksUpSectionsAndKeysIgnoringCase)
{
    const IniFile ini = IniFile::fromText(kSample);
    // Keys and values are trimmed, so "  Root = /data/lab  " reads as "/data/lab". Quotes are
    // stripped but keep the spaces they hold.
    EXPECT_EQ(ini.value(QStringLiteral("PATHS"), QStringLiteral("root")), QStringLiteral("/data/lab"));
    EXPECT_EQ(ini.value(QStringLiteral("paths"), QStringLiteral("Quoted")), QStringLiteral("  padded  "));
    // The first copy of a section or key counts.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Paths"), QStringLiteral("Extra")));
    EXPECT_EQ(ini.value(QStringLiteral("mail"), QStringLiteral("NOTE")), QStringLiteral("a=b; c"));
    // value converts to false for a '#' line, for a key that lives only in another section, and
    // for a missing section; readString instead falls back to its default.
    EXPECT_FALSE(ini.value(QStringLiteral("Mail"), QStringLiteral("# not a key")));
    EXPECT_FALSE(ini.value(QStringLiteral("Mail"), QStringLiteral("Root")));
    EXPECT_FALSE(ini.value(QStringLiteral("Nowhere"), QStringLiteral("Host")));
    EXPECT_EQ(ini.readString(QStringLiteral("Nowhere"), QStringLiteral("Host"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("EMPTY")));

    // Sections keep the spelling and order of their first copy. The later [paths] adds nothing,
    // and the repeated root is not listed a second time.
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Paths"), QStringLiteral("Empty"), QStringLiteral("Mail")}));
    EXPECT_EQ(ini.keys(QStringLiteral("paths")), QStringList({QStringLiteral("Root"), QStringLiteral("Quoted")}));
    EXPECT_TRUE(ini.keys(QStringLiteral("Empty")).isEmpty());
}

// Look-ups go through the index: ten times the sections, or ten times the
// keys in each, take about ten times the processor time for ten times the
// look-ups, where a walk through the file or the section per look-up takes
// a hundred times.
TEST(IniFile, LookUpsStayRightAfterEditsAndScaleLinearly)
{
    // Builds sections S0, S1 and so on, each with keys "Key 0", "Key 1" and so on valued
    // v<section>.<key>, so S3's Key 5 holds v3.5.
    const auto document = [](int sections, int keys) {
        QString text;
        for (int s = 0; s < sections; ++s) {
            text += QStringLiteral("[S%1]\n").arg(s);
            for (int k = 0; k < keys; ++k)
                text += QStringLiteral("Key %1=v%2.%1\n").arg(k).arg(s);
        }
        return IniFile::fromText(text);
    };
    // Returns a timed body that reads every key with the section and key in another case, so each
    // look-up needs case-insensitive matching. ASSERT_EQ ends the body at the first wrong value.
    const auto lookUps = [](const IniFile& ini, int sections, int keys) {
        return [&ini, sections, keys] {
            for (int s = 0; s < sections; ++s)
                for (int k = 0; k < keys; ++k)
                    ASSERT_EQ(ini.readString(QStringLiteral("s%1").arg(s), QStringLiteral("KEY %1").arg(k)),
                              QStringLiteral("v%1.%2").arg(s).arg(k));
        };
    };
    IniFile ini = document(100, 100);
    // The 100-by-100 file has ten times the look-ups of either smaller one. A bound of 30 leaves
    // room for timing noise, while a walk per look-up would come near 100.
    for (const auto& [sections, keys] : {std::pair(10, 100), std::pair(100, 10)}) {
        const IniFile small = document(sections, keys);
        const double ratio = test::CpuTimeRatio(lookUps(small, sections, keys), lookUps(ini, 100, 100));
        EXPECT_LT(ratio, 30) << sections << " sections of " << keys << " keys: ten times the look-ups took " << ratio
                             << " times the processor time";
    }

    // These edits check that look-ups stay right after setValue, removeKey and removeSection: a
    // neighbouring key and a later section still read their values.
    ini.setValue(QStringLiteral("S3"), QStringLiteral("Key 5"), QStringLiteral("changed"));
    ini.setValue(QStringLiteral("New"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("S3"), QStringLiteral("Key 5")), QStringLiteral("changed"));
    EXPECT_EQ(ini.readString(QStringLiteral("new"), QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_TRUE(ini.removeKey(QStringLiteral("S3"), QStringLiteral("Key 5")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("S3"), QStringLiteral("Key 5")));
    EXPECT_EQ(ini.readString(QStringLiteral("S3"), QStringLiteral("Key 6")), QStringLiteral("v3.6"));
    EXPECT_TRUE(ini.removeSection(QStringLiteral("S4")));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("S4")));
    EXPECT_EQ(ini.readString(QStringLiteral("S5"), QStringLiteral("Key 0")), QStringLiteral("v5.0"));
}

TEST(IniFile, EditsTouchOnlyTheirOwnLines)
{
    // The expected text shows where each edit lands. A changed key is rewritten in place without
    // its padding, new keys go after the last key of the first copy of the section and before
    // trailing blank lines, and a new section is appended after a blank line.
    IniFile ini = IniFile::fromText(kSample);
    ini.setValue(QStringLiteral("paths"), QStringLiteral("ROOT"), QStringLiteral("/srv"));  // in place, spelling kept
    ini.setValue(QStringLiteral("Paths"), QStringLiteral("Added"), QStringLiteral("1"));    // before the blank line
    ini.setValue(QStringLiteral("Empty"), QStringLiteral("First"), QStringLiteral("x"));
    ini.setValue(QStringLiteral("Mail"), QStringLiteral("Port"), QStringLiteral("25"));  // end of the last section
    ini.setValue(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"));
    EXPECT_EQ(ini.toText(), QStringLiteral("; written by hand\n"
                                           "[Paths]\n"
                                           "Root=/srv\n"
                                           "Quoted=\"  padded  \"\n"
                                           "root=second copy is ignored\n"
                                           "Added=1\n"
                                           "\n"
                                           "[Empty]\n"
                                           "First=x\n"
                                           "\n"
                                           "[paths]\n"
                                           "Extra=from a later copy of the section\n"
                                           "[Mail]\n"
                                           "# not a key=at all\n"
                                           "Host=smtp.example.org\n"
                                           "Note=a=b; c\n"
                                           "Port=25\n"
                                           "\n"
                                           "[New]\n"
                                           "Key=v\n"));
}

// Edits one after another in every part of a document: each lands in the
// first section of its name, after that section's last key, and a key found
// once is found again however many lines were added before it.
TEST(IniFile, EditsInTurnKeepEveryPlace)
{
    // Has a key before any section, two blank lines after [A], a comment in [B], a later copy [a]
    // and an empty last section [C].
    IniFile ini = IniFile::fromText(
        QStringLiteral("Loose=before any section\n"
                       "[A]\n"
                       "k1=1\n"
                       "\n"
                       "\n"
                       "[B]\n"
                       "; note\n"
                       "k1=b\n"
                       "[a]\n"
                       "k9=later copy\n"
                       "[C]\n"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } edits[] = {
        {"A", "k2", "2"},   {"B", "K1", "b2"}, {"a", "k3", "3"},    {"C", "x", "c"},
        {"A", "K2", "two"}, {"D", "d1", "d"},  {"b", "k2", "b3"},   {"A", "k9", "9"},
        {"d", "D1", "dd"},  {"C", "x", "cc"},  {"Loose", "k", "v"},
    };
    // K2 rewrites the k2 added just before, D1 the d1 of the new section D, and [C]'s x is set
    // twice. "Loose" becomes a new section even though a key of that name sits before any section.
    for (const auto& e : edits)
        ini.setValue(QLatin1String(e.section), QLatin1String(e.key), QLatin1String(e.value));
    EXPECT_EQ(ini.toText(), QStringLiteral("Loose=before any section\n"
                                           "[A]\n"
                                           "k1=1\n"
                                           "k2=two\n"
                                           "k3=3\n"
                                           "k9=9\n"
                                           "\n"
                                           "\n"
                                           "[B]\n"
                                           "; note\n"
                                           "k1=b2\n"
                                           "k2=b3\n"
                                           "[a]\n"
                                           "k9=later copy\n"
                                           "[C]\n"
                                           "x=cc\n"
                                           "\n"
                                           "[D]\n"
                                           "d1=dd\n"
                                           "\n"
                                           "[Loose]\n"
                                           "k=v\n"));
    // k9 is read from the first [A]; the later [a] keeps "later copy".
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("K9")), QStringLiteral("9"));
    EXPECT_EQ(ini.keys(QStringLiteral("b")), (QStringList{QStringLiteral("k1"), QStringLiteral("k2")}));

    // After a removal the places are still right.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("A"), QStringLiteral("K2")));
    ini.setValue(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("three"));
    // Removing b drops all of [B], its comment line included.
    EXPECT_TRUE(ini.removeSection(QStringLiteral("b")));
    ini.setValue(QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("why"));
    // Setting a key of the removed section appends a fresh [B] at the end, after a blank line.
    ini.setValue(QStringLiteral("B"), QStringLiteral("k1"), QStringLiteral("back"));
    EXPECT_EQ(ini.toText(), QStringLiteral("Loose=before any section\n"
                                           "[A]\n"
                                           "k1=1\n"
                                           "k3=three\n"
                                           "k9=9\n"
                                           "\n"
                                           "\n"
                                           "[a]\n"
                                           "k9=later copy\n"
                                           "[C]\n"
                                           "x=cc\n"
                                           "y=why\n"
                                           "\n"
                                           "[D]\n"
                                           "d1=dd\n"
                                           "\n"
                                           "[Loose]\n"
                                           "k=v\n"
                                           "\n"
                                           "[B]\n"
                                           "k1=back\n"));
}

TEST(IniFile, OddValuesReadBackAsWritten)
{
    // Each value must come back unchanged through setValue, toText and fromText, the null QString
    // included. The set includes leading and trailing spaces, quotes of both kinds, a lone quote,
    // comment and separator characters, brackets, backslashes and non-ASCII letters.
    const QStringList values = {
        QString(),
        QStringLiteral(" lead"),
        QStringLiteral("trail "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\""),
        QStringLiteral("a \"b\" c"),
        QStringLiteral("x=y;#z"),
        QStringLiteral("[not a section]"),
        QStringLiteral("C:\\ProgramData\\ZEMO"),
        QStringLiteral("Zürich ☃"),
    };
    IniFile ini;
    for (int i = 0; i < values.size(); ++i)
        ini.setValue(QStringLiteral("S"), QStringLiteral("K%1").arg(i), values[i]);
    // Reparsing the written text tests the writer's quoting and the reader's unquoting together.
    const IniFile again = IniFile::fromText(ini.toText());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.value(QStringLiteral("S"), QStringLiteral("K%1").arg(i)), values[i]) << i;
}

TEST(IniFile, RefusesWhatWouldBreakTheFile)
{
    IniFile ini = IniFile::fromText(QStringLiteral("[A]\nk=v\n"));
    // Each case would add a line, put '=' in a key, leave a key empty, start a key with ';', or
    // put ']' or a line break in a section name.
    const struct {
        QString section, key, value;
    } cases[] = {
        {QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("one\n[Directories]\nDatabase=/tmp")},
        {QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("cr\ronly")},
        {QStringLiteral("A"), QStringLiteral("k=x"), QStringLiteral("v")},
        {QStringLiteral("A"), QStringLiteral(""), QStringLiteral("v")},
        {QStringLiteral("A"), QStringLiteral(";k"), QStringLiteral("v")},
        {QStringLiteral("A]x"), QStringLiteral("k"), QStringLiteral("v")},
        {QStringLiteral("A\nB"), QStringLiteral("k"), QStringLiteral("v")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ini.setValue(c.section, c.key, c.value), IniError)
            << c.section.toStdString() << "/" << c.key.toStdString();
    // None of the refused edits changed the document, even in part.
    EXPECT_EQ(ini.toText(), QStringLiteral("[A]\nk=v\n"));
}

TEST(IniFile, RemovesKeysAndSections)
{
    IniFile ini = IniFile::fromText(
        QStringLiteral("[Name]\nScript=one\n[HeaderInfo]\nA=1\nB=2\na=dup\n[ResultInfo]\nC=3\n[headerinfo]\nD=4\n"));
    // Removes every copy of the key in the first HeaderInfo section, A=1 and a=dup alike, so a
    // second call finds nothing.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("HEADERINFO"), QStringLiteral("a")));
    EXPECT_FALSE(ini.removeKey(QStringLiteral("HeaderInfo"), QStringLiteral("a")));
    EXPECT_EQ(ini.keys(QStringLiteral("HeaderInfo")), QStringList{QStringLiteral("B")});
    // Removes every copy of the section, the later [headerinfo] with D=4 included.
    EXPECT_TRUE(ini.removeSection(QStringLiteral("headerInfo")));
    EXPECT_FALSE(ini.removeSection(QStringLiteral("HeaderInfo")));
    EXPECT_EQ(ini.toText(), QStringLiteral("[Name]\nScript=one\n[ResultInfo]\nC=3\n"));
}

TEST(IniFile, KeepsLineEndsByteOrderMarkAndOldCodePage)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("win.ini"));
    // Windows line ends, a BOM, and a Windows-1252 byte (0xE9, é) that is not UTF-8.
    test::WriteFileBytes(path, QByteArray("\xEF\xBB\xBF[S]\r\nCity=Montr\xE9"
                                          "al\r\n"));
    IniFile ini(path);
    // The byte that is not UTF-8 still reads as é.
    EXPECT_EQ(ini.value(QStringLiteral("s"), QStringLiteral("city")), QStringLiteral("Montréal"));
    ini.setValue(QStringLiteral("S"), QStringLiteral("Zip"), QStringLiteral("H2X"));
    // The save keeps the BOM and CRLF ends, gives the added line CRLF too, and writes the old byte
    // back as UTF-8.
    ini.save();
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("\xEF\xBB\xBF[S]\r\nCity=Montr\xC3\xA9"
                                                    "al\r\nZip=H2X\r\n"));
}

TEST(IniFile, MissingFileIsEmptyAndUnreadableOneIsAnError)
{
    test::TempFolder dir;
    // A file that does not exist reads as an empty document without error.
    const IniFile missing(dir.file(QStringLiteral("none.ini")));
    EXPECT_TRUE(missing.sections().isEmpty());

    // A folder standing at the file's path cannot be read, so the constructor throws with the path
    // in the message.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    try {
        IniFile ini(dir.file(QStringLiteral("folder.ini")));
        FAIL() << "a folder read as an INI file";
    } catch (const IniError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to read ") + dir.file(QStringLiteral("folder.ini")));
    }
}

TEST(IniFile, SavesAtomicallyForTheOwnerOnly)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("a.ini"));
    test::WriteFileBytes(path, "[A]\nk=old\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);

    // The file was 0644 before this save.
    IniFile ini(path);
    ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
    ini.save();
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("[A]\nk=new\n"));
    EXPECT_EQ(FileMode(path), 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.ini")});
}

TEST(IniFile, FailedSaveSaysSoAndLeavesTheOldFile)
{
    test::TempFolder dir;
    // A folder standing where the file should go cannot be replaced.
    const QString blocked = dir.file(QStringLiteral("blocked.ini"));
    QDir(dir.path()).mkdir(QStringLiteral("blocked.ini"));
    const IniFile ini = IniFile::fromText(QStringLiteral("[A]\nk=v\n"));
    try {
        ini.saveAs(blocked);
        FAIL() << "saving over a folder succeeded";
    } catch (const IniError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + blocked);
    }
    // The folder in the way is left as it was.
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // A missing folder is not created by the INI class itself.
    EXPECT_THROW(ini.saveAs(dir.file(QStringLiteral("no/such/a.ini"))), IniError);
    // Neither failed save left a temporary file behind or made a folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("blocked.ini")});
}

TEST(Folders, WritePrivateFileCanRefuseToReplace)
{
    test::TempFolder dir;
    const QString path = dir.file(QStringLiteral("f"));
    // With Keep, only the first write succeeds; the second fails, fills the error text and leaves
    // "one" in place.
    ASSERT_TRUE(WritePrivateFile(path, "one", ExistingFile::Keep));
    QString error;
    EXPECT_FALSE(WritePrivateFile(path, "two", ExistingFile::Keep, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("one"));
    // Replace overwrites, and the result is 0600 with nothing left beside it.
    ASSERT_TRUE(WritePrivateFile(path, "three", ExistingFile::Replace));
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("three"));
    EXPECT_EQ(FileMode(path), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f")});
}

// The shipped example regulation becomes the laboratory's own file, however
// open the shipped copy and the umask are.
TEST(Folders, TheExampleRegulationIsCopiedForItsOwnerAlone)
{
    test::TempFolder dir;
    const QString shipped = dir.file(QStringLiteral("shipped"));
    ASSERT_TRUE(QDir().mkpath(shipped + QStringLiteral("/Regulations")));
    const QString example = shipped + QStringLiteral("/Regulations/Example.xml");
    test::WriteFileBytes(example, "<tables/>");
    ::chmod(QFile::encodeName(example).constData(), 0666);
    SetShippedDataFolder(shipped);
    // With umask 0 nothing masks the modes asked for, so the 0600 and 0700 checks see the code's
    // own modes. The umask and shipped folder are put back before any assertion can end the test.
    const mode_t umaskBefore = ::umask(0);
    const QString datastore = dir.file(QStringLiteral("data/store"));
    const bool provided = ProvideRegulationsFolder(datastore);
    ::umask(umaskBefore);
    SetShippedDataFolder(QString());

    ASSERT_TRUE(provided);
    const QString copy = RegulationsFolder(datastore) + QStringLiteral("/Example.xml");
    EXPECT_EQ(test::ReadFileBytes(copy), QByteArray("<tables/>"));
    EXPECT_EQ(FileMode(copy), 0600u);
    // Each folder made on the way, including the parent of data/store, is 0700.
    for (const QString& folder : {dir.file(QStringLiteral("data")), datastore, RegulationsFolder(datastore)})
        EXPECT_EQ(FileMode(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(QDir(RegulationsFolder(datastore)).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Example.xml")});
}

TEST(Folders, EverythingHangsOffTheDataRootAndTheDataFolder)
{
    test::TempFolder dir;
    // The environment variable set here decides DataRoot.
    qputenv("ORVO_LAB_HOME", dir.path().toUtf8());
    EXPECT_EQ(DataRoot(), dir.path());
    // Settings, database and credential paths hang off the root. Scripts, Temp, COAs and
    // Regulations hang off the given data folder, with a trailing slash dropped.
    EXPECT_EQ(SettingsFilePath(), dir.path() + QStringLiteral("/ZEMO/ORVO-Lab/Settings.ini"));
    EXPECT_EQ(DefaultDatabaseFolder(), dir.path() + QStringLiteral("/ZEMO/ORVO_Lab/Database"));
    // An empty folder argument selects the default folder under the root.
    EXPECT_EQ(DatabaseFilePath(QString()), dir.path() + QStringLiteral("/ZEMO/ORVO_Lab/Database/ORVO_Lab.db"));
    EXPECT_EQ(CredentialFilePath(QString()), dir.path() + QStringLiteral("/ZEMO/ORVO_Lab/Datastore/AutoLogin.dat"));
    EXPECT_EQ(ScriptsFolder(QStringLiteral("/lab/data")), QStringLiteral("/lab/data/Scripts"));
    EXPECT_EQ(TempFolder(QStringLiteral("/lab/data")), QStringLiteral("/lab/data/Temp"));
    EXPECT_EQ(COAsFolder(QStringLiteral("/lab/data/")), QStringLiteral("/lab/data/COAs"));
    EXPECT_EQ(RegulationsFolder(QStringLiteral("/lab/data")), QStringLiteral("/lab/data/Regulations"));

    const QString deep = dir.file(QStringLiteral("a/b/c"));
    EXPECT_TRUE(EnsureFolder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A second call on a folder that already exists succeeds too.
    EXPECT_TRUE(EnsureFolder(deep));
    // Every folder made is its owner's alone, whatever the umask says.
    for (const char* made : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(QFileInfo(dir.file(QLatin1String(made))).permissions(), QFile::ReadOwner | QFile::WriteOwner
                                                                              | QFile::ExeOwner | QFile::ReadUser
                                                                              | QFile::WriteUser | QFile::ExeUser)
            << made;
    test::WriteFileBytes(dir.file(QStringLiteral("plain")), "x");
    QString error;
    // A plain file in the way makes EnsureFolder fail and fill the error text.
    EXPECT_FALSE(EnsureFolder(dir.file(QStringLiteral("plain")), &error));
    EXPECT_FALSE(error.isEmpty());

    // Without the variable, the root falls back to another non-empty folder.
    qunsetenv("ORVO_LAB_HOME");
    EXPECT_FALSE(DataRoot().isEmpty());
    EXPECT_NE(DataRoot(), dir.path());
}

}  // namespace
