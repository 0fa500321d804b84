// The editor's validation, saving and closing.
#include "lab/LabForm.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "delivery/TrackingEmails.h"
#include "lab/CaptionGridModel.h"
#include "lab/CatalogueStore.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/LabValidation.h"
#include "lab/TrackingRows.h"
#include "platform/Guarded.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace orvo {

bool TORVOLabForm::CommitEditors()
{
    // A grid whose editor refuses its value stops the commit, so callers act only on accepted
    // values.
    for (EditorGridView* grid : {InfoGrid, LimitGrid, QAQCGrid, TrackingGrid})
        if (!grid->commitOpenEditor())
            return false;
    // A reference typed but not yet confirmed, for example when Save is pressed without leaving
    // the field, is confirmed here.
    if (LabReferenceEdit->text() != m_confirmedReference)
        LabReferenceEditValueValidate();
    return true;
}

bool TORVOLabForm::ValidateData()
{
    LabEntries entries;
    entries.LabReferenceID = LabReferenceEdit->text();
    if (const SCompanies* client = SelectedClient())
        entries.Client = client->CompanyName.isEmpty() ? QString::number(client->CompanyID) : client->CompanyName;
    entries.ProjectID = InfoModel->text(kProjectIDRow);
    entries.SampleNumber = InfoModel->text(kSampleNumberRow);
    entries.Matrix = InfoModel->text(kMatrixRow);
    entries.Parameters = ParametersCombo->currentText();
    entries.DateAnalysed = TrackingModel->text(kDateAnalysedRow);
    entries.ClientEmail = ClientInfoModel->text(kClientEmailRow);
    // The rights are gathered into a scratch TLabData only to test whether they leave nobody with
    // access.
    TLabData access;
    StoreAccessRights(access);
    entries.RestrictedToNobody = RestrictedToNobody(access.AccessRights);

    // SendMode is true only while a delivery runs, so the rules can differ for sending.
    const QStringList failed = ValidateLabEntries(entries, *Context.Settings, SendMode);
    ValidationList->clear();
    ValidationList->addItems(failed);
    if (failed.isEmpty()) {
        // The rules of an earlier try pass now: no empty panel stays behind.
        ValidateGroupBox->hide();
        return true;
    }
    showValidationResults();
    // The Information sheet is brought forward, so the list of failed rules is in view.
    PageControl->setCurrentWidget(InfoSheet);
    return false;
}

void TORVOLabForm::storeControls(TLabData& data, STrackingChanges& changes) const
{
    data.LabReferenceID = LabReferenceEdit->text();
    data.LabSampleID = LabSampleID;
    StoreInfoValues(InfoModel->values(), data);
    // USID is always stored as "0".
    data.USID = QStringLiteral("0");
    data.ContainerVolumeUnits = SizeUnitsCombo->currentText();
    data.ArrivalTemperatureUnits = TempUnitsCombo->currentText();
    if (const SCompanies* client = SelectedClient())
        data.ClientID = client->CompanyID;
    data.RegID = RegID;
    data.LimitID = LimitID;
    StoreResults(data);
    StoreTracking(data, changes);
    StoreAccessRights(data);
}

bool TORVOLabForm::SaveData()
{
    if (!CommitEditors())
        return false;
    if (!ValidateData()) {
        ShowMessage(QString::fromLatin1(kInvalidDataText), QString::fromLatin1(kInvalidDataCaption));
        return false;
    }
    // Everything goes into a copy first: a save that fails or is called off
    // leaves the editor's analysis, the catalogue and the database as they were.
    TLabData next = LabData;
    STrackingChanges changes;
    storeControls(next, changes);
    // Nothing is stored yet for a new analysis or a copy: the person saving
    // counts as having access, whatever rights a copy's source held.
    static const TLabData kNothingStored;
    // The rights stored so far are compared with the new ones for the signed-in person. The answer
    // defaults to No, so a hasty Enter keeps the analysis unsaved.
    if (SaveLosesAccess(IsNewAnalysis ? kNothingStored : LabData, next, Context.PersonnelID, Context.PersonnelType)
        && !AskYesNo(QString::fromLatin1(kAccessLostText), QString::fromLatin1(kAccessLostCaption), PromptIcon::Warning,
                     PromptAnswer::No))
        return false;
    // The editor is busy only around the catalogue store.
    const EditorBusyScope busy(*this);
    LabResult* stored = StoreInCatalogue(*Context.LabResults, Context.Data, IsNewAnalysis ? nullptr : CurrentLabResult,
                                         next);
    if (!stored)
        return false;
    // m_storeCount counts stores that reached the database. The delivery host compares it to learn
    // whether its date was stored.
    ++m_storeCount;

    LabData = std::move(next);
    CurrentLabResult = stored;
    // From here on a save updates this entry instead of adding one.
    IsNewAnalysis = false;
    // Stored with a selection, the analysis keeps it.
    ParametersCombo->setEnabled(LabData.Parameters.isEmpty());
    setSaved(true);
    // After any save the dialog reports Accepted, even if later changes are discarded on close.
    CloseResult = QDialog::Accepted;
    FileCopyUpdate();
    // followCertificate runs after LabData is replaced, because it builds the target from the
    // stored reference.
    followCertificate();
    // The flags stay set for the rest of the dialog.
    ReceivedChanged = ReceivedChanged || changes.ReceivedChanged;
    AnalysedChanged = AnalysedChanged || changes.AnalysedChanged;
    StoredChanged = StoredChanged || changes.StoredChanged;

    // DisposedChanged comes from the grid edits, not from the store, and is not cleared after
    // sending.
    const STrackingChanges send{StoredChanged, DisposedChanged, ReceivedChanged, AnalysedChanged};
    if (send.StoredChanged || send.DisposedChanged || send.ReceivedChanged || send.AnalysedChanged) {
        const SCompanies* client = SelectedClient();
        // With no client selected, an empty company is passed.
        const std::vector<STrackingEmailFailure> failures = SendTrackingEmails(send, LabData,
                                                                               client ? *client : SCompanies(),
                                                                               *Context.Settings,
                                                                               Context.Lists->StoragePeriods,
                                                                               Transport);
        if (!failures.empty())
            ShowMessage(TrackingEmailsNotSentText(failures), QString::fromLatin1(kTrackingEmailsNotSentCaption),
                        PromptIcon::Warning);
    }
    return true;
}

void TORVOLabForm::ValidateExecute()
{
    if (!CommitEditors())
        return;
    if (!ValidateData())
        return;
    ShowMessage(QString::fromLatin1(kValidatedText), QString::fromLatin1(kValidatedCaption));
}

void TORVOLabForm::FileSave1Execute()
{
    SaveData();
}

void TORVOLabForm::FileSave1Update()
{
    FileSave1->setEnabled(!Saved);
}

void TORVOLabForm::FileClose1Execute()
{
    reject();
}

void TORVOLabForm::reject()
{
    // A failure on the way keeps the dialog open with the work in it.
    bool close = false;
    // close stays false unless every step finishes, so a commit that fails, or a save that fails,
    // keeps the dialog open.
    GuardedUi([this, &close] {
        if (!CommitEditors())
            return;
        // A saved analysis closes. An unsaved one asks: a yes answer saves and closes only if the
        // save succeeds, and a no answer closes and discards the changes.
        if (Saved)
            close = true;
        else if (AskYesNo(QString::fromLatin1(kNotSavedText), QString::fromLatin1(kNotSavedCaption), PromptIcon::None))
            close = SaveData();
        else
            close = true;
    });
    if (close)
        done(CloseResult);
}

}  // namespace orvo
