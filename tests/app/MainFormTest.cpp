/*
 * Drives the main window through its named actions and checks what they leave behind. Each test
 * triggers a QAction, answers the dialogs it opens with expectDialog callbacks and its prompts
 * with queued answers, then checks the recorded prompt requests, the dialogs run, the files
 * written and the rows stored. The MainWindow fixture builds a fresh database with two people and
 * three saved analyses, one of them restricted, and logs in the administrator. Answers and picker
 * choices must be queued before the trigger that needs them. The RegulationPicker tests use the
 * regulation picker alone, with their own scoped prompt recorder.
 */
#include "ShellFixture.h"

#include "app/ImportRegulationForm.h"
#include "app/OpenLabForm.h"
#include "app/PreferencesForm.h"
#include "app/StartUp.h"
#include "lists/CompanyForm.h"
#include "lists/TypesListForm.h"
#include "platform/ui/FileChooser.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/ImportScripts.h"
#include "support/AnalysisBuilder.h"
#include "support/NamedPipe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvo;
using orvo::test::ShellFixture;

namespace {

// A logged-in main window over a database with two people and three analyses.
class MainWindow : public ShellFixture {
protected:
    // The order matters: the database file must exist before the form opens it, and the lists and
    // catalogue must be loaded before analyses are added and saved. Logging in comes last because
    // it runs UpdateActions, which sets the actions from the saved catalogue and the administrator
    // level.
    void SetUp() override
    {
        // Two people, IDs 1 and 2, whom the tests later log in as through logIn.
        makeDatabase({person(1, "ada", "pw", 0), person(2, "gus", "pw", 3)});
        form = std::make_unique<TMainForm>();
        form->ReadSettings();
        form->SetDatabase(Database::open(DatabaseFilePath(QString()), QString()));
        form->LoadListsAndCatalogue();
        for (int i = 1; i <= 3; ++i) {
            // Keys run from 7_1 to 7_3 with references REF-1 to REF-3. The messages checked below
            // quote the reference of the chosen key, for example REF-3 for 7_3.
            TLabData data = test::AnalysisBuilder(QStringLiteral("7_%1").arg(i), QStringLiteral("REF-%1").arg(i));
            // Analysis 7_2 is the one restricted record, and the tests use it to reach the refusal
            // paths of delete and export.
            if (i == 2) {
                data.AccessRights.Restricted = true;
                data.AccessRights.RestrictionType = QStringLiteral("Personnel");  // nobody listed
            }
            // A fatal assertion here stops set-up at the first failed save, so no test body runs
            // against a partial catalogue.
            ASSERT_TRUE(form->LabResults->Add(data)->SaveLab());
        }
        logIn(1, PrivilegeLevel::Administrator);
    }

    // Sets the three login fields together and then calls UpdateActions. Without that last call,
    // the actions keep the enabled state of the previous login.
    void logIn(int id, PrivilegeLevel level)
    {
        form->PersonnelID = id;
        form->PersonnelType = level;
        form->LoggedIn = true;
        form->UpdateActions();
    }

    // Answers the next picker by choosing the row of that key.
    void pick(const QString& key)
    {
        // The callback serves the next dialog that opens, so pick must come before the trigger. It
        // calls FormActivate to fill the grid, then makes current the row whose key column
        // matches. If no row matches, nothing is made current and the dialog is still accepted; if
        // several match, the last one wins.
        expectDialog([key](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
            picker.FormActivate();
            const QAbstractItemModel& rows = *picker.ResultGrid->model();
            for (int row = 0; row < rows.rowCount(); ++row) {
                // Matching reads the key column, while the current index is placed on column 1 of
                // the same row.
                if (rows.index(row, kOpenLabKeyColumn).data().toString() == key)
                    picker.ResultGrid->setCurrentIndex(rows.index(row, 1));
            }
            return int(QDialog::Accepted);
        });
    }

    // Counts rows in LX_Lab straight from the database. This lets a test tell whether a delete or
    // import reached storage, not only the in-memory LabResults.
    int storedAnalyses()
    {
        Statement st = form->database()->prepare(QStringLiteral("SELECT count(*) FROM \"LX_Lab\""));
        st.step();
        return st.integer(0);
    }

    std::unique_ptr<TMainForm> form;
};

// Two rounds on the same analysis. A No answer must leave all three analyses, then a Yes removes
// one from both LabResults and the table.
TEST_F(MainWindow, DeleteAsksAndOnlyYesDeletes)
{
    pick(QStringLiteral("7_3"));
    // A queued answer is taken by the next prompt, so it is queued before the trigger.
    prompts.queue(PromptAnswer::No);
    form->action(QStringLiteral("FileDeleteLabResult"))->trigger();
    // Exactly one prompt request is expected from this trigger: the confirmation.
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("Delete lab analysis REF-3? All data will be lost."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Delete Lab Analaysis"));
    EXPECT_EQ(prompts.requests()[0].buttons, PromptButtons::YesNo);
    // Enter must not delete.
    EXPECT_EQ(prompts.requests()[0].defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(form->LabResults->Count(), 3);

    // The picker is answered again because each trigger opens it anew.
    pick(QStringLiteral("7_3"));
    prompts.queue(PromptAnswer::Yes);
    form->action(QStringLiteral("FileDeleteLabResult"))->trigger();
    EXPECT_EQ(form->LabResults->Count(), 2);
    EXPECT_EQ(storedAnalyses(), 2);
}

// Administrator level does not get past the restriction on 7_2. No answer is queued because no
// confirmation should come, only the refusal, and the table keeps all three rows.
TEST_F(MainWindow, ARestrictedAnalysisIsRefusedEvenToAnAdministrator)
{
    pick(QStringLiteral("7_2"));
    form->action(QStringLiteral("FileDeleteLabResult"))->trigger();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("You do not have access rights to this lab analysis."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Access Rights"));
    EXPECT_EQ(storedAnalyses(), 3);
}

// The administrator sees preferences and personnel. At guest level, new, open, delete and about
// stay on, while copy, export, Excel import and client editing go off.
TEST_F(MainWindow, CommandsFollowTheLevelAndTheCatalogue)
{
    auto enabled = [&](const char* name) { return form->action(QLatin1String(name))->isEnabled(); };
    EXPECT_TRUE(enabled("FilePreferences"));
    EXPECT_TRUE(enabled("EditPersonnel"));

    logIn(2, PrivilegeLevel::GuestUser);
    EXPECT_TRUE(enabled("FileNew1"));
    EXPECT_TRUE(enabled("FileOpen1"));
    EXPECT_TRUE(enabled("FileDeleteLabResult"));
    EXPECT_FALSE(enabled("FileCopy"));
    EXPECT_FALSE(enabled("FileExport"));
    EXPECT_FALSE(enabled("ImportExcelLabResult"));
    EXPECT_FALSE(enabled("EditClients"));
    EXPECT_TRUE(enabled("HelpAbout1"));

    // Emptying the catalogue disables Open and Delete at once.
    logIn(1, PrivilegeLevel::Administrator);
    // Two of the three analyses go through the normal delete path, each needing its own pick and
    // Yes answer.
    for (const char* key : {"7_1", "7_3"}) {
        pick(QLatin1String(key));
        prompts.queue(PromptAnswer::Yes);
        form->action(QStringLiteral("FileDeleteLabResult"))->trigger();
    }
    ASSERT_TRUE(form->LabResults->Remove(QStringLiteral("7_2")));  // not open to anyone through the window
    // UpdateActions is called after the direct Remove so the actions reflect the now empty
    // catalogue before they are checked.
    form->UpdateActions();
    EXPECT_FALSE(enabled("FileOpen1"));
    EXPECT_FALSE(enabled("FileDeleteLabResult"));
    // Copy stays on with no analyses, so it does not follow the catalogue.
    EXPECT_TRUE(enabled("FileCopy"));

    // A disabled command does not run, whatever starts it.
    const size_t before = dialogsRun.size();
    // QAction::trigger does nothing on a disabled action. An unchanged size of dialogsRun shows
    // that no picker opened.
    form->action(QStringLiteral("FileDeleteLabResult"))->trigger();
    EXPECT_EQ(dialogsRun.size(), before);
}

// Renaming LX_LabResults makes opening an analysis fail after the picker. The error must surface
// as an error prompt captioned ORVO Lab that names the renamed table.
TEST_F(MainWindow, AFailingCommandIsReportedAndTheProgramGoesOn)
{
    form->database()->exec(QStringLiteral("ALTER TABLE \"LX_LabResults\" RENAME TO \"Gone\";"));
    pick(QStringLiteral("7_1"));
    form->action(QStringLiteral("FileOpen1"))->trigger();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(prompts.requests()[0].text.contains(QStringLiteral("LX_LabResults")));

    // The window keeps working.
    form->action(QStringLiteral("FileOpen1"))->trigger();
    // A count of two shows that the second trigger still opened its picker after the failure, so
    // the action stayed usable.
    EXPECT_EQ(dialogsRun.size(), 2u);
}

// ReceiptCheckMayRun must be true only while idle. It is checked from inside a dialog callback,
// under SetBusy(true), and after logging out, and each of these must make it false.
TEST_F(MainWindow, TheReceiptTimerWaitsForDialogsAndWork)
{
    EXPECT_TRUE(form->ReceiptCheckMayRun());
    // The flag starts true so that the check fails if the callback never runs.
    bool duringDialog = true;
    expectDialog([&](QDialog&) {
        duringDialog = form->ReceiptCheckMayRun();
        return int(QDialog::Rejected);
    });
    form->action(QStringLiteral("HelpAbout1"))->trigger();
    EXPECT_FALSE(duringDialog);
    form->SetBusy(true);
    EXPECT_FALSE(form->ReceiptCheckMayRun());
    form->SetBusy(false);
    // Busy is cleared first so that the last check isolates the logged-out case.
    form->LoggedIn = false;
    EXPECT_FALSE(form->ReceiptCheckMayRun());
}

// Two scripts are written so the test can tell the chosen one is removed and the other kept. The
// test expects item 0 of the list to be Soil.
TEST_F(MainWindow, DeleteImportScriptRemovesTheChosenScriptWithoutAsking)
{
    WriteScript(form->Settings.Datastore, QStringLiteral("Soil"), {});
    WriteScript(form->Settings.Datastore, QStringLiteral("Water"), {});
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TExcelScriptsForm&>(dialog);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Delete Excel Import Script"));
        EXPECT_FALSE(picker.SaveMode);
        picker.FormActivate();
        picker.ScriptListBox->item(0)->setSelected(true);
        // OkBtnClick sets the dialog's result, and the callback returns that result so the action
        // sees the outcome of a real click.
        picker.OkBtnClick();
        return picker.result();
    });
    form->action(QStringLiteral("FileDeleteImportScript"))->trigger();
    EXPECT_FALSE(QFile::exists(ImportScriptFilePath(form->Settings.Datastore, QStringLiteral("Soil"))));
    EXPECT_TRUE(QFile::exists(ImportScriptFilePath(form->Settings.Datastore, QStringLiteral("Water"))));
    // No prompt at all: the removal neither confirms nor reports.
    EXPECT_TRUE(prompts.requests().empty());
}

// The chooser returns the bare path for Save and the .xml path for any other choice. The export's
// added extension and the import's open therefore land on the same file.
TEST_F(MainWindow, ExportedAnalysesImportBack)
{
    const QString target = home.file(QStringLiteral("out"));
    ScopedFileChooser chooser([&](FileChoice choice, const QString&, const QString&, const QString&) {
        return choice == FileChoice::Save ? target : target + QStringLiteral(".xml");
    });
    pick(QStringLiteral("7_3"));
    form->action(QStringLiteral("FileExport"))->trigger();
    ASSERT_TRUE(QFile::exists(target + QStringLiteral(".xml")));  // the extension is added

    // Removing 7_3 before importing lets the import add it back, taking the count from 2 to 3.
    ASSERT_TRUE(form->LabResults->Remove(QStringLiteral("7_3")));
    form->action(QStringLiteral("FileImportXMLResult"))->trigger();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("Lab Analysis has been imported."));
    EXPECT_EQ(form->LabResults->Count(), 3);
    ASSERT_NE(form->LabResults->Find(QStringLiteral("7_3")), nullptr);

    // The same file again: the key is stored already, and the message says so.
    form->action(QStringLiteral("FileImportXMLResult"))->trigger();
    // A second import of the same file is refused by key, quoting REF-3 and 7_3, and the stored
    // count stays at 3.
    EXPECT_EQ(prompts.requests().back().text,
              QStringLiteral("The lab analysis REF-3 (Lab Sample ID 7_3) is already stored; nothing was imported."));
    EXPECT_EQ(prompts.requests().back().caption, QStringLiteral("Can not Import Lab Analysis"));
    EXPECT_EQ(storedAnalyses(), 3);
}

// The access check on 7_2 must come before the save dialog, so the chooser is never called.
TEST_F(MainWindow, ExportChecksAccessRights)
{
    bool asked = false;
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) {
        asked = true;
        return QString();
    });
    pick(QStringLiteral("7_2"));
    form->action(QStringLiteral("FileExport"))->trigger();
    EXPECT_FALSE(asked);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Access Rights"));
}

// The first round answers No to the confirmation, whose default must be No. The second accepts and
// feeds in a cut-off XML file, which must be rejected with the stored lists untouched.
TEST_F(MainWindow, PredefinedListsAskFirstAndKeepEverythingOnABadFile)
{
    form->Lists->StorageLocations = {QStringLiteral("Shelf 1")};
    // Shelf 1 is saved to storage so that reloading after the failed import shows whether the
    // stored list changed.
    form->Lists->SaveStorageLocations();
    prompts.queue(PromptAnswer::No);
    form->action(QStringLiteral("ImportXMLLists"))->trigger();
    EXPECT_EQ(prompts.requests().back().caption, QStringLiteral("Confirm Predefined List Import"));
    EXPECT_EQ(prompts.requests().back().defaultAnswer, PromptAnswer::No);

    const QString bad = home.file(QStringLiteral("bad.xml"));
    // The file ends inside an open table element, so it is not well-formed XML.
    test::WriteFileBytes(bad, "<orvo_lists><tables><table name=\"LKP_StorageLocations\">");
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return bad; });
    prompts.queue(PromptAnswer::Yes);
    form->action(QStringLiteral("ImportXMLLists"))->trigger();
    EXPECT_EQ(prompts.requests().back().text, QStringLiteral("File does not contain valid ORVO List Data."));
    // Reloading from storage, rather than reading the in-memory list, checks what was actually
    // written.
    form->Lists->LoadStorageLocations();
    EXPECT_EQ(form->Lists->StorageLocations, (std::vector<QString>{QStringLiteral("Shelf 1")}));
}

// A named pipe chosen as the file to import is refused with its reason at
// once; opening it used to wait for a writer, and the window stopped
// repainting until one came.
TEST_F(MainWindow, XmlImportsRefuseANamedPipeWithoutWaiting)
{
    form->Lists->StorageLocations = {QStringLiteral("Shelf 1")};
    form->Lists->SaveStorageLocations();
    // The chooser hands this pipe's path to both imports below.
    test::NamedPipe pipe(home.file(QStringLiteral("lab.xml")));
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return pipe.path(); });
    const struct {
        const char* action;
        bool asksFirst;
    } cases[] = {{"FileImportXMLResult", false}, {"ImportXMLLists", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Clearing per case makes back() that case's own message.
        prompts.clear();
        if (c.asksFirst)
            prompts.queue(PromptAnswer::Yes);
        form->action(QLatin1String(c.action))->trigger();
        ASSERT_FALSE(prompts.requests().empty());
        EXPECT_EQ(prompts.requests().back().text, QStringLiteral("%1 cannot be read: it is not a regular file.")
                                                      .arg(QDir::toNativeSeparators(pipe.path())));
        EXPECT_EQ(prompts.requests().back().caption, QStringLiteral("Invalid File"));
    }
    EXPECT_FALSE(pipe.readerWaited()) << "an import waited on the pipe until its writer came";
    // Neither import changed any data: three analyses and the one storage location remain.
    EXPECT_EQ(storedAnalyses(), 3);
    form->Lists->LoadStorageLocations();
    EXPECT_EQ(form->Lists->StorageLocations, (std::vector<QString>{QStringLiteral("Shelf 1")}));
}

// The success message of an import comes only once what was imported is in
// the lists the program works with.
TEST_F(MainWindow, ImportsSaySuccessOnlyAfterTheListsAreReloaded)
{
    // The regulation file goes into the datastore's Regulations folder, which the picker lists
    // from. The predefined lists file goes into home for the chooser.
    const QString folder = RegulationsFolder(form->Settings.Datastore);
    ASSERT_TRUE(EnsureFolder(folder));
    const QString regulation = QDir(folder).filePath(QStringLiteral("EX_A_B_Rule.xml"));
    test::WriteFileBytes(regulation,
                         "<r><tables><table name=\"LKP_Regulations\"><entry><column name=\"RegID\">4"
                         "</column></entry></table></tables></r>");
    const QString lists = home.file(QStringLiteral("lists.xml"));
    test::WriteFileBytes(lists,
                         "<orvo_lists><tables><table name=\"LKP_StorageLocations\"><entry><column "
                         "name=\"Location\">Fridge</column></entry></table></tables></orvo_lists>");
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return lists; });
    // Sets the picker's SelectedFile directly and accepts, without going through its list.
    auto importRegulation = [&] {
        expectDialog([](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOImportRegulationForm&>(dialog);
            picker.SelectedFile = QStringLiteral("EX_A_B_Rule.xml");
            return int(QDialog::Accepted);
        });
        form->action(QStringLiteral("ImportRegulation"))->trigger();
    };
    auto importLists = [&] {
        prompts.queue(PromptAnswer::Yes);
        form->action(QStringLiteral("ImportXMLLists"))->trigger();
    };

    // A table without a column that the file does not fill but the list
    // needs: the rows go in, the reload fails and says so, and no "Success"
    // follows.
    const struct {
        const char* what;
        const char* breakList;
        std::function<void()> import;
        const char* table;
    } cases[] = {
        {"regulation",
         "DROP TABLE \"LKP_Regulations\"; CREATE TABLE \"LKP_Regulations\" (\"RegID\" INTEGER, \"Description\" TEXT);",
         importRegulation, "LKP_Regulations"},
        {"predefined lists",
         "DROP TABLE \"LKP_Clients\"; CREATE TABLE \"LKP_Clients\" (\"CompanyID\" INTEGER, \"CompanyName\" TEXT);",
         importLists, "LKP_Clients"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // The SQL string holds two statements, a DROP and a CREATE, run through one exec call.
        form->database()->exec(QLatin1String(c.breakList));
        c.import();
        ASSERT_FALSE(prompts.requests().empty());
        // Every prompt of the case is checked, not only the last, because a Success box shown
        // before the error would also break the rule.
        for (const PromptRequest& r : prompts.requests())
            EXPECT_NE(r.caption, QStringLiteral("Success")) << r.text.toStdString();
        EXPECT_TRUE(prompts.requests().back().text.contains(QLatin1String(c.table)))
            << prompts.requests().back().text.toStdString();
    }
    // After the failed reload, the in-memory regulations list holds nothing.
    EXPECT_TRUE(form->Lists->Regulations.empty());
}

// The target lies in a folder that does not exist, so writing fails. The message shows the path
// with native separators, and no file appears.
TEST_F(MainWindow, AFailedExportSaysSo)
{
    const QString target = home.file(QStringLiteral("no such folder/out.xml"));
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return target; });
    pick(QStringLiteral("7_1"));
    form->action(QStringLiteral("FileExport"))->trigger();
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("Lab Analysis could not be exported to %1.").arg(QDir::toNativeSeparators(target)));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
}

// A file or folder whose name is not valid UTF-8 (a Latin-1 "ü") reaches the
// program from the file dialog with a replacement character in its place:
// the export is refused with a box that names it, and no other file is
// written in its place.
TEST_F(MainWindow, AnExportToANameThatIsNotUtf8IsRefused)
{
    // The paths are built from raw bytes, and POSIX mkdir is called on them, so the non-UTF-8 byte
    // reaches the file system unchanged.
    const QByteArray folder = QFile::encodeName(home.path()) + "/exports";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/Labor M\xFCller").constData(), 0700), 0);
    // Two cases: the bad byte in the file name itself, and in a folder on the path with a plain
    // file name.
    const QByteArray chosen[] = {folder + "/Ergebnis \xFC.xml", folder + "/Labor M\xFCller/out.xml"};
    for (const QByteArray& bytes : chosen) {
        SCOPED_TRACE(bytes.constData());
        const QString path = QFile::decodeName(bytes);  // as the file dialog gives it
        ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return path; });
        prompts.clear();
        pick(QStringLiteral("7_1"));
        form->action(QStringLiteral("FileExport"))->trigger();
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text,
                  QStringLiteral("The file \"%1\" cannot be used: its name, or the name of a folder on its path, is "
                                 "not valid UTF-8. Rename it, or choose another file.")
                      .arg(path));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Export Lab Analysis"));
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        // An empty list shows that the export wrote no file under exports in either case.
        EXPECT_EQ(test::FilesUnder(QFile::decodeName(folder)), QStringList());
    }
    // A name that Qt cannot hold is removed by its bytes.
    EXPECT_EQ(::rmdir((folder + "/Labor M\xFCller").constData()), 0);
}

// The predefined lists open in the shipped data folder and the regulations
// are listed from the data folder's Regulations folder. Every other file
// dialog opens where a file was last chosen, at first in the home folder, and
// Export proposes the Lab Reference ID as one plain file name.
TEST_F(MainWindow, FileDialogsStartWhereTheirFilesAre)
{
    // A temporary folder serves as the shipped data folder. The scope guard resets the setting
    // when the test ends, even after a failed assertion returns early.
    const test::TempFolder shipped;
    SetShippedDataFolder(shipped.path());
    const auto restoreShipped = qScopeGuard([] { SetShippedDataFolder(QString()); });
    TLabData odd;
    odd.LabSampleID = QStringLiteral("7_4");
    // For this reference, the dots, the slashes and the colon each become _ while the letters,
    // digits and space stay. The expected start of the export is therefore ___Soil 4_2_B.xml in
    // the home folder.
    odd.LabReferenceID = QStringLiteral("../Soil 4/2:B");
    ASSERT_TRUE(form->LabResults->Add(odd)->SaveLab());
    const QString exports = home.file(QStringLiteral("exports"));
    ASSERT_TRUE(EnsureFolder(exports));

    QStringList starts;
    QString answer;
    // Records the start folder of every call and returns answer; an empty answer stands for a
    // cancelled dialog.
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString& start) {
        starts << start;
        return answer;
    });
    auto importLists = [&] {
        prompts.queue(PromptAnswer::Yes);
        form->action(QStringLiteral("ImportXMLLists"))->trigger();
    };
    auto importAnalysis = [&] { form->action(QStringLiteral("FileImportXMLResult"))->trigger(); };

    importLists();
    importAnalysis();  // cancelled: no folder is remembered
    answer = QDir(exports).filePath(QStringLiteral("out.xml"));
    pick(QStringLiteral("7_4"));
    form->action(QStringLiteral("FileExport"))->trigger();
    EXPECT_TRUE(QFile::exists(answer));
    answer = QDir(shipped.path()).filePath(QStringLiteral("none.xml"));
    importLists();  // a choice in the shipped folder is not remembered
    answer.clear();
    importAnalysis();
    // In order: the shipped folder for the first list import, and home for the cancelled analysis
    // import. Then home plus the cleaned reference for the export, the shipped folder again for
    // the second list import, and exports for the last analysis import. Exports was remembered
    // from the export, while the choice in the shipped folder was not.
    EXPECT_EQ(starts, QStringList({shipped.path(), QDir::homePath(),
                                   QDir(QDir::homePath()).filePath(QStringLiteral("___Soil 4_2_B.xml")), shipped.path(),
                                   exports}));

    QString listed;
    // Reads the folder the regulation picker lists from and rejects, so nothing is imported.
    expectDialog([&](QDialog& dialog) {
        listed = dynamic_cast<TORVOImportRegulationForm&>(dialog).RegulationFolder;
        return int(QDialog::Rejected);
    });
    form->action(QStringLiteral("ImportRegulation"))->trigger();
    EXPECT_EQ(listed, RegulationsFolder(form->Settings.Datastore));
}

// With six parts the first three go (Name Of Rule), with two parts only the first goes (B), and
// with one part the name stays. The .xml ending is dropped, and underscores in what remains become
// spaces.
TEST(RegulationPicker, ListsFilesByTheirDisplayNames)
{
    EXPECT_EQ(RegulationDisplayName(QStringLiteral("AA_BB_CC_Name_Of_Rule.xml")), QStringLiteral("Name Of Rule"));
    EXPECT_EQ(RegulationDisplayName(QStringLiteral("Rule.xml")), QStringLiteral("Rule"));
    EXPECT_EQ(RegulationDisplayName(QStringLiteral("A_B.xml")), QStringLiteral("B"));

    test::TempFolder folder;
    // A local prompt recorder is scoped to this test, since no fixture supplies one here.
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    test::WriteFileBytes(folder.file(QStringLiteral("ON_MOE_2011_Table_1.xml")), "<x/>");
    TORVOImportRegulationForm picker;
    picker.RegulationFolder = folder.path();
    picker.FormActivate();
    ASSERT_EQ(picker.RegulationListBox->count(), 1);
    EXPECT_EQ(picker.RegulationListBox->item(0)->text(), QStringLiteral("Table 1"));
    // OK with nothing chosen raises No Regulation Selected. After setCurrentRow(0), the second OK
    // stores the file name, not the display name.
    picker.OkBtnClick();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Regulation Selected"));
    picker.RegulationListBox->setCurrentRow(0);
    picker.OkBtnClick();
    EXPECT_EQ(picker.SelectedFile, QStringLiteral("ON_MOE_2011_Table_1.xml"));
}

// What the list shows as chosen is what OK takes: the entry the keyboard
// starts on is chosen, and once the choice is taken back nothing looks
// chosen and OK says so.
TEST(RegulationPicker, TheEntryShownAsChosenIsTheOneOkTakes)
{
    test::TempFolder folder;
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    test::WriteFileBytes(folder.file(QStringLiteral("ON_MOE_2011_Table_1.xml")), "<x/>");
    TORVOImportRegulationForm picker;
    picker.RegulationFolder = folder.path();
    // The picker is really shown and activated so that focus and selection follow Qt's own
    // handling.
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QListWidget& list = *picker.RegulationListBox;
    ASSERT_TRUE(list.hasFocus());
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.selectedItems(), QList<QListWidgetItem*>{list.currentItem()});

    // A Ctrl-click on the selected item deselects it, and this must also leave no current item.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.visualItemRect(list.item(0)).center());
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(list.currentItem(), nullptr);
    QTest::mouseClick(picker.OkBtn, Qt::LeftButton);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Regulation Selected"));
    // The picker stays open after the refusal.
    EXPECT_TRUE(picker.isVisible());

    // Key_Down with no current item makes the first entry current and selected, so OK then accepts
    // with that file.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::mouseClick(picker.OkBtn, Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedFile, QStringLiteral("ON_MOE_2011_Table_1.xml"));
}

// Three kinds of editor are checked. Plain lists open in TORVOTypesListForm with a list type
// number, the two company editors differ in type and TLS flag, and the rest are checked only by
// the class name recorded in dialogsRun.
TEST_F(MainWindow, EditCommandsOpenTheirListEditors)
{
    const struct {
        const char* action;
        int listType;
    } plainLists[] = {{"EditDisposalMethods", 5},
                      {"EditShippingMethods", 13},
                      {"EditStorageLocations", 14},
                      {"EditParameterGroups", 17}};
    for (const auto& c : plainLists) {
        SCOPED_TRACE(c.action);
        int seen = -1;
        expectDialog([&](QDialog& dialog) {
            auto& editor = dynamic_cast<TORVOTypesListForm&>(dialog);
            // Pointer equality shows the editor works on the form's own Lists and LabResults
            // objects.
            EXPECT_EQ(editor.Lists, form->Lists);
            EXPECT_EQ(editor.LabResults, form->LabResults);
            seen = editor.ListType;
            return int(QDialog::Rejected);
        });
        form->action(QLatin1String(c.action))->trigger();
        EXPECT_EQ(seen, c.listType);
    }
    const struct {
        const char* action;
        int companyType;
        bool requireTls;
    } companies[] = {{"EditClients", kClients, true}, {"EditShipping", kShippingCompanies, false}};
    for (const auto& c : companies) {
        SCOPED_TRACE(c.action);
        // Set per case, so the editor's flag must come from the settings: true for clients, false
        // for shipping.
        form->Settings.FtpRequireTLS = c.requireTls;
        expectDialog([&](QDialog& dialog) {
            auto& editor = dynamic_cast<TORVOCompanyForm&>(dialog);
            EXPECT_EQ(editor.Lists, form->Lists);
            EXPECT_EQ(editor.CompanyType, c.companyType);
            EXPECT_TRUE(editor.ShowList);
            EXPECT_FALSE(editor.AddNew);
            EXPECT_EQ(editor.FtpRequireTLS, c.requireTls);
            return int(QDialog::Rejected);
        });
        form->action(QLatin1String(c.action))->trigger();
    }
    const struct {
        const char* action;
        const char* dialog;
    } editors[] = {{"EditStoragePeriods", "orvo::TORVOStoragePeriodsForm"},
                   {"EditAnalysisMethods", "orvo::TORVOMethodsForm"},
                   {"EditPrepMethods", "orvo::TORVOMethodsForm"},
                   {"EditContainers", "orvo::TORVOContainerForm"},
                   {"EditRegulations", "orvo::TORVORegulationsForm"},
                   {"EditPersonnel", "orvo::TORVOPersonnelForm"},
                   {"EditDescriptors", "orvo::TORVOLabResultDescriptorsForm"}};
    for (const auto& c : editors) {
        SCOPED_TRACE(c.action);
        // Cleared per case so the vector holds exactly that action's dialog.
        dialogsRun.clear();
        form->action(QLatin1String(c.action))->trigger();
        EXPECT_EQ(dialogsRun, (std::vector<QString>{QLatin1String(c.dialog)}));
    }

    // Limits need a regulation; the parameters editor always warns first.
    form->action(QStringLiteral("EditRegLimits"))->trigger();
    // With no regulations listed, each limits command only raises a No Regulations prompt. Those
    // two prompts, plus the parameters warning, make the three requests checked below.
    form->action(QStringLiteral("EditCriteriaLimits"))->trigger();
    dialogsRun.clear();
    form->action(QStringLiteral("EditParameters"))->trigger();
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TORVOParametersForm"}));
    ASSERT_EQ(prompts.requests().size(), 3u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("No Regulations"));
    EXPECT_EQ(prompts.requests()[1].caption, QStringLiteral("No Regulations"));
    EXPECT_EQ(prompts.requests()[2].caption, QStringLiteral("Warning - Parameter Changes"));
}

// Accepting the preferences dialog copies its Settings into the form, applies the toolbar style
// and writes the settings file. Rejecting it leaves the form's values as they were, even though
// the dialog's copy was changed.
TEST_F(MainWindow, PreferencesOkWritesTheSettingsAndAppliesThem)
{
    expectDialog([](QDialog& dialog) {
        auto& preferences = dynamic_cast<TPreferencesForm&>(dialog);
        preferences.Settings.ShowBtnText = false;
        preferences.Settings.CompanyName = QStringLiteral("Lakeside Labs");
        return int(QDialog::Accepted);
    });
    form->action(QStringLiteral("FilePreferences"))->trigger();
    EXPECT_EQ(form->Settings.CompanyName, QStringLiteral("Lakeside Labs"));
    EXPECT_EQ(form->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Read back from the settings file to show the change was written, not only held in memory.
    EXPECT_EQ(ReadSettingsFile(SettingsFilePath()).CompanyName, QStringLiteral("Lakeside Labs"));

    expectDialog([](QDialog& dialog) {
        dynamic_cast<TPreferencesForm&>(dialog).Settings.CompanyName = QStringLiteral("ignored");
        return int(QDialog::Rejected);
    });
    form->action(QStringLiteral("FilePreferences"))->trigger();
    EXPECT_EQ(form->Settings.CompanyName, QStringLiteral("Lakeside Labs"));
}

TEST_F(MainWindow, ToolbarTextsFollowTheSetting)
{
    // Both directions are set in turn, so a style left over from the fixture cannot make either
    // check pass.
    form->Settings.ShowBtnText = false;
    form->ApplyToolbarTextSetting();
    EXPECT_EQ(form->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    form->Settings.ShowBtnText = true;
    form->ApplyToolbarTextSetting();
    EXPECT_EQ(form->toolbar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

}  // namespace
