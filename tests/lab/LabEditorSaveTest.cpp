// Saving in the lab editor: what is stored, when the tracking e-mails go, and
// what a failure leaves behind.
#include "LabEditorFixture.h"

#include "lab/AccessPersonnelModel.h"
#include "lab/CaptionGridModel.h"
#include "lab/DateCellEdit.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "lists/PersonnelForm.h"
#include "platform/DateText.h"
#include "support/SmtpPeer.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

using namespace orvo;
using orvo::test::SmtpPeer;
using ::testing::HasSubstr;

namespace {

class LabEditorSave : public test::LabEditorTest {
protected:
    // Only the port changes, so the tracking e-mails a save sends reach this peer and
    // `peer.messages()` can list them. The other mail settings stay as the fixture set them.
    void useMailServer(const SmtpPeer& peer) { settings.Port = peer.port(); }

    // Moves a tracking date by a day through its date editor (back, or on
    // from the first of a month) and gives the new date.
    QDate changeDay(TORVOLabForm& editor, int row)
    {
        // Opens the cell editor of column 0 in the given row. If that editor is not a
        // `DateCellEdit`, `qobject_cast` gives null: the expectation below reports the row, and
        // the function returns an invalid `QDate`, so the caller's comparisons fail instead of
        // crashing.
        auto* dateEdit = qobject_cast<DateCellEdit*>(test::OpenCellEditor(*editor.TrackingGrid, row, 0));
        EXPECT_NE(dateEdit, nullptr) << "row " << row;
        if (!dateEdit)
            return {};
        // The new date always differs from the loaded one, so the save sees a change. On the 15th,
        // Down gives the 14th; on the 1st, Up gives the 2nd, because stepping back from the 1st
        // would leave the month.
        test::PressKey(dateEdit->date().day() > 1 ? Qt::Key_Down : Qt::Key_Up);
        // Read before Return commits it, so the returned date is exactly what the editor held when
        // it closed.
        const QDate chosen = dateEdit->date();
        test::PressKey(Qt::Key_Return);
        // Lets queued events run, so the committed date reaches the tracking model before the
        // caller reads the row's text.
        test::Settle();
        return chosen;
    }
};

// A cell being typed is a change: Ctrl+S and the Save button commit it and
// save, without the cell being left first.
TEST_F(LabEditorSave, SaveWhileACellIsBeingTypedCommitsAndSavesIt)
{
    // Each path works on its own sample (7_1 or 7_2), so one pass's saved value cannot make the
    // other pass succeed.
    for (const bool shortcut : {true, false}) {
        SCOPED_TRACE(shortcut ? "Ctrl+S" : "the Save button");
        const QString key = shortcut ? QStringLiteral("7_1") : QStringLiteral("7_2");
        auto editor = openSample(key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->ResultsSheet);
        QWidget* cell = test::OpenCellEditor(*editor->LimitGrid, 0, kConcentrationColumn);  // Arsenic
        ASSERT_NE(qobject_cast<QLineEdit*>(cell), nullptr);
        // Ctrl+A selects the cell's current text, so the typed "3.2" replaces it instead of being
        // appended to the old value.
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        test::TypeText(QStringLiteral("3.2"));
        // Typing alone, with the cell still open, already enables Save; the commit happens only
        // when Ctrl+S or the button is used.
        EXPECT_TRUE(editor->FileSave1->isEnabled());
        if (shortcut)
            test::PressKey(Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(editor->ToolBar->widgetForAction(editor->FileSave1), Qt::LeftButton);
        test::Settle();
        EXPECT_TRUE(editor->Saved);
        // Read back from the database, not from the editor, so this proves the open cell's text
        // was committed before the store.
        EXPECT_DOUBLE_EQ(stored(key).Results[0].Concentration, 3.2);
    }
}

TEST_F(LabEditorSave, ChangedReceivedAndAnalysedDatesSendBothEmails)
{
    SmtpPeer peer;
    useMailServer(peer);
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    // Received first, then analysed. Each `changeDay` commits and settles before the next editor
    // opens, so both changes are in the model when `SaveData` runs.
    const QDate receivedDate = changeDay(*editor, kDateReceivedRow);
    const QDate analysedDate = changeDay(*editor, kDateAnalysedRow);
    EXPECT_EQ(receivedDate, DateFromDayNumber(45989));
    EXPECT_EQ(analysedDate, DateFromDayNumber(46000));
    const QString received = editor->TrackingModel->text(kDateReceivedRow);
    const QString analysed = editor->TrackingModel->text(kDateAnalysedRow);
    // The rows show the short date text. The same strings are then expected inside the e-mail
    // bodies, so the bodies and the grid must agree.
    EXPECT_EQ(received, ShortDateText(receivedDate));
    EXPECT_EQ(analysed, ShortDateText(analysedDate));

    // `ASSERT`, so the reads of the stored record and of the mails below never run after a failed
    // save.
    ASSERT_TRUE(editor->SaveData());
    const TLabData now = stored(QStringLiteral("7_1"));
    EXPECT_EQ(now.Tracking.DateReceivedByLab, 45989);
    EXPECT_EQ(now.DateAnalysed, 46000);

    const auto mails = peer.messages();
    // One e-mail per changed date, in the order received then analysed; the indexes below rely on
    // that order.
    ASSERT_EQ(mails.size(), 2u);
    // The four lines both bodies begin with; each body then adds its own date and details.
    const QString lines = QStringLiteral(
        "\n   Project ID: P-1\n   Sample Number: S-1\n   Lab Reference ID: REF-7_1"
        "\n   Parameters: Metals");
    EXPECT_EQ(mails[0].subject, QStringLiteral("Lab sample received"));
    EXPECT_EQ(mails[0].rcptTos, QStringList{"results@acme.test"});
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("lab@zemo.test"));
    // The mail arrives with CRLF line ends as SMTP sends them. They are turned into "\n" before
    // comparing, so the expected text can be written with plain "\n".
    EXPECT_EQ(QString::fromUtf8(QByteArray(mails[0].body).replace("\r\n", "\n")),
              lines + "\n   Date Received: " + received
                  + "\n   Laboratory: ZEMO Labor\n   COC: \n   Container: 500 mL \n   Preservative: "
                    "\n   Arrival Temperature: 4.5");
    EXPECT_EQ(mails[1].subject, QStringLiteral("Lab sample analysed"));
    EXPECT_EQ(QString::fromUtf8(QByteArray(mails[1].body).replace("\r\n", "\n")),
              lines + "\n   Date Analysed: " + analysed + "\n   Laboratory: ZEMO Labor");
    EXPECT_TRUE(editor->Saved);
    // The save told the main window it was busy, and then that it was done.
    EXPECT_EQ(editor->CloseResult, QDialog::Accepted);
    // `busyCalls` records each busy notice in call order: exactly one on, then one off, with
    // nothing left switched on.
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
}

TEST_F(LabEditorSave, AFailedStoreIsNotReportedAsSaved)
{
    SmtpPeer peer;
    useMailServer(peer);
    // The analysis is stored before any editor opens. `before` is the catalogue's copy, which both
    // the catalogue and the database must still equal after each failed save.
    store(SampleAnalysis(QStringLiteral("7_1")));
    const TLabData before = catalogue.Find(QStringLiteral("7_1"))->GetLabData();
    // With `failOn` set for the LX_LabTracking table, every `SaveData` below is expected to fail.
    failOn("LX_LabTracking");

    // The opened case updates an existing record. The new case goes through `PrepareCopy`, so a
    // failed insert must not leave a half-added entry behind.
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew ? "a new analysis" : "an opened analysis");
        // Cleared on each pass, so the caption checks see only this pass's messages.
        prompts.clear();
        auto editor = isNew ? newEditor() : openEditor(QStringLiteral("7_1"));
        if (isNew) {
            // A copy of the stored analysis under a new key and reference.
            editor->CurrentLabResult = catalogue.Find(QStringLiteral("7_1"));
            editor->LoadAnalysis();
            editor->PrepareCopy();
            editor->LabReferenceEdit->setText(QStringLiteral("REF-new"));
        }
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->TrackingSheet);
        changeDay(*editor, kDateReceivedRow);
        // Counted after the editor is set up, so an entry added to the catalogue by the failed
        // save would show up as one more.
        const int entries = catalogue.Count();

        EXPECT_FALSE(editor->SaveData());
        EXPECT_FALSE(editor->Saved);
        // Save stays enabled and `Saved` stays false, so the person can try again after the
        // failure.
        EXPECT_TRUE(editor->FileSave1->isEnabled());
        EXPECT_EQ(editor->CloseResult, QDialog::Rejected);
        EXPECT_EQ(catalogue.Count(), entries);
        EXPECT_EQ(catalogue.Find(QStringLiteral("7_1"))->GetLabData(), before);
        EXPECT_EQ(stored(QStringLiteral("7_1")), before);
        // Only the 7_1 record exists: the copy's insert left no row behind.
        EXPECT_EQ(storedCount(), 1);
        // Tracking e-mails go only after a store succeeds, so a failed one sends none.
        EXPECT_TRUE(peer.messages().empty());
        EXPECT_TRUE(captions().contains(QStringLiteral("ZovuvOvodora Class Error")));

        // Close still asks; No closes without saving.
        prompts.queue(PromptAnswer::No);
        // The queued No answers the "Not Saved" question; the editor then closes without saving
        // and with a `Rejected` result.
        editor->FileClose->trigger();
        EXPECT_TRUE(captions().contains(QStringLiteral("Not Saved")));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->result(), QDialog::Rejected);
    }
}

TEST_F(LabEditorSave, AnUnsentTrackingEmailDoesNotUndoTheSave)
{
    // The peer is destroyed at the end of this block, so its port has nothing answering when the
    // save tries to send.
    int closedPort = 0;
    {
        SmtpPeer gone;
        closedPort = gone.port();
    }
    settings.Port = closedPort;
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    // Changing two tracking dates asks for two e-mails, both of which must fail to send.
    const QDate storedDate = changeDay(*editor, kDateStoredRow);
    const QDate analysedDate = changeDay(*editor, kDateAnalysedRow);

    ASSERT_TRUE(editor->SaveData());
    EXPECT_TRUE(editor->Saved);
    // `DayNumberFromDate` converts the chosen dates back into the day numbers the record stores,
    // so the store is checked as done despite the failed mail.
    EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateSampleStored, DayNumberFromDate(storedDate));
    EXPECT_EQ(stored(QStringLiteral("7_1")).DateAnalysed, DayNumberFromDate(analysedDate));
    // One message names both e-mails that did not go.
    ASSERT_EQ(prompts.requests().size(), 1u);
    const PromptRequest& box = prompts.requests()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Tracking E-mails Not Sent"));
    EXPECT_THAT(box.text.toStdString(),
                HasSubstr("The lab analysis has been saved, but these tracking e-mails could not be sent:"));
    EXPECT_THAT(box.text.toStdString(), HasSubstr("\nLab sample stored: "));
    EXPECT_THAT(box.text.toStdString(), HasSubstr("\nLab sample analysed: "));
    // Saved: closing does not ask again.
    editor->FileClose->trigger();
    // No new prompt: after a successful save, closing does not ask "Not Saved" again, and the
    // result is `Accepted`.
    EXPECT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
}

TEST_F(LabEditorSave, OpeningAndSavingUnchangedKeepsEverything)
{
    SmtpPeer peer;
    useMailServer(peer);
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    // Texts that are no items of their drop-downs, and IDs no entry has.
    analysis.ContainerVolumeUnits = QStringLiteral("gallon");
    analysis.ArrivalTemperatureUnits = QStringLiteral("Kelvin");
    analysis.Matrix = QStringLiteral("Sludge");
    analysis.Tracking.StoragePeriodID = 42;
    analysis.Tracking.ShippingCompanyID = 77;
    analysis.Tracking.MethodSent = QStringLiteral("Pigeon");
    // Fractional day numbers must come back exactly, not cut to whole days by the date rows.
    analysis.Tracking.DateAnalysisSent = 45999.123;
    analysis.Tracking.ExtractionDate = 45995.5;
    analysis.AccessRights.Restricted = true;
    analysis.AccessRights.RestrictionType = QStringLiteral("Level");
    analysis.AccessRights.RestrictionLevel = QStringLiteral("Lab Manager");
    // The `USID` of "0" must survive the round trip unchanged.
    analysis.USID = QStringLiteral("0");
    store(analysis);

    auto editor = openEditor(QStringLiteral("7_1"));
    // Loading alone is not a change: the editor starts out saved.
    EXPECT_TRUE(editor->Saved);
    // The combos show the stored texts even though they are no items of their lists, so saving
    // writes those texts back instead of an item.
    EXPECT_EQ(editor->SizeUnitsCombo->currentText(), QStringLiteral("gallon"));
    EXPECT_EQ(editor->TempUnitsCombo->currentText(), QStringLiteral("Kelvin"));
    EXPECT_EQ(editor->RestrictLevelCombo->currentText(), QStringLiteral("Lab Manager"));
    // Saved with no edit at all; everything below compares the reread record with what was stored.
    ASSERT_TRUE(editor->SaveData());
    TLabData now = stored(QStringLiteral("7_1"));
    EXPECT_EQ(now.Tracking, analysis.Tracking);
    EXPECT_EQ(now.DateAnalysed, analysis.DateAnalysed);
    EXPECT_EQ(now.AccessRights, analysis.AccessRights);
    EXPECT_EQ(now.ContainerVolumeUnits, analysis.ContainerVolumeUnits);
    EXPECT_EQ(now.ArrivalTemperatureUnits, analysis.ArrivalTemperatureUnits);
    EXPECT_EQ(now.Matrix, analysis.Matrix);
    // The results take the limits they were compared with (a sludge sample
    // against the set the analysis names); nothing else changes.
    TLabData expected = analysis;
    // Only the two results' `Limit` fields may differ from what was stored.
    expected.Results[0].Limit = 0.01;
    expected.Results[1].Limit = 0.015;
    EXPECT_EQ(now.Results, expected.Results);
    // The whole-record comparison also catches fields the checks above do not name.
    EXPECT_EQ(now, expected);
    // No tracking date changed, so the save sends no e-mail and asks nothing.
    EXPECT_TRUE(peer.messages().empty());
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(LabEditorSave, AReceiptWhileTheEditorIsOpenIsKept)
{
    struct Case {
        const char* what;
        bool personChangesCell;
    };
    for (const Case c : {Case{"cell untouched", false}, Case{"cell changed", true}}) {
        SCOPED_TRACE(c.what);
        // A separate key per case, so the first pass's receipt and save do not leak into the
        // second.
        const QString key = c.personChangesCell ? QStringLiteral("7_2") : QStringLiteral("7_1");
        TLabData analysis = SampleAnalysis(key);
        analysis.Tracking.DateAnalysisSent = 46003;
        store(analysis);
        auto editor = openEditor(key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->TrackingSheet);
        if (c.personChangesCell)
            changeDay(*editor, kDateAnalysisReceivedRow);  // nothing there yet: from today's date
        // The cell's text after any change. In the untouched case it is whatever the editor loaded
        // when it opened.
        const QString typed = editor->TrackingModel->text(kDateAnalysisReceivedRow);
        // The receipt check records the client's receipt in the catalogue
        // and the database while the editor is open.
        LabResult* entry = catalogue.Find(key);
        // Changes the catalogue entry directly and writes it with `SaveLab`, while the editor
        // still holds the older tracking data it loaded.
        TLabData receipt = entry->GetLabData();
        receipt.Tracking.DateAnalysisReceived = 46004.5;
        entry->SetLabData(receipt);
        ASSERT_TRUE(entry->SaveLab());

        // A change elsewhere (COC), so the save really writes the record.
        editor->InfoModel->setData(editor->InfoModel->index(kCOCRow, 0), QStringLiteral("C-9"));
        ASSERT_TRUE(editor->SaveData());
        const TLabData now = stored(key);
        EXPECT_EQ(now.COC, QStringLiteral("C-9"));
        // A changed cell wins with the typed date. An untouched one must not overwrite 46004.5
        // with the value loaded when the editor opened.
        if (c.personChangesCell)
            EXPECT_EQ(ShortDateText(now.Tracking.DateAnalysisReceived), typed);
        else
            EXPECT_EQ(now.Tracking.DateAnalysisReceived, 46004.5);
    }
}

TEST_F(LabEditorSave, SavingANewAnalysisTwiceAddsOneEntry)
{
    auto editor = newEditor();
    // The first new analysis takes key 7_1, which all the later reads use.
    EXPECT_EQ(editor->LabSampleID, QStringLiteral("7_1"));
    editor->LabReferenceEdit->setText(QStringLiteral("R-1"));
    ASSERT_TRUE(editor->ClientCombo->rows() > 0);
    editor->ClientCombo->selectRow(0);
    for (const auto& [row, text] :
         std::vector<std::pair<int, QString>>{{kProjectIDRow, "P-1"}, {kSampleNumberRow, "S-1"}, {kMatrixRow, "Water"}})
        editor->InfoModel->setData(editor->InfoModel->index(row, 0), text);
    editor->ParametersCombo->setCurrentText(QStringLiteral("Metals"));

    ASSERT_TRUE(editor->SaveData());
    // After the first save the analysis is no longer new. The second save therefore updates the
    // same record: one catalogue entry and one stored row.
    EXPECT_FALSE(editor->IsNewAnalysis);
    EXPECT_TRUE(editor->FileCopy->isEnabled());
    editor->InfoModel->setData(editor->InfoModel->index(kCOCRow, 0), QStringLiteral("C-2"));
    ASSERT_TRUE(editor->SaveData());
    EXPECT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("7_1")).COC, QStringLiteral("C-2"));
    EXPECT_EQ(stored(QStringLiteral("7_1")).ClientID, 1);
    EXPECT_EQ(stored(QStringLiteral("7_1")).USID, QStringLiteral("0"));
}

TEST_F(LabEditorSave, ValidationBlocksTheSaveAndListsTheRules)
{
    auto editor = newEditor();
    // A blank new analysis fails validation: one "Invalid Data" message, six failed rules listed,
    // and nothing stored anywhere.
    EXPECT_FALSE(editor->SaveData());
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("The data has not been entered correctly. Check the validation results."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Data"));
    EXPECT_EQ(editor->ValidationList->count(), 6);
    EXPECT_FALSE(editor->ValidateGroupBox->isHidden());
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(catalogue.Count(), 0);

    // Close on unsaved work asks; Yes with failing rules keeps the dialog open.
    editor->LabReferenceEdit->setText(QStringLiteral("R-1"));
    // Commits the typed reference into the data, so the editor counts as unsaved and Close asks.
    editor->CommitEditors();
    ASSERT_FALSE(editor->Saved);
    prompts.clear();
    // Yes to "Not Saved" tries a save. That save still fails validation, so "Invalid Data" follows
    // and the dialog stays open.
    prompts.queue(PromptAnswer::Yes);
    test::ShowActive(*editor);
    editor->FileClose->trigger();
    EXPECT_EQ(captions(), (QStringList{"Not Saved", "Invalid Data"}));
    EXPECT_TRUE(editor->isVisible());
}

// Once the rules pass, the failed rules of an earlier try are gone: a save
// or a validation that passes leaves no empty results panel behind.
TEST_F(LabEditorSave, TheValidationResultsGoOnceTheRulesPass)
{
    for (const bool byValidate : {true, false}) {
        SCOPED_TRACE(byValidate ? "Validate" : "Save");
        auto editor = newEditor();
        test::ShowActive(*editor);
        // The first save fails and shows the results panel, so there is an earlier failure for the
        // later pass to clear.
        ASSERT_FALSE(editor->SaveData());
        ASSERT_FALSE(editor->ValidateGroupBox->isHidden());
        // With the required fields filled, either Validate or Save passes the rules and must hide
        // the panel and empty its list.
        FillRequired(*editor);
        (byValidate ? editor->Validate : editor->FileSave1)->trigger();
        EXPECT_TRUE(editor->ValidateGroupBox->isHidden());
        EXPECT_EQ(editor->ValidationList->count(), 0);
    }
}

// An administrator who restricts an analysis to another person is asked
// before the save locks them out, whether Ctrl+S or closing saves: No keeps
// the editor open with nothing stored, Yes stores the restriction. Once they
// are out, a later save asks nothing more.
TEST_F(LabEditorSave, ASaveThatLocksOutThePersonSavingAsksFirst)
{
    const struct {
        const char* what;
        bool byClosing;
        PromptAnswer answer;
    } cases[] = {
        {"Ctrl+S, No", false, PromptAnswer::No},
        {"Ctrl+S, Yes", false, PromptAnswer::Yes},
        {"closing, No", true, PromptAnswer::No},
        {"closing, Yes", true, PromptAnswer::Yes},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `++number` runs first, giving the keys 7_1 to 7_4, one per case. A case answered Yes
        // therefore never changes the record another case reads.
        const QString key = QStringLiteral("7_%1").arg(++number);
        auto editor = openSample(key);
        const TLabData before = stored(key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->AccessSheet);
        test::ClickCheckBox(*editor->RestrictedCheckBox);
        ASSERT_TRUE(test::ChooseWithKeys(*editor->RestrictTypeCombo, QStringLiteral("Personnel")));
        // Answers the next dialog `RunDialog` shows, the personnel picker. It chooses the entry at
        // index 1, not the editor's own person, and accepts.
        expectDialog([](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOPersonnelForm&>(dialog);
            picker.FormActivate();
            picker.PersonnelComboBox->setCurrentIndex(1);  // Marie Curie; the editor's person is Ada Byron
            picker.PersonnelComboBoxChange();
            return int(QDialog::Accepted);
        });
        // The button opens the picker answered above, which adds exactly one restricted person.
        QTest::mouseClick(editor->AddRestrictedPersonnelBtn, Qt::LeftButton);
        ASSERT_EQ(editor->PersonnelModel->rowCount(), 1);

        prompts.clear();
        // Closing asks "Not Saved" first (answered Yes) and then the access question. Ctrl+S asks
        // only the access question.
        if (c.byClosing) {
            prompts.queue(PromptAnswer::Yes);  // save it now
            prompts.queue(c.answer);
            QTest::mouseClick(editor->ToolBar->widgetForAction(editor->FileClose), Qt::LeftButton);
        } else {
            prompts.queue(c.answer);
            test::PressKey(Qt::Key_S, Qt::ControlModifier);
        }
        test::Settle();

        // Checks the order of the questions as well as their number.
        ASSERT_EQ(captions(), c.byClosing ? (QStringList{"Not Saved", "Access Rights"}) : QStringList{"Access Rights"});
        const PromptRequest& asked = prompts.requests().back();
        EXPECT_EQ(asked.text, QStringLiteral("After this save you will no longer have access rights to this lab "
                                             "analysis: you can not open it again, and only a person who has "
                                             "access can change that. Save it anyway?"));
        // No is the default, so pressing Enter does not lock the person out.
        EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
        EXPECT_EQ(asked.defaultAnswer, PromptAnswer::No);
        // No leaves the stored record and the whole access setting in the editor as they were,
        // with the editor still open and unsaved.
        if (c.answer == PromptAnswer::No) {
            EXPECT_EQ(stored(key), before);
            EXPECT_FALSE(editor->Saved);
            EXPECT_TRUE(editor->FileSave1->isEnabled());
            EXPECT_TRUE(editor->isVisible());
            EXPECT_TRUE(editor->RestrictedCheckBox->isChecked());
            EXPECT_EQ(editor->PersonnelModel->rowCount(), 1);
            continue;
        }
        const TLabData now = stored(key);
        EXPECT_TRUE(now.AccessRights.Restricted);
        ASSERT_EQ(now.AccessRights.Personnel.size(), 1u);
        // Person 2 is the one picked. Person 1, even as an administrator, has no access to the
        // stored record.
        EXPECT_EQ(now.AccessRights.Personnel[0].PersonnelID, 2);
        EXPECT_FALSE(HasLabAccess(now, 1, PrivilegeLevel::Administrator));
        // Ctrl+S leaves the editor open, while the closing path closes it after the save.
        EXPECT_EQ(editor->isVisible(), !c.byClosing);
        if (c.byClosing)
            continue;
        // The stored record already leaves this person out, so a later save does not ask again.
        prompts.clear();
        editor->InfoModel->setData(editor->InfoModel->index(kProjectIDRow, 0), QStringLiteral("P-2"));
        EXPECT_TRUE(editor->SaveData());
        EXPECT_TRUE(prompts.requests().empty());
        EXPECT_EQ(stored(key).ProjectID, QStringLiteral("P-2"));
    }
}

// A copy is a new analysis: its first save asks as any save that leaves the
// person saving without access does, even when the analysis it was copied
// from already kept them out. No stores nothing and keeps the editor open.
TEST_F(LabEditorSave, TheFirstSaveOfACopyAsksAsAnySaveDoes)
{
    TLabData source = SampleAnalysis(QStringLiteral("7_1"));
    // The source is restricted to another person only, so the person saving already has no access
    // to it.
    source.AccessRights.Restricted = true;
    source.AccessRights.RestrictionType = QStringLiteral("Personnel");
    source.AccessRights.Personnel = {lists.Personnel[1]};  // Marie Curie; the editor's person is Ada Byron
    store(source);
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    ASSERT_TRUE(editor->FileCopy->isEnabled());
    QTest::mouseClick(editor->ToolBar->widgetForAction(editor->FileCopy), Qt::LeftButton);
    ASSERT_TRUE(editor->IsNewAnalysis);
    editor->LabReferenceEdit->setFocus();
    test::TypeText(QStringLiteral("REF-COPY"));
    const QString key = editor->LabSampleID;
    ASSERT_NE(key, QStringLiteral("7_1"));
    const int before = storedCount();

    const QString question = QStringLiteral(
        "After this save you will no longer have access rights to this lab "
        "analysis: you can not open it again, and only a person who has access "
        "can change that. Save it anyway?");
    // The first answer is No: nothing may be stored, and the editor stays new and open.
    prompts.queue(PromptAnswer::No);
    test::PressKey(Qt::Key_S, Qt::ControlModifier);
    test::Settle();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, question);
    EXPECT_EQ(prompts.requests()[0].defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(storedCount(), before);
    // The copy's key never reached the catalogue.
    EXPECT_EQ(catalogue.Find(key), nullptr);
    EXPECT_FALSE(editor->Saved);
    // Still new, so the next Ctrl+S asks the same question again instead of being treated as a
    // later save.
    EXPECT_TRUE(editor->IsNewAnalysis);
    EXPECT_TRUE(editor->isVisible());

    prompts.clear();
    prompts.queue(PromptAnswer::Yes);
    test::PressKey(Qt::Key_S, Qt::ControlModifier);
    test::Settle();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, question);
    // Yes stores exactly one new record: the copy, with the typed reference and no access for
    // person 1.
    EXPECT_EQ(storedCount(), before + 1);
    const TLabData copy = stored(key);
    EXPECT_EQ(copy.LabReferenceID, QStringLiteral("REF-COPY"));
    EXPECT_FALSE(HasLabAccess(copy, 1, PrivilegeLevel::Administrator));
    EXPECT_TRUE(editor->Saved);
}

}  // namespace
