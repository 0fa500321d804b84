// The editor's cells outside the results grid: the sample grid with the
// container look-up, the certificate of analysis, the tracking grid and the
// access rights.
#include "lab/LabForm.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "lab/AccessPersonnelModel.h"
#include "lab/CaptionGridModel.h"
#include "lab/CertificatePath.h"
#include "lab/ComboChoice.h"
#include "lab/EditorGridView.h"
#include "lab/InfoRows.h"
#include "lab/TrackingRows.h"
#include "lists/CompanyForm.h"
#include "lists/ContainerForm.h"
#include "lists/PersonnelForm.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/ui/FileChooser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

namespace orvo {

// ------------------------------------------------------------- information

void TORVOLabForm::InfoGridValueEdited(int row)
{
    // Every edit marks the analysis unsaved. A matrix edit also goes through RegComboBoxChange,
    // which refills the limit sets for the new matrix, selects the first one (or none) and
    // rebuilds the results grid.
    setSaved(false);
    // The limit sets offered follow the sample's matrix.
    if (row == kMatrixRow)
        RegComboBoxChange();
}

void TORVOLabForm::LookuoContainerBtnClick()
{
    // The current parameter selection goes to the picker along with the lists; a cancelled pick
    // gives no value and leaves the grid untouched.
    const std::optional<ContainerChoice> chosen = PickContainer(nullptr, Context.Lists, ParametersCombo->currentText(),
                                                                this);
    if (!chosen)
        return;
    // Each picked value is written into column 0, the value column, of its info row.
    auto set = [this](int row, const QVariant& value) { InfoModel->setData(InfoModel->index(row, 0), value); };
    set(kContainerRow, chosen->Container);
    bool ok = false;
    // A size that ReadNumber rejects empties the size cell rather than storing the text.
    const double size = ReadNumber(chosen->Size, &ok);
    set(kContainerSizeRow, ok ? QVariant(size) : QVariant());
    // The units are kept in their own combo box, not in the grid.
    ChooseComboText(*SizeUnitsCombo, chosen->Units);
    set(kPreservativeRow, chosen->Preservative);
    setSaved(false);
}

void TORVOLabForm::OpenCOABtnClick()
{
    const QString caption = QStringLiteral("Certificate of Analysis");
    // An empty problem text means the path can be opened; any other text is the message shown.
    const QString problem = CertificateFileProblem(CertificatePath);
    if (!problem.isEmpty()) {
        // The button is set from whether the file exists now, so a certificate that has gone since
        // loading leaves the button off.
        OpenCOABtn->setEnabled(QFileInfo(CertificatePath).isFile());
        ShowMessage(problem, caption, PromptIcon::Error);
        return;
    }
    // The desktop says only whether a program took the file: the file was
    // there, so none was found to show it.
    if (!OpenDocument(QUrl::fromLocalFile(CertificatePath)))
        ShowMessage(CertificateNoProgramText(CertificatePath), caption, PromptIcon::Error);
}

void TORVOLabForm::ImportCOAExecute()
{
    // CommitEditors may confirm and change the Lab Reference ID, so it runs before the reference
    // is read. With no reference there is no name for the file, and nothing happens.
    if (!CommitEditors() || LabReferenceEdit->text().isEmpty())
        return;
    const QString chosen = ChooseFile(FileChoice::Open, this, QStringLiteral("Certificate of Analysis"),
                                      QStringLiteral("Adobe PDF (*.pdf)"));
    // An empty result means the choice was cancelled.
    if (chosen.isEmpty())
        return;
    // The target is built from the reference as typed, which may not be saved yet. After a save,
    // followCertificate moves the file if the stored reference gives another path.
    const QString target = CertificateFilePath(Context.Settings->Datastore, LabReferenceEdit->text(), LabSampleID);
    QString error;
    if (!ImportCertificate(chosen, target, &error)) {
        ShowMessage(QStringLiteral("The certificate of analysis could not be copied to ") + target
                        + QStringLiteral(". ") + error,
                    QString::fromLatin1(kCertificateNotCopiedCaption), PromptIcon::Error);
        return;
    }
    // The certificate is a file beside the record, not part of it: Saved
    // does not change.
    CertificatePath = target;
    // m_certificateKey records which sample the file belongs to. followCertificate renames only
    // while it still equals LabSampleID, so after Copy gives a new sample ID the source's
    // certificate stays where it is.
    m_certificateKey = LabSampleID;
    OpenCOABtn->setEnabled(QFileInfo(CertificatePath).isFile());
}

void TORVOLabForm::followCertificate()
{
    const QString target = CertificateFilePath(Context.Settings->Datastore, LabData.LabReferenceID, LabSampleID);
    // The file is renamed only when it belongs to this sample, exists, and the stored reference
    // gives a different, non-empty path. For example, a file imported under reference A and then
    // saved as B moves from A's name to B's.
    if (m_certificateKey != LabSampleID || CertificatePath.isEmpty() || target.isEmpty() || CertificatePath == target
        || !QFileInfo(CertificatePath).isFile())
        return;
    QString error;
    // Renamed and NameTaken both go on to point CertificatePath at the target. Only Failed keeps
    // the old path.
    switch (RenameCertificate(CertificatePath, target, &error)) {
    case CertificateRename::Renamed:
        break;
    case CertificateRename::NameTaken:
        // The file of the new name is what opening the analysis finds now.
        ShowMessage(QStringLiteral("The certificate of analysis %1 was not renamed to %2, because a file of that name "
                                   "exists already.")
                        .arg(QDir::toNativeSeparators(CertificatePath), QDir::toNativeSeparators(target)),
                    QString::fromLatin1(kCertificateNotRenamedCaption), PromptIcon::Warning);
        break;
    case CertificateRename::Failed:
        ShowMessage(QStringLiteral("The certificate of analysis %1 could not be renamed to %2. %3")
                        .arg(QDir::toNativeSeparators(CertificatePath), QDir::toNativeSeparators(target), error),
                    QString::fromLatin1(kCertificateNotRenamedCaption), PromptIcon::Error);
        return;
    }
    CertificatePath = target;
    // After a NameTaken, the button follows whether the file of the new name exists.
    OpenCOABtn->setEnabled(QFileInfo(CertificatePath).isFile());
}

void TORVOLabForm::ImportCOAUpdate()
{
    // Import needs a reference to name the file. The button copies the action's state so the two
    // always agree.
    ImportCOA->setEnabled(!LabReferenceEdit->text().isEmpty());
    ImportCOABtn->setEnabled(ImportCOA->isEnabled());
}

// ---------------------------------------------------------------- tracking

void TORVOLabForm::LoadTracking()
{
    // When the analysis is in the catalogue, its entry's analysed date is used rather than the
    // editor's copy.
    const TDateTime analysed = CurrentLabResult ? CurrentLabResult->GetDateAnalysed() : LabData.DateAnalysed;
    TrackingModel->setValues(TrackingValues(LabData, analysed, *Context.Lists));
    // The disposal rows are shown only for a disposed sample.
    showDisposalRows(LabData.Tracking.Disposed);
}

void TORVOLabForm::TrackingGridValueEdited(int row)
{
    setSaved(false);
    if (row != kDisposedRow)
        return;
    // The cell holds text: only exactly "Yes" counts as disposed, and any other value hides the
    // disposal rows.
    const bool disposed = TrackingModel->text(kDisposedRow) == QLatin1String("Yes");
    showDisposalRows(disposed);
    // The flag is set only after the form is filled, so loading does not count as a change.
    // Setting "No" again turns it back to false, so SaveData then sends no disposal e-mail.
    if (FormFilled)
        DisposedChanged = disposed;
}

void TORVOLabForm::StoreTracking(TLabData& data, STrackingChanges& changes) const
{
    // The edited rows go along with the values. The changes argument collects which tracking
    // events the store reports, and SaveData sends e-mails for them.
    StoreTrackingValues(TrackingModel->values(), TrackingModel->editedRows(), *Context.Lists, data, changes);
    // A receipt that arrived while the editor was open is in the catalogue:
    // unless somebody typed another date, the catalogue's date stands.
    if (!IsNewAnalysis && CurrentLabResult && !TrackingModel->edited(kDateAnalysisReceivedRow))
        data.Tracking.DateAnalysisReceived = CurrentLabResult->GetLabData().Tracking.DateAnalysisReceived;
}

void TORVOLabForm::ShipInfoBtnClick()
{
    // The company is found by the name in the tracking grid, not by an ID.
    const QString name = TrackingModel->text(kShippingCompanyRow);
    if (name.isEmpty()) {
        ShowMessage(QString::fromLatin1(kNoShippingCompanyText), QString::fromLatin1(kNoShippingCompanyCaption));
        return;
    }
    // The company of that name (the last, when two have it); a name that is
    // in no company shows an empty panel.
    int companyID = -1;
    for (const SCompanies& entry : Context.Lists->ShippingCompanies) {
        if (entry.CompanyName == name)
            companyID = entry.CompanyID;
    }
    // When no name matches, -1 is passed.
    ShowCompany(nullptr, Context.Lists, this, kShippingCompanies, companyID);
}

// ----------------------------------------------------------- access rights

void TORVOLabForm::LoadAccessRights()
{
    const SLabAccessRights& rights = LabData.AccessRights;
    {
        // Signals are blocked so that loading the stored flag does not reach the checkbox's
        // handlers as a user change.
        const QSignalBlocker blocker(RestrictedCheckBox);
        RestrictedCheckBox->setChecked(rights.Restricted);
    }
    ChooseComboText(*RestrictTypeCombo, rights.RestrictionType);
    ChooseComboText(*RestrictLevelCombo, rights.RestrictionLevel);
    PersonnelModel->setPersonnel(rights.Personnel);
    // This runs last, because the visibility it sets depends on the checkbox and the type combo
    // just loaded.
    updateRestrictionControls();
}

void TORVOLabForm::updateRestrictionControls()
{
    // The type is shown only while restricted. The level appears only for type "Level", and the
    // personnel panel only for type "Personnel". For example, restricted with "Personnel" shows
    // the type and the panel and hides the level.
    const bool restricted = RestrictedCheckBox->isChecked();
    const QString type = RestrictTypeCombo->currentText();
    RestrictTypeLabel->setVisible(restricted);
    RestrictTypeCombo->setVisible(restricted);
    const bool level = restricted && type == QLatin1String("Level");
    RestrictLevelLabel->setVisible(level);
    RestrictLevelCombo->setVisible(level);
    RestrictPanel->setVisible(restricted && type == QLatin1String("Personnel"));
}

void TORVOLabForm::RestrictedCheckBoxClick()
{
    // A restriction starts as the narrowest level rather than as none.
    if (RestrictedCheckBox->isChecked()) {
        // A current index below 0 means nothing is chosen; choices the user already made are kept.
        if (RestrictTypeCombo->currentIndex() < 0)
            ChooseComboText(*RestrictTypeCombo, QStringLiteral("Level"));
        if (RestrictLevelCombo->currentIndex() < 0)
            ChooseComboText(*RestrictLevelCombo, QStringLiteral("Administrator"));
    }
    updateRestrictionControls();
    setSaved(false);
}

void TORVOLabForm::RestrictTypeComboChange()
{
    updateRestrictionControls();
    setSaved(false);
}

void TORVOLabForm::RestrictLevelComboChange()
{
    setSaved(false);
}

void TORVOLabForm::AddRestrictedPersonnelBtnClick()
{
    const std::optional<PickedPerson> picked = PickPerson(nullptr, Context.Lists, this);
    if (!picked)
        return;
    // When addPerson declines the person, nothing changes and Saved stays as it was.
    if (PersonnelModel->addPerson(picked->PersonnelID, picked->FirstName, picked->LastName)) {
        // The new person is the last row, so that row becomes current.
        RestrictedPersonnelGrid->setCurrentIndex(PersonnelModel->index(PersonnelModel->rowCount() - 1, 0));
        setSaved(false);
    }
}

void TORVOLabForm::RemoveRestrictedPersonnelBtnClick()
{
    // With no current row, the index's row is -1. Saved changes only when a row was actually
    // removed.
    if (PersonnelModel->removeRow(RestrictedPersonnelGrid->currentIndex().row()))
        setSaved(false);
}

void TORVOLabForm::StoreAccessRights(TLabData& data) const
{
    SLabAccessRights& rights = data.AccessRights;
    // Type and level are stored as their combo boxes show them, whether or not the analysis is
    // restricted.
    rights.Restricted = RestrictedCheckBox->isChecked();
    rights.RestrictionType = RestrictTypeCombo->currentText();
    rights.RestrictionLevel = RestrictLevelCombo->currentText();
    rights.Personnel = PersonnelModel->personnel();
}

}  // namespace orvo
