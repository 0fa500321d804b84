// The road a laboratory takes with a sheet: File > Import > Lab Analysis,
// choose the lab's report, map it, keep the mapping as a script, import
// (adding the client the list lacks), then import the CSV of the same report
// through the saved script, and open both analyses in the editor.
#include "LabRoadFixture.h"

#include "app/OpenLabForm.h"
#include "lab/InfoRows.h"
#include "lab/LabForm.h"
#include "lab/QAQCRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "lists/CompanyForm.h"
#include "platform/DateText.h"
#include "platform/ui/FileChooser.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/ImportExcelForm.h"
#include "sheetimport/LabImportFixture.h"
#include "sheetimport/RangeRowsModel.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace orvo;
using orvo::test::LabRoadFixture;
using orvo::test::LabScript;
using orvo::test::SheetFixture;
using orvo::test::UnmappedScript;

namespace {

class ImportRoad : public LabRoadFixture {
protected:
    void SetUp() override
    {
        LabRoadFixture::SetUp();
        // Clients, shipping companies and storage periods are saved to the database before any
        // test runs. The regulation and limit set are then fixed in the settings. UpdateActions
        // comes last so that it sees these settings.
        form->Lists->SaveClients();
        form->Lists->SaveShippingCompanies();
        form->Lists->SaveStoragePeriods();
        form->Settings.RegID = 10000;
        form->Settings.LimitID = 1;
        form->UpdateActions();
    }

    // Answers the script picker with a name to save under, or the script to open.
    void expectPicker(const QString& name)
    {
        // The lambda copies name because it runs later, when the picker opens inside a click,
        // after expectPicker has returned. A captured reference to the parameter would dangle by
        // then.
        expectDialog([name](QDialog& dialog) {
            auto& picker = dynamic_cast<TExcelScriptsForm&>(dialog);
            test::ShowActive(picker);
            // In save mode the name is typed into whatever has the focus once the picker is shown.
            // In open mode exactly one list item must match the name. If none matches, nothing is
            // selected and OK is still clicked.
            if (picker.SaveMode) {
                test::TypeText(name);
            } else {
                const QList<QListWidgetItem*> found = picker.ScriptListBox->findItems(name, Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1);
                if (!found.isEmpty())
                    found.first()->setSelected(true);
            }
            // Returning the dialog's own result lets expectDialog report the outcome the buttons
            // produced.
            picker.OkBtn->click();
            return picker.result();
        });
    }
};

// An import ends in the editor: the new analysis opens there as Open opens
// one. A dialog closed without importing opens nothing.
TEST_F(ImportRoad, AnImportedAnalysisOpensInTheEditor)
{
    // The file and the mapping are set directly and the script is never saved. That is why the
    // prompt queue below begins with an answer for the unsaved script.
    expectDialog([](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        test::ShowActive(import);
        import.FileNameEdit->setText(SheetFixture("lab.csv"));
        import.FileNameEditConfirm();
        import.ShowScript(LabScript());
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        return import.result();
    });
    // Answers are taken in queue order, so this order must match the order in which the import
    // asks its questions. Otherwise an answer meant for one question would go to another.
    prompts.queue(PromptAnswer::No);   // Script Not Saved
    prompts.queue(PromptAnswer::Yes);  // Values Not Read ("ND"): import without it
    prompts.queue(PromptAnswer::No);   // Client Not Found
    prompts.queue(PromptAnswer::No);   // Storage Period Not Found
    bool opened = false;
    // The handler returns Rejected as if the editor were closed. The analysis is already stored at
    // that point, as the count of 1 after the trigger shows.
    expectDialog([this, &opened](QDialog& dialog) -> int {
        auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
        EXPECT_FALSE(editor.IsNewAnalysis);
        // The editor must hold the very entry that the list finds under key "7_1". This shows it
        // opened the stored analysis, just as Open does.
        EXPECT_EQ(editor.CurrentLabResult, form->LabResults->Find(QStringLiteral("7_1")));
        EXPECT_EQ(editor.LabSampleID, QStringLiteral("7_1"));
        EXPECT_EQ(editor.LabReferenceEdit->text(), QStringLiteral("LR-2024-017"));
        EXPECT_EQ(editor.InfoModel->text(kProjectIDRow), QStringLiteral("PRJ-88"));
        EXPECT_EQ(editor.LabData.Results.size(), 4u);
        // The Metals with a result (Arsenic, Lead, Zinc), then Cadmium, which
        // the parameter list lacks, in its own row.
        EXPECT_EQ(editor.LimitModel->rowCount(), 4);
        EXPECT_TRUE(editor.Saved);
        opened = true;
        return int(QDialog::Rejected);
    });
    // The trigger runs the whole chain before it returns: the import dialog, the queued prompts,
    // and then the editor.
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(form->LabResults->Count(), 1);
    // An empty handler list means each expected dialog was really shown and consumed.
    EXPECT_TRUE(handlers.empty());

    // dialogsRun is cleared so only the second trigger is recorded. Cancelling the import must
    // show the import dialog alone, with no editor after it.
    dialogsRun.clear();
    expectDialog([](QDialog&) { return int(QDialog::Rejected); });
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    EXPECT_EQ(dialogsRun, std::vector<QString>{QStringLiteral("orvo::TImportExcelForm")});
}

TEST_F(ImportRoad, ASheetAndItsCsvImportThroughASavedScriptAndOpenInTheEditor)
{
    // The .xlsx: browse, map, save the script, import; the client is added.
    expectDialog([this](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        // The dialog works on the main form's own list and result objects. What it adds there is
        // what the checks below see.
        EXPECT_EQ(import.Context.Lists, form->Lists);
        EXPECT_EQ(import.Context.LabResults, form->LabResults);
        test::ShowActive(import);
        const ScopedFileChooser chooser(
            [](FileChoice, const QString&, const QString&, const QString&) { return SheetFixture("lab.xlsx"); });
        // The browse button asks the file chooser, which here answers with the .xlsx fixture. The
        // chooser object lives only inside this handler.
        QTest::mouseClick(import.FileNameBrowseBtn, Qt::LeftButton);
        EXPECT_TRUE(import.ImportBtn->isEnabled());
        const SImportScript script = LabScript();
        // The ranges are copied row by row from LabScript into the header and result models,
        // mapping the sheet by hand. Row i of each model takes row i of the script.
        for (size_t i = 0; i < script.HeaderRows.size(); ++i)
            import.HeaderModel->setRange(int(i), script.HeaderRows[i].CellRange);
        for (size_t i = 0; i < script.ResultRows.size(); ++i)
            import.ResultModel->setRange(int(i), script.ResultRows[i].CellRange);
        // The picker handler must be queued before the click, because the picker opens while the
        // click is being handled.
        expectPicker(QStringLiteral("Lab report"));
        QTest::mouseClick(import.SaveScriptBtn, Qt::LeftButton);
        EXPECT_TRUE(import.ScriptSaved);
        prompts.queue(PromptAnswer::Yes);  // Values Not Read ("ND"): import without it
        prompts.queue(PromptAnswer::Yes);  // Client Not Found
        // Answering Yes to the missing client opens the company form, already filled with the
        // client name read from the sheet. A city is added, then OK is clicked.
        expectDialog([](QDialog& dialog) {
            auto& company = dynamic_cast<TORVOCompanyForm&>(dialog);
            test::ShowActive(company);
            EXPECT_EQ(company.CompanyEdit->text(), QStringLiteral("Elbe Water"));
            company.CityEdit->setText(QStringLiteral("Hamburg"));
            QTest::mouseClick(company.OkBtn, Qt::LeftButton);
            return company.result();
        });
        prompts.queue(PromptAnswer::Yes);  // Storage Period Not Found
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        return import.result();
    });
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    ASSERT_EQ(form->LabResults->Count(), 1);
    // Every prompt caption is collected. The exact list has no unsaved-script question, because
    // the script was saved before the import.
    QStringList captions;
    for (const PromptRequest& request : prompts.requests())
        captions << request.caption;
    EXPECT_EQ(captions, QStringList({"Values Not Read", "Client Not Found", "Storage Period Not Found"}));

    // The CSV of the same report, through the saved script, from the toolbar:
    // the client and the storage period are known now.
    prompts.clear();
    // Only one answer is queued, because the client and the storage period were added by the first
    // import. The size check after the trigger confirms that no other question was asked.
    prompts.queue(PromptAnswer::Yes);  // Values Not Read ("ND"): import without it
    expectDialog([this](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        test::ShowActive(import);
        import.FileNameEdit->setFocus();
        test::TypeText(SheetFixture("lab.csv"));
        test::PressKey(Qt::Key_Return);
        expectPicker(QStringLiteral("Lab report"));
        QTest::mouseClick(import.OpenScriptBtn, Qt::LeftButton);
        // The script opened from the picker must equal the one mapped by hand, so the saved script
        // round-trips unchanged.
        EXPECT_EQ(import.CurrentScript(), LabScript());
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        return import.result();
    });
    // The toolbar action is found by its object name and leads into the same import dialog as the
    // menu.
    QAction* toolbarImport = form->findChild<QAction*>(QStringLiteral("ToolbarImport"));
    ASSERT_NE(toolbarImport, nullptr);
    toolbarImport->trigger();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Values Not Read"));
    ASSERT_EQ(form->LabResults->Count(), 2);
    // Keys are handed out in import order: the .xlsx got 7_1 and the CSV got 7_2.
    EXPECT_EQ((*form->LabResults)[0].GetLabSampleID(), QStringLiteral("7_1"));
    EXPECT_EQ((*form->LabResults)[1].GetLabSampleID(), QStringLiteral("7_2"));

    // Both open in the editor with every field, result and descriptor.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        expectDialog([row](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
            test::ShowActive(picker);
            auto* grid = picker.findChild<QAbstractItemView*>(QStringLiteral("ResultGrid"));
            const QString key = QStringLiteral("7_%1").arg(row + 1);
            // The picker row is found by its key, not its position, so the grid's order does not
            // matter. If no row matches, nothing is clicked, and the checked flag below stays
            // false.
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                if (grid->model()->index(r, kOpenLabKeyColumn).data().toString() != key)
                    continue;
                const QPoint at = test::CellCentre(*grid, r, kOpenLabReferenceColumn);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            }
            return picker.result();
        });
        bool checked = false;
        expectDialog([&checked](QDialog& dialog) -> int {
            auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
            test::ShowActive(editor);
            EXPECT_EQ(editor.LabReferenceEdit->text(), QStringLiteral("LR-2024-017"));
            EXPECT_EQ(editor.ClientCombo->currentText(), QStringLiteral("Elbe Water"));
            // Each pair names an information row and the text the editor must show in it, as read
            // from the sheet.
            const std::pair<int, const char*> info[] = {
                {kProjectIDRow, "PRJ-88"},  {kSampleNumberRow, "S-0042"},    {kSequenceRow, "3"},
                {kCOCRow, "COC-991"},       {kContainerRow, "HDPE bottle"},  {kContainerSizeRow, "500"},
                {kPreservativeRow, "HNO3"}, {kArrivalTemperatureRow, "4.5"},
            };
            for (const auto& [infoRow, text] : info)
                EXPECT_EQ(editor.InfoModel->text(infoRow), QLatin1String(text)) << infoRow;
            EXPECT_EQ(editor.SizeUnitsCombo->currentText(), QStringLiteral("mL"));
            EXPECT_EQ(editor.TempUnitsCombo->currentText(), QStringLiteral("Celsius"));
            EXPECT_EQ(editor.ParametersCombo->currentText(), QStringLiteral("Metals"));
            const std::pair<int, QString> tracking[] = {
                {kDateCollectedRow, ShortDateText(QDate(2024, 3, 11))},
                {kDateReceivedRow, ShortDateText(QDate(2024, 3, 12))},
                {kDateAnalysedRow, ShortDateText(QDate(2024, 3, 18))},
                {kShippingCompanyRow, QStringLiteral("FastShip")},
                {kTrackingIDRow, QStringLiteral("1Z999")},
                {kStoragePeriodRow, QStringLiteral("45 days")},
                {kDisposedRow, QStringLiteral("No")},
            };
            for (const auto& [trackingRow, text] : tracking)
                EXPECT_EQ(editor.TrackingModel->text(trackingRow), text) << trackingRow;
            const TParameterResults& results = editor.LabData.Results;
            EXPECT_EQ(results.size(), 4u);
            // The handler returns early after a failed size check, so the indexing below never
            // runs past the vector.
            if (results.size() != 4u)
                return int(QDialog::Rejected);
            const QStringList names = {"Arsenic", "Lead", "Zinc", "Cadmium"};
            // Cadmium's concentration is expected as -1. This is the same value the comma test
            // below expects for values that were not read.
            const std::vector<double> values = {0.004, 0.02, 45000, -1};
            for (size_t i = 0; i < results.size(); ++i) {
                EXPECT_EQ(results[i].Parameter, names[qsizetype(i)]);
                EXPECT_DOUBLE_EQ(results[i].Concentration, values[i]);
                // Every result must carry three descriptors. The early return guards the direct
                // indexing of descriptors 0 and 2 below.
                EXPECT_EQ(results[i].Descriptors.size(), 3u);
                if (results[i].Descriptors.size() != 3u)
                    return int(QDialog::Rejected);
            }
            EXPECT_EQ(results[0].Descriptors[0].Description, QStringLiteral("KM"));
            EXPECT_EQ(results[3].Descriptors[2].Description, QStringLiteral("U"));
            // The first result's QA/QC: its methods and its descriptors.
            editor.ShowQAQC(0);
            EXPECT_EQ(editor.QAQCModel->text(kQAQCFixedRows), QStringLiteral("KM"));
            EXPECT_EQ(editor.QAQCModel->text(kQAQCFixedRows + 1), QStringLiteral("No"));
            EXPECT_EQ(editor.QAQCModel->text(kQAQCFixedRows + 2), QStringLiteral("J"));
            EXPECT_TRUE(editor.Saved);
            checked = true;
            return int(QDialog::Rejected);
        });
        // Each pass queues two handlers, picker then editor, in the order that FileOpen1 shows
        // them.
        form->action(QStringLiteral("FileOpen1"))->trigger();
        EXPECT_TRUE(checked);
    }
}

// A saved script used on a workbook of fewer sheets than it names: Import
// refuses the first range on a sheet the file lacks by name, stores nothing
// and opens nothing, and the dialog stays open with the script's ranges.
TEST_F(ImportRoad, AScriptNamingASheetTheWorkbookLacksStoresNothing)
{
    // Only two ranges are set on the unmapped script, one on sheet 7 and one on sheet 9. As the
    // message shows, the bracketed number names the sheet.
    SImportScript script = UnmappedScript(form->Lists->LabResultDescriptors);
    script.HeaderRows[kImportSampleNumberRow - 1].CellRange = QStringLiteral("[7]D3:D3");
    script.ResultRows[kImportParameterRow - 1].CellRange = QStringLiteral("[9]C6:L6");
    // The script is written into the datastore under "Tarn" so that the picker can offer it.
    WriteScript(form->Settings.Datastore, QStringLiteral("Tarn"), script);
    expectDialog([&](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        test::ShowActive(import);
        import.FileNameEdit->setText(SheetFixture("book.xlsx"));
        import.FileNameEditConfirm();
        expectPicker(QStringLiteral("Tarn"));
        QTest::mouseClick(import.OpenScriptBtn, Qt::LeftButton);
        // A single message, naming the sample-number range, shows that Import stops at the first
        // range it cannot read.
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        EXPECT_EQ(prompts.requests().size(), 1u);
        // An empty PromptRequest stands in when no prompt was made, so front() is never called on
        // an empty list.
        const PromptRequest box = prompts.requests().empty() ? PromptRequest() : prompts.requests().front();
        EXPECT_EQ(box.caption, QStringLiteral("ORVO Lab"));
        EXPECT_EQ(box.text,
                  QStringLiteral(
                      "The cell range \"[7]D3:D3\" (Sample Number) cannot be read: the file has no sheet 7."));
        // The dialog is still showing with its script, and no result was kept. The handler itself
        // rejects it to end the run.
        EXPECT_TRUE(import.isVisible());
        EXPECT_EQ(import.CurrentScript(), script);
        EXPECT_EQ(import.ImportedLabResult, nullptr);
        return int(QDialog::Rejected);
    });
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    EXPECT_TRUE(handlers.empty());
    // Only the import dialog and the script picker ran; no editor was opened.
    EXPECT_EQ(dialogsRun, std::vector<QString>(
                              {QStringLiteral("orvo::TImportExcelForm"), QStringLiteral("orvo::TExcelScriptsForm")}));
    EXPECT_EQ(form->LabResults->Count(), 0);
    // The LX_Lab table is counted directly, so nothing reached the database, not just the
    // in-memory list.
    Statement stored = form->database()->prepare(QStringLiteral("SELECT count(*) FROM \"LX_Lab\""));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.integer(0), 0);
}

// A sheet written with decimal commas, imported where the decimal
// separator is ".": before anything is stored one question names the cells
// that cannot be read. No keeps the dialog open with its ranges and stores
// nothing; Yes imports them without their values, and the editor shows them
// empty. Where the separator is the comma the same sheet asks nothing.
TEST_F(ImportRoad, ValuesThatCannotBeReadAreNamedBeforeAnythingIsStored)
{
    // The CSV uses ';' as field separator, comma decimals, and a day.month.year date. All of these
    // are read against the current locale.
    const QString file = home.file(QStringLiteral("comma.csv"));
    test::WriteFileBytes(file,
                         "Lab Reference;R-12\nProject;P-12\nSample;S-12\nDate analysed;12.04.2024\n"
                         "Parameter;Result;Units\nArsenic;12,5;mg/L\nLead;0,8;mg/L\nZinc;<0,05;mg/L\n"
                         "Copper;0,25;mg/L\n");
    // The header values sit in B1 to B4. The four result rows 6 to 9 hold the parameter in A, the
    // result in B and the units in C.
    SImportScript script = UnmappedScript(form->Lists->LabResultDescriptors);
    script.HeaderRows[kImportLabReferenceRow - 1].CellRange = QStringLiteral("[1]B1:B1");
    script.HeaderRows[kImportProjectRow - 1].CellRange = QStringLiteral("[1]B2:B2");
    script.HeaderRows[kImportSampleNumberRow - 1].CellRange = QStringLiteral("[1]B3:B3");
    script.HeaderRows[kImportDateAnalysedRow - 1].CellRange = QStringLiteral("[1]B4:B4");
    script.ResultRows[kImportParameterRow - 1].CellRange = QStringLiteral("[1]A6:A9");
    script.ResultRows[kImportResultRow - 1].CellRange = QStringLiteral("[1]B6:B9");
    script.ResultRows[kImportUnitsRow - 1].CellRange = QStringLiteral("[1]C6:C9");
    // ScriptSaved is set to true, so no unsaved-script question comes first. The one expected
    // question is then the unreadable-values one.
    const auto mapSheet = [&](TImportExcelForm& import) {
        test::ShowActive(import);
        import.FileNameEdit->setText(file);
        import.FileNameEditConfirm();
        import.ShowScript(script);
        import.ScriptSaved = true;
    };
    // The editor that opens after the import, as the analysis it shows.
    TLabData opened;
    QStringList shown;
    // The editor handler copies the analysis it shows, and collects each concentration cell plus
    // the date-analysed cell.
    const auto expectEditor = [&] {
        expectDialog([&](QDialog& dialog) -> int {
            auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
            opened = editor.LabData;
            shown.clear();
            for (int r = 0; r < editor.LimitModel->rowCount(); ++r)
                shown << editor.LimitModel->index(r, kConcentrationColumn).data().toString();
            shown << editor.TrackingModel->text(kDateAnalysedRow);
            return int(QDialog::Rejected);
        });
    };

    // Both attempts happen in one dialog. No leaves it open with nothing stored, then Yes imports
    // on the second click.
    expectDialog([&](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        mapSheet(import);
        prompts.queue(PromptAnswer::No);
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        EXPECT_EQ(prompts.requests().size(), 1u);
        const PromptRequest question = prompts.requests().empty() ? PromptRequest() : prompts.requests().front();
        EXPECT_EQ(question.caption, QStringLiteral("Values Not Read"));
        // With "." as decimal separator, the date and all four results fail, "<0,05" included,
        // which makes five cells. The list shows each cell's address, the row it maps and its raw
        // text.
        EXPECT_EQ(question.text.toStdString(),
                  "5 cells could not be read:\n\n"
                  "[1]B4 (Date Analysed): \"12.04.2024\"\n"
                  "[1]B6 (Result): \"12,5\"\n"
                  "[1]B7 (Result): \"0,8\"\n"
                  "[1]B8 (Result): \"<0,05\"\n"
                  "[1]B9 (Result): \"0,25\"\n\n"
                  "Import the lab analysis without these values?");
        EXPECT_EQ(question.buttons, PromptButtons::YesNo);
        EXPECT_EQ(question.defaultAnswer, PromptAnswer::No);
        EXPECT_TRUE(import.isVisible());
        EXPECT_EQ(import.CurrentScript(), script);
        EXPECT_EQ(form->LabResults->Count(), 0);

        prompts.queue(PromptAnswer::Yes);
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        return import.result();
    });
    expectEditor();
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    EXPECT_EQ(prompts.requests().size(), 2u);
    // The two prompts and one stored analysis come from the No, then the Yes.
    ASSERT_EQ(form->LabResults->Count(), 1);
    ASSERT_EQ(opened.Results.size(), 4u);
    for (const SParameterResult& result : opened.Results) {
        // Each unread result is stored with concentration -1 and still counts as detectable. The
        // unread date is stored as 0, and the editor shows all five cells empty.
        EXPECT_EQ(result.Concentration, -1);
        EXPECT_TRUE(result.Detectable);
    }
    EXPECT_EQ(opened.DateAnalysed, 0);
    EXPECT_EQ(shown, QStringList({"", "", "", "", ""}));

    // The same sheet where the decimal separator is the comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    prompts.clear();
    expectDialog([&](QDialog& dialog) {
        auto& import = dynamic_cast<TImportExcelForm&>(dialog);
        mapSheet(import);
        QTest::mouseClick(import.ImportBtn, Qt::LeftButton);
        return import.result();
    });
    expectEditor();
    form->action(QStringLiteral("ImportExcelLabResult"))->trigger();
    EXPECT_TRUE(prompts.requests().empty());
    ASSERT_EQ(form->LabResults->Count(), 2);
    ASSERT_EQ(opened.Results.size(), 4u);
    // "<0,05" is read as 0.05 and marked not detectable, so the editor shows the NonDetect setting
    // for that row. The other results keep their comma form.
    const std::pair<double, bool> expected[] = {{12.5, true}, {0.8, true}, {0.05, false}, {0.25, true}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_DOUBLE_EQ(opened.Results[i].Concentration, expected[i].first);
        EXPECT_EQ(opened.Results[i].Detectable, expected[i].second);
    }
    // "12.04.2024" is read day first, giving 12 April 2024.
    EXPECT_EQ(opened.DateAnalysed, DayNumberFromDate(QDate(2024, 4, 12)));
    EXPECT_EQ(shown, QStringList({"12,5", "0,8", form->Settings.NonDetect, "0,25", "12.04.2024"}));
}

}  // namespace
