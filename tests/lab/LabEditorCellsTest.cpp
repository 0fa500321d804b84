// The lab editor's "Information" and "Access Rights" tabs, the certificate of
// analysis, and the commands of its toolbar that do not save.
#include "LabEditorFixture.h"

#include "lab/AccessPersonnelModel.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/TrackingRows.h"
#include "lists/CompanyForm.h"
#include "lists/ContainerForm.h"
#include "lists/PersonnelForm.h"
#include "platform/Folders.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/Help.h"
#include "support/WidgetSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

using namespace orvo;

namespace {

using LabEditorCells = test::LabEditorTest;

TEST_F(LabEditorCells, AnUnknownClientIsNoClient)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    // No client in the fixture's lists has ID 99.
    analysis.ClientID = 99;
    store(analysis);
    auto editor = openEditor(QStringLiteral("7_1"));
    // The unknown ID selects no row at all rather than some other client.
    EXPECT_EQ(editor->ClientCombo->selectedRow(), -1);
    EXPECT_TRUE(editor->ClientCombo->currentText().isEmpty());
    EXPECT_EQ(editor->SelectedClient(), nullptr);
    // The combo is not editable, so typed text can select an existing client but never become a
    // new one.
    EXPECT_FALSE(editor->ClientCombo->isEditable());

    // Typing into the drop-down finds clients; it makes up none.
    test::ShowActive(*editor);
    editor->ClientCombo->setFocus();
    QTest::keyClicks(editor->ClientCombo, QStringLiteral("Zzz"));
    EXPECT_EQ(editor->ClientCombo->selectedRow(), -1);

    // The COC field is filled so that the missing client is the only validation error left.
    editor->InfoModel->setData(editor->InfoModel->index(kCOCRow, 0), QStringLiteral("C-1"));
    EXPECT_FALSE(editor->SaveData());
    EXPECT_EQ(editor->ValidationList->count(), 1);
    EXPECT_EQ(editor->ValidationList->item(0)->text(), QStringLiteral("No Client has been specified."));
    // The refused save leaves the stored client ID as it was.
    EXPECT_EQ(stored(QStringLiteral("7_1")).ClientID, 99);

    // Choosing a client with the keyboard fills its grid and lets the save through.
    ASSERT_TRUE(test::ChooseWithKeys(*editor->ClientCombo, QStringLiteral("Nordsee Consult")));
    EXPECT_EQ(editor->ClientInfoModel->text(kClientEmailRow), QStringLiteral("info@nordsee.test"));
    ASSERT_TRUE(editor->SaveData());
    // 2 is Nordsee Consult's ID in the fixture's lists.
    EXPECT_EQ(stored(QStringLiteral("7_1")).ClientID, 2);
}

// The client, regulation and limit-set lists open as wide as their columns,
// however long the names in them.
TEST_F(LabEditorCells, DropDownListsAreAsWideAsTheirColumns)
{
    // These names are longer than any column would need for the fixture's usual data.
    lists.Clients[1].CompanyName = QStringLiteral("Nordsee Consult Umweltanalytik und Probenahme GmbH & Co. KG");
    lists.Regulations[0].Description = QStringLiteral(
        "Soil, Ground Water and Sediment Standards for Use under Part XV.1 of the Act");
    lists.RegLimits[1].Description = QStringLiteral("Residential/Parkland/Institutional Property Use, Potable");
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    for (GridComboBox* box : {editor->ClientCombo, editor->RegComboBox, editor->LimitComboBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // A combo with rows gives the popup columns something to measure.
        EXPECT_GT(box->rows(), 0);
        test::ExpectPopupColumnsFit(*box);
    }
}

TEST_F(LabEditorCells, TickingRestrictedPreselectsLevelAdministrator)
{
    auto editor = newEditor();
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->AccessSheet);
    // The restriction type stays hidden until Restricted is ticked.
    EXPECT_FALSE(editor->RestrictTypeCombo->isVisible());
    // Ticking with no type chosen yet fills in Level and Administrator, so the level combo shows
    // and the personnel panel stays hidden.
    test::ClickCheckBox(*editor->RestrictedCheckBox);
    EXPECT_EQ(editor->RestrictTypeCombo->currentText(), QStringLiteral("Level"));
    EXPECT_EQ(editor->RestrictLevelCombo->currentText(), QStringLiteral("Administrator"));
    EXPECT_TRUE(editor->RestrictLevelCombo->isVisible());
    EXPECT_FALSE(editor->RestrictPanel->isVisible());
    // The preselection counts as an unsaved change.
    EXPECT_FALSE(editor->Saved);

    // A type already chosen stays as it is.
    test::ClickCheckBox(*editor->RestrictedCheckBox);
    // The type is chosen while the box is unticked; ticking it again must not overwrite it with
    // Level.
    ASSERT_TRUE(test::ChooseWithKeys(*editor->RestrictTypeCombo, QStringLiteral("Personnel")));
    test::ClickCheckBox(*editor->RestrictedCheckBox);
    EXPECT_TRUE(editor->RestrictedCheckBox->isChecked());
    EXPECT_EQ(editor->RestrictTypeCombo->currentText(), QStringLiteral("Personnel"));
    EXPECT_TRUE(editor->RestrictPanel->isVisible());
    EXPECT_FALSE(editor->RestrictLevelCombo->isVisible());
}

TEST_F(LabEditorCells, APersonnelRestrictionNeedsSomebody)
{
    auto editor = newEditor();
    // FillRequired leaves the missing personnel as the only validation error.
    FillRequired(*editor);
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->AccessSheet);
    test::ClickCheckBox(*editor->RestrictedCheckBox);
    ASSERT_TRUE(test::ChooseWithKeys(*editor->RestrictTypeCombo, QStringLiteral("Personnel")));

    // OK in the picker with nobody chosen adds nobody.
    expectDialog([](QDialog& dialog) {
        // FormActivate fills the picker; it is accepted with no person picked, so no row is added.
        dynamic_cast<TORVOPersonnelForm&>(dialog).FormActivate();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(editor->AddRestrictedPersonnelBtn, Qt::LeftButton);
    EXPECT_EQ(editor->PersonnelModel->rowCount(), 0);

    EXPECT_FALSE(editor->SaveData());
    ASSERT_EQ(editor->ValidationList->count(), 1);
    EXPECT_EQ(editor->ValidationList->item(0)->text(),
              QStringLiteral("No Personnel have been specified for the restriction."));
    // The new analysis was never stored because its save was refused.
    EXPECT_EQ(storedCount(), 0);

    // Somebody chosen (twice) is listed once; then the save goes through.
    for (int i = 0; i < 2; ++i) {
        expectDialog([](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOPersonnelForm&>(dialog);
            picker.FormActivate();
            // Index 1 is the same person on both runs, and PersonnelComboBoxChange records the
            // choice as the user's change would.
            picker.PersonnelComboBox->setCurrentIndex(1);
            picker.PersonnelComboBoxChange();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(editor->AddRestrictedPersonnelBtn, Qt::LeftButton);
    }
    ASSERT_EQ(editor->PersonnelModel->rowCount(), 1);
    EXPECT_EQ(editor->PersonnelModel->index(0, AccessPersonnelModel::kLastNameColumn).data().toString(),
              QStringLiteral("Curie"));
    EXPECT_EQ(editor->PersonnelModel->index(0, AccessPersonnelModel::kFirstNameColumn).data().toString(),
              QStringLiteral("Marie"));
    // Marie alone: the editor's person (Ada) agrees to lose access.
    prompts.queue(PromptAnswer::Yes);
    ASSERT_TRUE(editor->SaveData());
    EXPECT_EQ(prompts.requests().back().caption, QStringLiteral("Access Rights"));
    const SLabAccessRights rights = stored(editor->LabSampleID).AccessRights;
    ASSERT_EQ(rights.Personnel.size(), 1u);
    // In the fixture, Marie Curie has PersonnelID 2.
    EXPECT_EQ(rights.Personnel[0].PersonnelID, 2);
    EXPECT_EQ(rights.Personnel[0].FirstName, QStringLiteral("Marie"));
    EXPECT_EQ(rights.Personnel[0].LastName, QStringLiteral("Curie"));
    EXPECT_EQ(rights.RestrictionType, QStringLiteral("Personnel"));

    // Removing the only person leaves none.
    test::ClickCell(*editor->RestrictedPersonnelGrid, 0, 0);
    QTest::mouseClick(editor->RemoveRestrictedPersonnelBtn, Qt::LeftButton);
    EXPECT_EQ(editor->PersonnelModel->rowCount(), 0);
    // Removing the person differs from what was just stored, so Saved goes false.
    EXPECT_FALSE(editor->Saved);
}

TEST_F(LabEditorCells, CertificateOfAnalysis)
{
    const QString coas = COAsFolder(settings.Datastore);
    const QString pdf = folder.file(QStringLiteral("chosen.pdf"));
    test::WriteFileBytes(pdf, "%PDF-1.4 certificate");
    store(SampleAnalysis(QStringLiteral("7_1")));
    QString chosen;
    // The chooser returns whatever `chosen` holds at the moment of the call, so each step below
    // sets `chosen` before triggering Import. The filter is checked on every call.
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString& filter, const QString&) {
        EXPECT_EQ(filter, QStringLiteral("Adobe PDF (*.pdf)"));
        return chosen;
    });

    // Open stays disabled while there is no file.
    auto editor = openEditor(QStringLiteral("7_1"));
    EXPECT_FALSE(editor->OpenCOABtn->isEnabled());
    EXPECT_TRUE(editor->ImportCOA->isEnabled());
    // The COAs folder does not exist yet, so the first import must create it.
    ASSERT_FALSE(QDir(coas).exists());

    // The COAs folder is made when it is missing; the certificate is named
    // after the Lab Reference ID and the key; Saved does not change.
    chosen = pdf;
    editor->ImportCOA->trigger();
    // The name joins the Lab Reference ID "REF-7_1", an underscore and the key "7_1".
    const QString target = QDir(coas).filePath(QStringLiteral("REF-7_1_7_1.pdf"));
    EXPECT_EQ(editor->CertificatePath, target);
    EXPECT_EQ(test::ReadFileBytes(target), "%PDF-1.4 certificate");
    EXPECT_TRUE(editor->OpenCOABtn->isEnabled());
    EXPECT_TRUE(editor->Saved);
    std::vector<QUrl> opened;
    // Opening is routed to this recorder, so the test sees the URL and no viewer is started.
    editor->OpenDocument = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    QTest::mouseClick(editor->OpenCOABtn, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(target)});

    // Choosing the certificate's own file changes nothing.
    chosen = target;
    // Importing the target onto itself must not empty it or raise a box.
    editor->ImportCOA->trigger();
    EXPECT_EQ(test::ReadFileBytes(target), "%PDF-1.4 certificate");
    EXPECT_TRUE(prompts.requests().empty());

    // A copy that fails is reported and keeps the certificate there was.
    chosen = folder.file(QStringLiteral("missing.pdf"));
    // The source file does not exist, so the copy fails.
    editor->ImportCOA->trigger();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Certificate Not Imported"));
    EXPECT_TRUE(prompts.requests()[0].text.startsWith(
        QStringLiteral("The certificate of analysis could not be copied to ") + target + QStringLiteral(". ")));
    EXPECT_EQ(test::ReadFileBytes(target), "%PDF-1.4 certificate");
    // The failed copy leaves no partial or temporary file in COAs.
    EXPECT_EQ(QDir(coas).entryList(QDir::Files), QStringList{QStringLiteral("REF-7_1_7_1.pdf")});

    // A Lab Reference ID that is no safe file name still names a file inside COAs.
    editor->LabReferenceEdit->setText(QStringLiteral("../../x"));
    // CommitEditors moves the typed text into the editor's data, which the import reads.
    editor->CommitEditors();
    chosen = pdf;
    editor->ImportCOA->trigger();
    // The parent folder of the resulting path is the COAs folder itself.
    EXPECT_EQ(QFileInfo(editor->CertificatePath).absolutePath(), QFileInfo(coas).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(editor->CertificatePath).isFile());

    // Opened again, the editor finds the certificate of its Lab Reference ID.
    auto reopened = openEditor(QStringLiteral("7_1"));
    EXPECT_TRUE(reopened->OpenCOABtn->isEnabled());
    // Import is for an analysis with a Lab Reference ID only.
    reopened->LabReferenceEdit->clear();
    // The change handler is called by hand so that the enabled state is recomputed for the empty
    // ID.
    reopened->LabReferenceEditChange();
    EXPECT_FALSE(reopened->ImportCOA->isEnabled());
    EXPECT_FALSE(reopened->ImportCOABtn->isEnabled());
}

// The form's drop-downs open their list with the chosen item highlighted,
// and with the first when none is chosen yet, as the drop-down cells do:
// Enter takes the item in sight and Down the one after it.
TEST_F(LabEditorCells, TheFormsDropDownsOpenOnTheirItemOrTheFirstHighlighted)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    // Stored units let the stored cases show a chosen item that is not the first one.
    analysis.ContainerVolumeUnits = QStringLiteral("L");
    analysis.ArrivalTemperatureUnits = QStringLiteral("Celsius");
    store(analysis);
    // New editors have nothing chosen, so the first item is highlighted. Stored ones highlight the
    // stored value. Down then Return takes the next item ("L" to "mL").
    const struct {
        const char* box;
        bool stored;  // the stored analysis, else a new one
        bool down;
        const char* highlighted;
        const char* picked;
    } cases[] = {
        {"ClientCombo", false, true, "Acme Environmental", "Nordsee Consult"},
        {"ClientCombo", false, false, "Acme Environmental", "Acme Environmental"},
        {"ClientCombo", true, true, "Acme Environmental", "Nordsee Consult"},
        {"ParametersCombo", false, true, "All Parameters", "Individual Parameter"},
        {"SizeUnitsCombo", false, true, "cc", "L"},
        {"SizeUnitsCombo", true, true, "L", "mL"},
        {"TempUnitsCombo", false, false, "Celsius", "Celsius"},
        {"TempUnitsCombo", true, true, "Celsius", "Fahrenheit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << (c.stored ? ", stored" : ", new") << (c.down ? ", Down" : ""));
        auto editor = c.stored ? openEditor(QStringLiteral("7_1")) : newEditor();
        test::ShowActive(*editor);
        auto* box = editor->findChild<QComboBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        // The box's tab is made current; on a hidden tab the combo could not take focus or open.
        editor->PageControl->setCurrentWidget(editor->ResultsSheet->isAncestorOf(box) ? editor->ResultsSheet
                                                                                      : editor->InfoSheet);
        box->setFocus();
        // F4 opens the combo's list from the keyboard.
        QTest::keyClick(box, Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        const QModelIndex highlighted = box->view()->currentIndex();
        EXPECT_EQ(highlighted.data().toString(), QLatin1String(c.highlighted));
        // The selection and the current index agree, so Return takes the item that is seen
        // highlighted.
        EXPECT_EQ(box->view()->selectionModel()->selectedIndexes().value(0), highlighted);
        if (c.down)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), QLatin1String(c.picked));
        // Lets the closed popup finish before the next case opens a new editor.
        test::Settle();
    }
}

// A certificate that cannot be opened is named with the reason: the file
// gone since the editor looked, a folder in its place, or no program to show
// it. Only a missing file disables Open.
TEST_F(LabEditorCells, ACertificateThatCannotBeOpenedIsNamedWithTheReason)
{
    const QDir coas(COAsFolder(settings.Datastore));
    const QString file = coas.filePath(QStringLiteral("REF-7_1_7_1.pdf"));
    // The boxes show the path with native separators.
    const QString shown = QDir::toNativeSeparators(file);
    const struct {
        const char* what;
        std::function<void()> after;  // once the editor has found the file
        bool opened;                  // what the desktop answers
        QString text;
        bool stillEnabled;
    } cases[] = {
        {"the file removed", [&] { QFile::remove(file); }, true,
         QStringLiteral("The certificate of analysis could not be opened: the file \"%1\" does not exist. Import "
                        "it again.")
             .arg(shown),
         false},
        {"a folder in its place",
         [&] {
             QFile::remove(file);
             QDir().mkpath(file);
         },
         true, QStringLiteral("The certificate of analysis could not be opened: \"%1\" is not a file.").arg(shown),
         false},
        {"no program to show it", nullptr, false,
         QStringLiteral("The certificate of analysis could not be opened: no program to show PDF files was found for "
                        "\"%1\". Install one.")
             .arg(shown),
         true},
    };
    store(SampleAnalysis(QStringLiteral("7_1")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This clears the folder that the second case leaves at the file's path before the file is
        // written again.
        QDir(file).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(coas.path()));
        test::WriteFileBytes(file, "%PDF-1.4 certificate");
        // The editor opens while the file exists, so Open starts enabled in every case.
        auto editor = openEditor(QStringLiteral("7_1"));
        ASSERT_TRUE(editor->OpenCOABtn->isEnabled());
        int handedOver = 0;
        editor->OpenDocument = [&](const QUrl&) {
            ++handedOver;
            return c.opened;
        };
        // `after` changes the file only after the editor has looked, so the editor's view is out
        // of date when Open is clicked.
        if (c.after)
            c.after();
        prompts.clear();
        QTest::mouseClick(editor->OpenCOABtn, Qt::LeftButton);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, c.text);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Certificate of Analysis"));
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        // In the first two cases the file is checked and refused before any hand-over. In the
        // third it is handed over once, and the desktop answers false.
        EXPECT_EQ(handedOver, c.opened ? 0 : 1);
        EXPECT_EQ(editor->OpenCOABtn->isEnabled(), c.stillEnabled);
    }
}

// The certificate follows its analysis: a save that changes the Lab
// Reference ID renames it, so that the analysis finds it when opened again.
// A file of the new name is never replaced, and the editor's copy leaves the
// certificate with the analysis it was copied from.
TEST_F(LabEditorCells, TheCertificateFollowsANewLabReferenceID)
{
    const QDir coas(COAsFolder(settings.Datastore));
    ASSERT_TRUE(QDir().mkpath(coas.path()));
    store(SampleAnalysis(QStringLiteral("7_1")));
    // Distinct contents ("first", "other") show which file ended up under which name.
    test::WriteFileBytes(coas.filePath(QStringLiteral("REF-7_1_7_1.pdf")), "first");
    auto editor = openEditor(QStringLiteral("7_1"));
    editor->LabReferenceEdit->setText(QStringLiteral("REF-A"));
    ASSERT_TRUE(editor->SaveData());
    // The file was renamed, not copied: only the new name remains.
    EXPECT_EQ(coas.entryList(QDir::Files), QStringList{QStringLiteral("REF-A_7_1.pdf")});
    EXPECT_EQ(editor->CertificatePath, coas.filePath(QStringLiteral("REF-A_7_1.pdf")));
    EXPECT_TRUE(editor->OpenCOABtn->isEnabled());
    EXPECT_TRUE(prompts.requests().empty());
    // A freshly opened editor finds the certificate at the renamed path.
    EXPECT_EQ(openEditor(QStringLiteral("7_1"))->CertificatePath, editor->CertificatePath);

    // A file of the new name is kept, and so is the certificate.
    test::WriteFileBytes(coas.filePath(QStringLiteral("REF-B_7_1.pdf")), "other");
    editor->LabReferenceEdit->setText(QStringLiteral("REF-B"));
    ASSERT_TRUE(editor->SaveData());
    // The save still succeeds; only the rename is skipped, and each file keeps its own content.
    EXPECT_EQ(test::ReadFileBytes(coas.filePath(QStringLiteral("REF-A_7_1.pdf"))), "first");
    EXPECT_EQ(test::ReadFileBytes(coas.filePath(QStringLiteral("REF-B_7_1.pdf"))), "other");
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Certificate Not Renamed"));
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("The certificate of analysis %1 was not renamed to %2, because a file of that name "
                             "exists already.")
                  .arg(QDir::toNativeSeparators(coas.filePath(QStringLiteral("REF-A_7_1.pdf"))),
                       QDir::toNativeSeparators(coas.filePath(QStringLiteral("REF-B_7_1.pdf")))));

    // The copy's own name gets no certificate of the analysis it came from.
    prompts.clear();
    // The copy is a new analysis; saving it under REF-C renames nothing, because the certificate
    // belongs to 7_1.
    editor->FileCopy->trigger();
    editor->LabReferenceEdit->setText(QStringLiteral("REF-C"));
    ASSERT_TRUE(editor->SaveData());
    EXPECT_EQ(coas.entryList(QDir::Files), QStringList({"REF-A_7_1.pdf", "REF-B_7_1.pdf"}));
    EXPECT_TRUE(prompts.requests().empty());

    // A certificate imported before the first save follows the ID it is saved with.
    auto fresh = newEditor();
    FillRequired(*fresh);
    const QString pdf = folder.file(QStringLiteral("chosen.pdf"));
    test::WriteFileBytes(pdf, "fresh");
    ScopedFileChooser chooser([&](FileChoice, const QString&, const QString&, const QString&) { return pdf; });
    fresh->ImportCOA->trigger();
    // The imported file is named after what FillRequired set and the new key 7_3, the next one
    // after 7_1 and 7_2.
    EXPECT_TRUE(QFileInfo::exists(coas.filePath(QStringLiteral("R-1_7_3.pdf"))));
    fresh->LabReferenceEdit->setText(QStringLiteral("R-2"));
    ASSERT_TRUE(fresh->SaveData());
    // The first save moved the file to the saved ID's name; no copy is left under R-1.
    EXPECT_FALSE(QFileInfo::exists(coas.filePath(QStringLiteral("R-1_7_3.pdf"))));
    EXPECT_EQ(test::ReadFileBytes(coas.filePath(QStringLiteral("R-2_7_3.pdf"))), "fresh");
}

TEST_F(LabEditorCells, LabReferenceIDUniquenessAndCaption)
{
    store(SampleAnalysis(QStringLiteral("7_1")));
    store(SampleAnalysis(QStringLiteral("7_2")));
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Lab Analysis - REF-7_1"));
    struct Case {
        const char* typed;
        bool forceUnique;
        const char* kept;
        bool refused;
    };
    // Retyping the analysis's own ID is no clash. REF-7_2 belongs to 7_2, so under ForceUnique it
    // is refused and the text goes back to REF-7_1. Without ForceUnique it is kept.
    const Case cases[] = {{"REF-7_1", true, "REF-7_1", false},
                          {"REF-7_2", true, "REF-7_1", true},
                          {"REF-7_2", false, "REF-7_2", false},
                          {"REF-new", true, "REF-new", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        settings.ForceUnique = c.forceUnique;
        editor->LabReferenceEdit->setFocus();
        editor->LabReferenceEdit->selectAll();
        QTest::keyClicks(editor->LabReferenceEdit, QString::fromLatin1(c.typed));
        // Return commits the typed ID, which runs the uniqueness check.
        QTest::keyClick(editor->LabReferenceEdit, Qt::Key_Return);
        EXPECT_EQ(editor->LabReferenceEdit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(captions(), c.refused ? QStringList{"Lab Reference ID is not Unique"} : QStringList{});
        // The caption follows whichever ID was kept.
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Lab Analysis - ") + QString::fromLatin1(c.kept));
    }
}

TEST_F(LabEditorCells, TheEditorsCopyIsANewAnalysis)
{
    auto editor = openSample(QStringLiteral("7_1"));
    // A freshly opened analysis has nothing to save, so Save is disabled while Copy is enabled.
    EXPECT_FALSE(editor->FileSave1->isEnabled());
    EXPECT_TRUE(editor->FileCopy->isEnabled());
    editor->FileCopy->trigger();
    // The copy takes the next key, 7_2, and an empty Lab Reference ID, so its own name must be
    // given.
    EXPECT_EQ(editor->LabSampleID, QStringLiteral("7_2"));
    EXPECT_TRUE(editor->LabReferenceEdit->text().isEmpty());
    EXPECT_TRUE(editor->FileSave1->isEnabled());
    // A copy cannot be copied again until it is saved.
    EXPECT_FALSE(editor->FileCopy->isEnabled());
    editor->LabReferenceEdit->setText(QStringLiteral("REF-copy"));
    ASSERT_TRUE(editor->SaveData());
    EXPECT_EQ(catalogue.Count(), 2);
    const TLabData copy = stored(QStringLiteral("7_2"));
    EXPECT_EQ(copy.LabReferenceID, QStringLiteral("REF-copy"));
    // Results and tracking come over from the original unchanged.
    EXPECT_EQ(copy.Results.size(), 2u);
    EXPECT_EQ(copy.Tracking.DateReceivedByLab, 45990.4);
    EXPECT_EQ(stored(QStringLiteral("7_1")).LabReferenceID, QStringLiteral("REF-7_1"));
}

TEST_F(LabEditorCells, TrackingRowsAndTheShippingCompany)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    EXPECT_EQ(editor->TrackingModel->text(kShippingCompanyRow), QStringLiteral("FastShip"));
    EXPECT_EQ(editor->TrackingModel->text(kStoragePeriodRow), QStringLiteral("30 days"));
    // The disposal date row stays hidden while the sample is not disposed.
    EXPECT_TRUE(editor->TrackingGrid->isRowHidden(kDateDisposedRow));
    // Info shows the company of that name in the company dialog's view of one
    // company; a name that is in no company shows an empty panel.
    QStringList shown;
    // Records title, company name and phone, which show which company the dialog was opened on.
    auto showCompany = [&shown](QDialog& dialog) {
        auto& view = dynamic_cast<TORVOCompanyForm&>(dialog);
        view.FormActivate();
        EXPECT_FALSE(view.ShowList);
        EXPECT_EQ(view.CompanyType, kShippingCompanies);
        shown << view.windowTitle() + QStringLiteral(": ") + view.CompanyEdit->text() + QStringLiteral(", ")
                     + view.Phone1Edit->text();
        return int(QDialog::Accepted);
    };
    expectDialog(showCompany);
    QTest::mouseClick(editor->ShipInfoBtn, Qt::LeftButton);
    // No company has this name; the dialog still opens, with empty fields and no error box.
    editor->TrackingModel->setValue(kShippingCompanyRow, QStringLiteral("Gone Couriers"));
    expectDialog(showCompany);
    QTest::mouseClick(editor->ShipInfoBtn, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"Shipping Companies: FastShip, 555-9000", "Shipping Companies: , "}));
    EXPECT_TRUE(prompts.requests().empty());
    // The known company is put back so that the disposal steps start from the fixture's state.
    editor->TrackingModel->setValue(kShippingCompanyRow, QStringLiteral("FastShip"));

    // "Yes" shows the disposal rows and marks the disposal e-mail; "No" takes both back.
    test::TypeIntoCell(*editor->TrackingGrid, kDisposedRow, 0, QStringLiteral("Y"));
    EXPECT_FALSE(editor->TrackingGrid->isRowHidden(kDateDisposedRow));
    // After "Y" the disposal rows show, and the flag for the disposal e-mail is set.
    EXPECT_TRUE(editor->DisposedChanged);
    test::TypeIntoCell(*editor->TrackingGrid, kDisposedRow, 0, QStringLiteral("N"));
    EXPECT_TRUE(editor->TrackingGrid->isRowHidden(kDisposalMethodRow));
    EXPECT_FALSE(editor->DisposedChanged);

    // No shipping company: the box says so.
    editor->TrackingModel->setValue(kShippingCompanyRow, QString());
    prompts.clear();
    QTest::mouseClick(editor->ShipInfoBtn, Qt::LeftButton);
    EXPECT_EQ(captions(), QStringList{"No Shipping Company"});
}

TEST_F(LabEditorCells, TheContainerLookupFillsTheContainerRows)
{
    auto editor = newEditor();
    FillRequired(*editor);
    // The analysis is saved first, so Saved going false below is due to the lookup alone.
    ASSERT_TRUE(editor->SaveData());
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOContainerForm&>(dialog);
        picker.FormActivate();
        // The picker is opened on the analysis's parameter group, "Metals".
        EXPECT_EQ(picker.ParameterName, QStringLiteral("Metals"));
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Parameter"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(editor->LookuoContainerBtn, Qt::LeftButton);
    EXPECT_EQ(editor->InfoModel->text(kContainerRow), QStringLiteral("HDPE bottle"));
    EXPECT_EQ(editor->InfoModel->text(kContainerSizeRow), QStringLiteral("500"));
    // The units combo follows the picked container's units.
    EXPECT_EQ(editor->SizeUnitsCombo->currentText(), QStringLiteral("mL"));
    EXPECT_EQ(editor->InfoModel->text(kPreservativeRow), QStringLiteral("HNO3"));
    EXPECT_FALSE(editor->Saved);
    // Cancel changes nothing.
    editor->InfoModel->setData(editor->InfoModel->index(kContainerRow, 0), QStringLiteral("Jar"));
    QTest::mouseClick(editor->LookuoContainerBtn, Qt::LeftButton);
    EXPECT_EQ(editor->InfoModel->text(kContainerRow), QStringLiteral("Jar"));
}

TEST_F(LabEditorCells, HelpOpensTheEditorsPage)
{
    // Help is pointed at the project's help folder, resolved relative to the test fixtures.
    ScopedHelpFolder helpFolder(test::FixturePath(QStringLiteral("../../help")));
    std::vector<QUrl> opened;
    ScopedHelpOpener opener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto editor = newEditor();
    editor->HelpAbout1->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // The editor's help page is 7528.html.
    EXPECT_EQ(opened[0].fileName(), QStringLiteral("7528.html"));
    // No box means the page was found and opened.
    EXPECT_TRUE(prompts.requests().empty());
}

}  // namespace
