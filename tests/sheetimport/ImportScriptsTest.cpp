/*
 * Checks how import scripts are stored. WriteScript writes a mapping to an .ini file in the
 * datastore's Scripts folder, with a name section and header and result sections that hold counts
 * and numbered keys; ReadScript reads it back, and ListScripts lists the names. The tests cover
 * round trips, names cleaned of separators or shortened, counts taken from hand-written files, a
 * hand-edited layout kept on rewrite, and reads and writes that grow linearly with the rows. The
 * ScriptPicker tests then drive the picker dialog in save and open modes against two stored
 * scripts.
 */
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/ImportScripts.h"
#include "support/CpuTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace orvo;

namespace {

// Builds distinct rows: header i is "Field i" with "[1]Bi:Bi", and result i is "Column i" with
// "[2]C2:C(i+10)", so result 1 is "[2]C2:C11".
SImportScript Mapping(int headers, int results)
{
    SImportScript script;
    for (int i = 1; i <= headers; ++i)
        script.HeaderRows.push_back({QStringLiteral("Field %1").arg(i), QStringLiteral("[1]B%1:B%1").arg(i)});
    for (int i = 1; i <= results; ++i)
        script.ResultRows.push_back({QStringLiteral("Column %1").arg(i), QStringLiteral("[2]C2:C%1").arg(i + 10)});
    return script;
}

TEST(ImportScripts, WriteThenReadGivesTheSameMapping)
{
    test::TempFolder data;
    const SImportScript soil = Mapping(32, 9);
    WriteScript(data.path(), QStringLiteral("Soil"), soil);
    // The file is created at Scripts/Soil.ini below the data path, and its Number keys hold the
    // two row counts as text.
    const QString path = data.file(QStringLiteral("Scripts/Soil.ini"));
    ASSERT_TRUE(QFile::exists(path));
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Name"), QStringLiteral("Script Name")), QStringLiteral("Soil"));
    EXPECT_EQ(ini.readString(QStringLiteral("HeaderInfo"), QStringLiteral("Number")), QStringLiteral("32"));
    EXPECT_EQ(ini.readString(QStringLiteral("ResultInfo"), QStringLiteral("Number")), QStringLiteral("9"));
    EXPECT_EQ(ReadScript(data.path(), QStringLiteral("Soil")), soil);

    // Writing again changes the same file; a name with separators stays in Scripts.
    WriteScript(data.path(), QStringLiteral("Soil"), Mapping(32, 7));
    EXPECT_EQ(ReadScript(data.path(), QStringLiteral("Soil")).ResultRows.size(), 7u);
    // Each of '.', '.' and '/' in "../escape" becomes '_', so the file is "___escape.ini" inside
    // Scripts and not beside it.
    WriteScript(data.path(), QStringLiteral("../escape"), soil);
    EXPECT_TRUE(QFile::exists(data.file(QStringLiteral("Scripts/___escape.ini"))));
    EXPECT_EQ(ListScripts(data.file(QStringLiteral("Scripts"))), (QStringList{"Soil", "___escape"}));
    // A folder that does not exist lists no scripts.
    EXPECT_TRUE(ListScripts(data.file(QStringLiteral("none"))).isEmpty());
}

// However long its name, a script is saved, listed under the name of its
// file and read back by the name typed or the name listed.
TEST(ImportScripts, LongNamesAreSavedAndReadBack)
{
    test::TempFolder data;
    const SImportScript soil = Mapping(32, 9);
    // Names of these lengths, with ".ini" added, fall on both sides of the point where
    // FittedFileName shortens them. The listed name is the fitted file name minus its
    // four-character ".ini", and the script reads back by either name.
    const int lengths[] = {239, 243, 244, 251, 300};
    for (const int length : lengths) {
        SCOPED_TRACE(length);
        // Five characters of "Soil " plus length - 5 's' characters give a name of exactly length
        // characters.
        const QString name = QStringLiteral("Soil ") + QString(length - 5, QLatin1Char('s'));
        ASSERT_NO_THROW(WriteScript(data.path(), name, soil));
        EXPECT_EQ(ReadScript(data.path(), name), soil);
        const QString listed = FittedFileName(name, QStringLiteral(".ini")).chopped(4);
        EXPECT_TRUE(ListScripts(ScriptsFolder(data.path())).contains(listed));
        EXPECT_EQ(ReadScript(data.path(), listed), soil);
    }
    // Each length gives its own file, so five scripts are listed.
    EXPECT_EQ(ListScripts(ScriptsFolder(data.path())).size(), int(std::size(lengths)));
}

TEST(ImportScripts, ReadingFollowsTheCountsInTheFile)
{
    test::TempFolder data;
    EnsureFolder(ScriptsFolder(data.path()));
    const struct {
        const char* text;
        size_t headers;
        size_t results;
    } cases[] = {
        {"[HeaderInfo]\nNumber=31\n", 31, 31},  // ResultInfo's count defaults to the header count
        {"[ResultInfo]\nNumber=2\n", 0, 2},     // no header count: no header rows
        {"[HeaderInfo]\nNumber=abc\n", 0, 0},
        {"[HeaderInfo]\nNumber=999999999\n", size_t(kMaxScriptRows), size_t(kMaxScriptRows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::WriteFileBytes(ImportScriptFilePath(data.path(), QStringLiteral("s")), c.text);
        const SImportScript script = ReadScript(data.path(), QStringLiteral("s"));
        EXPECT_EQ(script.HeaderRows.size(), c.headers);
        EXPECT_EQ(script.ResultRows.size(), c.results);
    }
    // Number=2 with only a label for row 1 and only a range for row 2: each missing key reads as
    // an empty string, and both rows still exist.
    test::WriteFileBytes(ImportScriptFilePath(data.path(), QStringLiteral("s")),
                         "[HeaderInfo]\nNumber=2\nHeader 1=Lab Reference ID\nCell Range 2=[1]A2:A2\n");
    const SImportScript partial = ReadScript(data.path(), QStringLiteral("s"));
    EXPECT_EQ(partial.HeaderRows[0], (SScriptRow{"Lab Reference ID", ""}));
    EXPECT_EQ(partial.HeaderRows[1], (SScriptRow{"", "[1]A2:A2"}));
    // Rows past what the script holds read as empty ranges.
    EXPECT_EQ(CellRangeOfRow(partial.HeaderRows, 2), QStringLiteral("[1]A2:A2"));
    // CellRangeOfRow counts rows from 1, so 2 gives the second row's range, while 0, -1, 3 and 32
    // fall outside and give an empty string.
    for (int missing : {0, 3, 32, -1})
        EXPECT_EQ(CellRangeOfRow(partial.HeaderRows, missing), QString()) << missing;
}

// Reading the longest script: ten times the rows take about ten times the
// processor time, where a walk through the file per look-up takes a hundred
// times (and took seconds).
TEST(ImportScripts, ReadingTheLongestScriptTakesLinearTime)
{
    test::TempFolder data;
    const auto numbered = [](int rows) {
        SImportScript script;
        for (int i = 0; i < rows; ++i) {
            script.HeaderRows.push_back({QStringLiteral("H%1").arg(i), QStringLiteral("[1]A%1:A%1").arg(i + 1)});
            script.ResultRows.push_back({QStringLiteral("R%1").arg(i), QStringLiteral("[2]B%1:B%1").arg(i + 1)});
        }
        return script;
    };
    // Long has kMaxScriptRows rows and Short a tenth of that. A limit of 30 sits between the 10 of
    // linear reading and the 100 of quadratic reading.
    const SImportScript script = numbered(kMaxScriptRows);
    WriteScript(data.path(), QStringLiteral("Long"), script);
    WriteScript(data.path(), QStringLiteral("Short"), numbered(kMaxScriptRows / 10));
    // read returns a closure that holds the name by value and the folder by reference; the folder
    // outlives both timed calls.
    const auto read = [&data](const QString& name) { return [&data, name] { ReadScript(data.path(), name); }; };
    const double ratio = test::CpuTimeRatio(read(QStringLiteral("Short")), read(QStringLiteral("Long")));
    EXPECT_LT(ratio, 30) << "ten times the rows took " << ratio << " times the processor time";
    EXPECT_EQ(ReadScript(data.path(), QStringLiteral("Long")), script);
}

// The file's lines come in the order written; a file edited by hand keeps
// its comments, its own keys, their spelling and its line ends, and gets the
// missing keys at the end of their sections.
TEST(ImportScripts, TheFileKeepsItsLayout)
{
    test::TempFolder data;
    const QString path = ImportScriptFilePath(data.path(), QStringLiteral("Soil"));
    // A fresh write gives sections in the order Name, HeaderInfo, ResultInfo, each row's Header
    // key before its Cell Range key, a blank line between sections, and "\n" line ends.
    WriteScript(data.path(), QStringLiteral("Soil"), Mapping(2, 1));
    EXPECT_EQ(test::ReadFileBytes(path),
              QByteArray("[Name]\nScript Name=Soil\n\n"
                         "[HeaderInfo]\nNumber=2\nHeader 1=Field 1\nCell Range 1=[1]B1:B1\n"
                         "Header 2=Field 2\nCell Range 2=[1]B2:B2\n\n"
                         "[ResultInfo]\nNumber=1\nHeader 1=Column 1\nCell Range 1=[2]C2:C11\n"));

    // The hand-edited file has CRLF ends, a comment, a lower-case "number", an extra key and no
    // name section. The rewrite keeps all of these, updates values in place, adds the missing keys
    // after that section's own keys, and appends the name section last, all with CRLF.
    test::WriteFileBytes(path,
                         "; mine\r\n[HeaderInfo]\r\nnumber=1\r\nHeader 1=Old\r\nExtra=kept\r\n\r\n"
                         "[ResultInfo]\r\nNumber=0\r\n");
    WriteScript(data.path(), QStringLiteral("Soil"), Mapping(2, 1));
    EXPECT_EQ(test::ReadFileBytes(path),
              QByteArray("; mine\r\n[HeaderInfo]\r\nnumber=2\r\nHeader 1=Field 1\r\nExtra=kept\r\n"
                         "Cell Range 1=[1]B1:B1\r\nHeader 2=Field 2\r\nCell Range 2=[1]B2:B2\r\n\r\n"
                         "[ResultInfo]\r\nNumber=1\r\nHeader 1=Column 1\r\nCell Range 1=[2]C2:C11\r\n\r\n"
                         "[Name]\r\nScript Name=Soil\r\n"));
}

// Writing the longest script, as a new file and over itself: ten times the
// rows take about ten times the processor time, where quadratic edits take a
// hundred times (and took seconds for each).
TEST(ImportScripts, WritingTheLongestScriptTakesLinearTime)
{
    test::TempFolder data;
    const SImportScript script = Mapping(kMaxScriptRows, kMaxScriptRows);
    const SImportScript tenth = Mapping(kMaxScriptRows / 10, kMaxScriptRows / 10);
    // Each timed call removes the file, then writes once to a new file and once over it, so both
    // paths are timed. The closure holds the rows by reference, and script and tenth live until
    // the timing ends.
    const auto write = [&data](const SImportScript& rows) {
        return [&data, &rows] {
            QFile::remove(ImportScriptFilePath(data.path(), QStringLiteral("Long")));
            WriteScript(data.path(), QStringLiteral("Long"), rows);
            WriteScript(data.path(), QStringLiteral("Long"), rows);
        };
    };
    const double ratio = test::CpuTimeRatio(write(tenth), write(script));
    EXPECT_LT(ratio, 30) << "ten times the rows took " << ratio << " times the processor time";

    QFile::remove(ImportScriptFilePath(data.path(), QStringLiteral("Long")));
    WriteScript(data.path(), QStringLiteral("Long"), script);
    const QByteArray first = test::ReadFileBytes(ImportScriptFilePath(data.path(), QStringLiteral("Long")));
    // Writing the same script over its own file gives identical bytes, and it still reads back
    // equal.
    WriteScript(data.path(), QStringLiteral("Long"), script);
    EXPECT_EQ(test::ReadFileBytes(ImportScriptFilePath(data.path(), QStringLiteral("Long"))), first);
    EXPECT_EQ(ReadScript(data.path(), QStringLiteral("Long")), script);
}

// Members are built in the order declared, so prompts exists before scope takes it and lasts until
// scope is gone. Soil and Water are written, and the picker lists that folder.
class ScriptPicker : public ::testing::Test {
protected:
    ScriptPicker()
        : scope(prompts)
    {
        WriteScript(data.path(), QStringLiteral("Soil"), Mapping(1, 1));
        WriteScript(data.path(), QStringLiteral("Water"), Mapping(1, 1));
        picker.ScriptFolder = ScriptsFolder(data.path());
    }

    test::TempFolder data;
    RecordingPrompter prompts;
    ScopedPrompter scope;
    TExcelScriptsForm picker;
};

TEST_F(ScriptPicker, SaveModeNeedsANewName)
{
    picker.SaveMode = true;
    picker.FormActivate();
    EXPECT_FALSE(picker.NamePanel->isHidden());
    // The empty name is refused first with "No script name has been entered.", then the existing
    // "Soil" with "The script name must be unique.". Each gives one prompt.
    picker.OkBtnClick();
    picker.NameEdit->setText(QStringLiteral("Soil"));
    picker.OkBtnClick();
    ASSERT_EQ(prompts.requests().size(), 2u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("No script name has been entered."));
    EXPECT_EQ(prompts.requests()[1].text, QStringLiteral("The script name must be unique."));
    EXPECT_EQ(prompts.requests()[1].caption, QStringLiteral("Invalid Script Name"));
    picker.ScriptListBoxDblClick();  // does nothing in save mode
    EXPECT_NE(picker.result(), QDialog::Accepted);

    picker.NameEdit->setText(QStringLiteral("soil"));  // letter case counts
    picker.OkBtnClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// A name is stored under the file name made from it, so a name that makes
// the file of a listed script is that script again.
TEST_F(ScriptPicker, UniquenessIsOnTheFileNameTheScriptGets)
{
    // a_b is stored first. "/", "\\" and ":" make the same file name a_b and are refused, while
    // "-" and a space are kept and make new files.
    WriteScript(data.path(), QStringLiteral("a_b"), Mapping(1, 1));
    picker.SaveMode = true;
    picker.FormActivate();
    const struct {
        const char* name;
        bool unique;
    } cases[] = {{"a/b", false}, {"a\\b", false}, {"a:b", false}, {"a_b", false}, {"a-b", true}, {"a b", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // The result is reset on each pass so an earlier accept does not carry over.
        picker.setResult(0);
        picker.NameEdit->setText(QString::fromUtf8(c.name));
        picker.OkBtnClick();
        EXPECT_EQ(picker.result() == QDialog::Accepted, c.unique);
        ASSERT_EQ(prompts.requests().size(), c.unique ? 0u : 1u);
        if (!c.unique) {
            EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("The script name must be unique."));
        }
    }
}

TEST_F(ScriptPicker, PickModeNeedsASelection)
{
    // Open mode hides the name panel. A double-click with nothing selected prompts, and a
    // double-click on the second entry accepts "Water".
    picker.FormActivate();
    EXPECT_TRUE(picker.NamePanel->isHidden());
    ASSERT_EQ(picker.ScriptListBox->count(), 2);
    picker.ScriptListBoxDblClick();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("No script has been selected."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Script Selected"));
    picker.ScriptListBox->item(1)->setSelected(true);
    picker.ScriptListBoxDblClick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.ScriptName, QStringLiteral("Water"));
    // ScriptHelpContext gives each dialog title its help number.
    EXPECT_EQ(ScriptHelpContext(QStringLiteral("Delete Excel Import Script")), 127);
    EXPECT_EQ(ScriptHelpContext(QStringLiteral("Open Excel Import Script")), 126);
}

// The entry the keyboard starts on looks chosen, and it is the one OK takes.
TEST_F(ScriptPicker, TheEntryShownAsChosenIsTheOneOkTakes)
{
    // The picker is shown and made active so the list gets focus. The entry current on opening is
    // selected, and OK takes it: the first listed, "Soil".
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    ASSERT_TRUE(picker.ScriptListBox->hasFocus());
    ASSERT_NE(picker.ScriptListBox->currentItem(), nullptr);
    EXPECT_TRUE(picker.ScriptListBox->currentItem()->isSelected());
    QTest::mouseClick(picker.OkBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.ScriptName, QStringLiteral("Soil"));
}

}  // namespace
