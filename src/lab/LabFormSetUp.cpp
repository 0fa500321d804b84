// The editor's set-up for its modes, the client drop-down, the Lab Reference
// ID, the editor's own Copy and Help.
#include "lab/LabForm.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "lab/AccessPersonnelModel.h"
#include "lab/CaptionGridModel.h"
#include "lab/CertificatePath.h"
#include "lab/ComboChoice.h"
#include "lab/ConcentrationDelegate.h"
#include "lab/EditorChoices.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/LabReferenceRule.h"
#include "lab/NewLabKey.h"
#include "lab/QAQCRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "platform/ui/Help.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace orvo {

namespace {

// The IDs come in row order, so position i in the vector is row i of the box, the shape
// ChooseRow's result is used with.
std::vector<int> RowIDs(const GridComboBox& box)
{
    std::vector<int> ids;
    for (int row = 0; row < box.rows(); ++row)
        ids.push_back(box.rowID(row));
    return ids;
}

}  // namespace

void TORVOLabForm::InitializeForm()
{
    // The result stays Rejected until a save succeeds.
    CloseResult = QDialog::Rejected;
    NonDetect = Context.Settings->NonDetect;
    HighlightColor = Context.Settings->HighlightColor;
    LimitModel->setNonDetect(NonDetect);
    LimitModel->setHighlightColor(HighlightColorOf(HighlightColor));
    // The non-detect setting goes to both the model and the concentration delegate, so display and
    // editing agree.
    m_concentrationDelegate->setNonDetect(NonDetect);

    PageControl->setCurrentWidget(InfoSheet);
    LabReferenceEdit->setFocus();
    updateRestrictionControls();
    FillLists();
    ToolBar->setToolButtonStyle(Context.Settings->ShowBtnText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);

    // One editor per tracking row; the vector is indexed by row up to kTrackingRowCount.
    const std::vector<CellEditor> editors = TrackingEditors(*Context.Lists);
    for (int row = 0; row < kTrackingRowCount; ++row)
        TrackingModel->setEditor(row, editors[static_cast<size_t>(row)]);
}

void TORVOLabForm::FillLists()
{
    const ORVOLists& lists = *Context.Lists;
    {
        // Signals are blocked so that filling the list and clearing the choice does not run
        // ParametersComboChange, which would open the picker and rebuild the grid.
        const QSignalBlocker blocker(ParametersCombo);
        ParametersCombo->clear();
        ParametersCombo->addItems(ParameterSelectionItems(lists.ParameterGroups));
        ParametersCombo->setCurrentIndex(-1);
    }

    std::vector<QStringList> clients;
    for (const SCompanies& client : lists.Clients)
        clients.push_back({client.CompanyName, client.City, QString::number(client.CompanyID)});
    ClientCombo->setRows(clients);

    // The regulation and limit set default to the settings' choices until an analysis is loaded.
    RegID = Context.Settings->RegID;
    std::vector<QStringList> regulations;
    for (const SRegulations& regulation : lists.Regulations)
        regulations.push_back({regulation.Organization, regulation.Description, regulation.DateIssued,
                               QString::number(regulation.RegID)});
    RegComboBox->setRows(regulations);
    RegComboBox->selectRow(RegulationIndexFor(lists.Regulations, RegID));

    LimitID = Context.Settings->LimitID;
    // No matrix is known yet, so all sets of the regulation are offered.
    fillLimitSets(RegID, nullptr);
    LimitComboBox->selectRow(LimitSetIndexFor(LimitSetsOfRegulation(lists.RegLimits, RegID), LimitID));

    // The QA/QC values ask for room for the longest method on one line, up
    // to a width a screen can give; the window opens as wide as it can.
    const QFontMetrics metrics = QAQCGrid->fontMetrics();
    int widest = 0;
    for (const QStringList& items : {MethodItems(lists.AnalysisMethods), MethodItems(lists.PrepMethods)})
        for (const QString& item : items)
            widest = qMax(widest, metrics.horizontalAdvance(item));
    // The width is the widest method plus twice the focus-frame margin plus 8, capped at 72
    // average characters. For example, a 300-pixel method with a 2-pixel margin asks for 312,
    // while a 7-pixel average character caps it at 504.
    const int padding = 2 * QAQCGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, QAQCGrid) + 8;
    QAQCGrid->setPreferredValueWidth(qMin(widest + padding, metrics.averageCharWidth() * 72));
}

void TORVOLabForm::fillLimitSets(int regID, const QString* matrix)
{
    const TRegLimits offered = matrix ? LimitSetsForMatrix(Context.Lists->RegLimits, regID, *matrix)
                                      : LimitSetsOfRegulation(Context.Lists->RegLimits, regID);
    std::vector<QStringList> rows;
    for (const SRegLimits& limit : offered)
        rows.push_back({limit.Description, limit.Matrix, limit.SoilTexture, limit.Zoning, limit.Depths,
                        QString::number(limit.LimitID)});
    LimitComboBox->setRows(rows);
}

void TORVOLabForm::NewAnalysis()
{
    OpenCOABtn->setEnabled(false);
    ShowAnalysed = false;
    {
        const QSignalBlocker blocker(ShowAnalysedCheckbox);
        ShowAnalysedCheckbox->setChecked(false);
    }
    // A fresh sample ID is drawn, so the certificate name and the catalogue key are new.
    LabSampleID = NewLabSampleID(*Context.LabResults, Context.Settings->LabID);
    InfoModel->setValue(kMatrixRow, QVariant());
    ParametersCombo->setCurrentIndex(-1);
    // The grid is built while FormFilled is still false, so the rebuild stores nothing from the
    // empty grid.
    BuildResultsGrid();

    TrackingModel->setValue(kDisposedRow, YesNoText(false));
    showDisposalRows(false);
    ClientCombo->selectRow(-1);
    // Edits count as user changes only from here on.
    FormFilled = true;
    updateActions();
}

void TORVOLabForm::LoadAnalysis()
{
    ShowAnalysed = true;
    {
        const QSignalBlocker blocker(ShowAnalysedCheckbox);
        ShowAnalysedCheckbox->setChecked(true);
    }
    LabData = CurrentLabResult->GetLabData();
    LabSampleID = LabData.LabSampleID;

    {
        // Signals are blocked so LabReferenceEditChange does not mark the freshly loaded analysis
        // unsaved.
        const QSignalBlocker blocker(LabReferenceEdit);
        LabReferenceEdit->setText(LabData.LabReferenceID);
    }
    // The loaded reference counts as confirmed, so CommitEditors does not ask about it again.
    m_confirmedReference = LabData.LabReferenceID;
    if (!LabData.LabReferenceID.isEmpty())
        setWindowTitle(LabEditorCaption(LabData.LabReferenceID));
    InfoModel->setValues(InfoValues(LabData));
    ChooseComboText(*SizeUnitsCombo, LabData.ContainerVolumeUnits);
    ChooseComboText(*TempUnitsCombo, LabData.ArrivalTemperatureUnits);

    // A client ID that names no client selects none: a save must not store
    // another client.
    ClientCombo->selectRow(ClientIndexFor(Context.Lists->Clients, LabData.ClientID));
    // ClientComboSelect marks the analysis unsaved; the setSaved(true) below undoes that once
    // loading ends.
    ClientComboSelect();

    // The selection of a stored analysis cannot be changed; one stored
    // without any (a sheet or a file gave none) is chosen here first.
    ParametersCombo->setEnabled(LabData.Parameters.isEmpty());
    LoadRegulationLimits();
    LoadTracking();
    LoadAccessRights();

    // The certificate path is built from the stored reference and the sample ID, and the file is
    // tied to this sample for later renames.
    CertificatePath = CertificateFilePath(Context.Settings->Datastore, LabReferenceEdit->text(), LabSampleID);
    m_certificateKey = LabSampleID;
    OpenCOABtn->setEnabled(!CertificatePath.isEmpty() && QFileInfo(CertificatePath).isFile());
    setSaved(true);
    FormFilled = true;
    updateActions();
}

void TORVOLabForm::LoadRegulationLimits()
{
    ChooseComboText(*ParametersCombo, LabData.Parameters);

    // The stored ID is looked up among the combo's row IDs; the RowChoice gives both the row to
    // select and the ID to keep.
    const RowChoice regulation = ChooseRow(RowIDs(*RegComboBox), LabData.RegID);
    RegID = regulation.id;
    RegComboBox->selectRow(regulation.row);
    // The stored limit set is looked for among all sets of the regulation,
    // whatever their matrix, so that opening never changes it.
    fillLimitSets(RegID, nullptr);
    // The limit set is looked up the same way among the sets just filled.
    const RowChoice limit = ChooseRow(RowIDs(*LimitComboBox), LabData.LimitID);
    LimitID = limit.id;
    LimitComboBox->selectRow(limit.row);
    BuildResultsGrid();
}

void TORVOLabForm::PrepareCopy()
{
    {
        // Signals are blocked so clearing the field does not run LabReferenceEditChange; Saved is
        // set explicitly below.
        const QSignalBlocker blocker(LabReferenceEdit);
        LabReferenceEdit->clear();
    }
    LabData.LabReferenceID.clear();
    m_confirmedReference.clear();
    // Only the reference and the sample ID are reset; all other data of the source stays.
    // m_certificateKey keeps the old sample ID, so the source's certificate is not renamed.
    LabSampleID = NewLabSampleID(*Context.LabResults, Context.Settings->LabID);
    setWindowTitle(QStringLiteral("Lab Analysis"));
    setSaved(false);
    updateActions();
}

const SCompanies* TORVOLabForm::SelectedClient() const
{
    const int row = ClientCombo->selectedRow();
    // The combo's rows were filled in the same order as Clients, so a row number indexes that list
    // directly; an out-of-range row gives null.
    if (row < 0 || static_cast<size_t>(row) >= Context.Lists->Clients.size())
        return nullptr;
    return &Context.Lists->Clients[static_cast<size_t>(row)];
}

void TORVOLabForm::ClientComboSelect()
{
    const SCompanies* client = SelectedClient();
    // With no client chosen, the client info grid keeps its values.
    if (!client)
        return;
    const QStringList values = ClientInfoValues(*client);
    for (int row = 0; row < values.size(); ++row)
        ClientInfoModel->setValue(row, values[row]);
    setSaved(false);
}

void TORVOLabForm::LabReferenceEditValueValidate()
{
    const QString entered = LabReferenceEdit->text();
    // m_confirming stops a nested call while a confirmation is already running.
    if (entered == m_confirmedReference || m_confirming)
        return;
    m_confirming = true;
    const auto done = qScopeGuard([this] { m_confirming = false; });
    // The result may differ from what was typed; the confirmed value replaces it.
    const QString kept = ConfirmLabReferenceID(*Context.LabResults, entered, LabData.LabReferenceID,
                                               Context.Settings->ForceUnique);
    if (kept != entered) {
        // Signals are blocked so the replacement text does not run LabReferenceEditChange.
        const QSignalBlocker blocker(LabReferenceEdit);
        LabReferenceEdit->setText(kept);
    }
    m_confirmedReference = kept;
    setSaved(false);
    setWindowTitle(kept.isEmpty() ? QStringLiteral("Lab Analysis") : LabEditorCaption(kept));
    ImportCOAUpdate();
}

void TORVOLabForm::LabReferenceEditChange()
{
    setSaved(false);
    ImportCOAUpdate();
}

void TORVOLabForm::FileCopyExecute()
{
    if (!CommitEditors())
        return;
    PrepareCopy();
    // With IsNewAnalysis set, the next save stores a new entry, and the access check treats
    // nothing as stored yet.
    IsNewAnalysis = true;
    FileCopyUpdate();
}

void TORVOLabForm::FileCopyUpdate()
{
    // Copy is offered only once the analysis is stored; a new analysis or an unsaved copy has
    // nothing to copy from.
    FileCopy->setEnabled(!IsNewAnalysis);
}

void TORVOLabForm::HelpAbout1Execute()
{
    ShowHelp(kLabEditorHelpContext);
}

QString TORVOLabForm::matrixText() const
{
    return InfoModel->text(kMatrixRow);
}

}  // namespace orvo
