// The lab-analysis editor: the window in which one lab analysis is entered,
// compared with a regulation's criteria limits, validated and saved. It works
// on its own copy of the analysis and hands it to the catalogue only when it
// saves. New, Open and Copy of the main window open it in their modes.
#pragma once

#include "data/LabData.h"
#include "lab/LabContext.h"
#include "platform/FtpTransfer.h"
#include "platform/HttpGet.h"
#include "platform/MailTransport.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolBar;
class QUrl;

namespace orvo {

class AccessPersonnelModel;
class CaptionGridModel;
class ConcentrationDelegate;
class EditorGridView;
class GridComboBox;
class LabResult;
class ResultsModel;
enum class DeliveryMethod;
struct SCompanies;
struct STrackingChanges;

class TORVOLabForm : public QDialog {
    Q_OBJECT

public:
    // The context comes from the main window; the editor reaches the lists,
    // the catalogue, the settings and the database only through it.
    explicit TORVOLabForm(const LabContext& context, QWidget* parent = nullptr);
    ~TORVOLabForm() override;

    LabContext Context;

    // Set by the creator before the set-up: true for New and Copy.
    bool IsNewAnalysis = true;
    // The catalogue entry being edited (Open), or copied (the main window's
    // Copy); after the first save the entry that holds this analysis.
    LabResult* CurrentLabResult = nullptr;
    // The edited copy of the analysis, as last loaded or saved.
    TLabData LabData;
    QString LabSampleID;
    QString NonDetect;
    int HighlightColor = 0;
    int RegID = 0;
    int LimitID = 0;
    bool ShowAnalysed = false;
    bool FormFilled = false;
    // True while the controls hold nothing that is not saved.
    bool Saved = true;
    // The sending rules of validation apply (the Email and FTP actions).
    bool SendMode = false;
    // What the dialog ends with: Rejected until a save succeeded, then Accepted.
    int CloseResult = QDialog::Rejected;
    QString CertificatePath;
    // The results grid's row whose QA/QC values the QA/QC grid shows (-1: none).
    int QAQCResult = -1;
    // A change that sends a tracking e-mail at the next save.
    bool AnalysedChanged = false;
    bool StoredChanged = false;
    bool DisposedChanged = false;
    bool ReceivedChanged = false;
    // The notification choices of a delivery.
    int SuccessNotifyMethod = 0;
    QString SuccessNotifyAddress;
    int ErrorNotifyMethod = 0;
    QString ErrorNotifyAddress;

    // Every e-mail of the editor goes through it.
    MailTransport Transport;
    // The FTP delivery's transfer options (no remote folder is ever created)
    // and the SMS gateway's request options.
    FtpOptions FtpTransferOptions;
    HttpGetOptions SmsOptions;
    // Hands a document (the certificate) to the desktop; false when it could not.
    std::function<bool(const QUrl&)> OpenDocument;

    // Toolbar and actions, in toolbar order.
    QToolBar* ToolBar = nullptr;
    QAction* Validate = nullptr;
    QAction* Email = nullptr;
    QAction* FTP = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileCopy = nullptr;
    QAction* FileClose = nullptr;
    QAction* HelpAbout1 = nullptr;
    QAction* ImportCOA = nullptr;
    QTabWidget* PageControl = nullptr;

    // "Information"
    QWidget* InfoSheet = nullptr;
    QLineEdit* LabReferenceEdit = nullptr;
    EditorGridView* InfoGrid = nullptr;
    CaptionGridModel* InfoModel = nullptr;
    QComboBox* SizeUnitsCombo = nullptr;
    QComboBox* TempUnitsCombo = nullptr;
    QPushButton* LookuoContainerBtn = nullptr;
    GridComboBox* ClientCombo = nullptr;
    EditorGridView* ClientInfoGrid = nullptr;
    CaptionGridModel* ClientInfoModel = nullptr;
    QPushButton* OpenCOABtn = nullptr;
    QPushButton* ImportCOABtn = nullptr;
    QGroupBox* ValidateGroupBox = nullptr;
    QListWidget* ValidationList = nullptr;

    // "Results"
    QWidget* ResultsSheet = nullptr;
    QComboBox* ParametersCombo = nullptr;
    QCheckBox* ShowAnalysedCheckbox = nullptr;
    QCheckBox* DisplayLimitCheckbox = nullptr;
    QLabel* RegLabel = nullptr;
    GridComboBox* RegComboBox = nullptr;
    QLabel* LimitLabel = nullptr;
    GridComboBox* LimitComboBox = nullptr;
    EditorGridView* LimitGrid = nullptr;
    ResultsModel* LimitModel = nullptr;
    EditorGridView* QAQCGrid = nullptr;
    CaptionGridModel* QAQCModel = nullptr;

    // "Tracking"
    QWidget* TrackingSheet = nullptr;
    EditorGridView* TrackingGrid = nullptr;
    CaptionGridModel* TrackingModel = nullptr;
    QPushButton* ShipInfoBtn = nullptr;

    // "Access Rights"
    QWidget* AccessSheet = nullptr;
    QCheckBox* RestrictedCheckBox = nullptr;
    QLabel* RestrictTypeLabel = nullptr;
    QComboBox* RestrictTypeCombo = nullptr;
    QLabel* RestrictLevelLabel = nullptr;
    QComboBox* RestrictLevelCombo = nullptr;
    QGroupBox* RestrictPanel = nullptr;
    EditorGridView* RestrictedPersonnelGrid = nullptr;
    AccessPersonnelModel* PersonnelModel = nullptr;
    QPushButton* AddRestrictedPersonnelBtn = nullptr;
    QPushButton* RemoveRestrictedPersonnelBtn = nullptr;

    // Set-up, in the creator's order: InitializeForm, then NewAnalysis (New)
    // or LoadAnalysis (Open and Copy), and PrepareCopy for the main window's Copy.
    void InitializeForm();
    void FillLists();
    void NewAnalysis();
    void LoadAnalysis();
    void LoadRegulationLimits();
    // The main window's Copy: a new key and no Lab Reference ID.
    void PrepareCopy();

    // "Information"
    void ClientComboSelect();
    void LabReferenceEditValueValidate();
    void LabReferenceEditChange();
    void InfoGridValueEdited(int row);
    void LookuoContainerBtnClick();
    void OpenCOABtnClick();
    void ImportCOAExecute();
    void ImportCOAUpdate();

    // "Results"
    void BuildResultsGrid();
    void StoreResults(TLabData& data) const;
    void ShowQAQC(int row);
    void ParametersComboChange();
    void ShowAnalysedCheckboxClick();
    void DisplayLimitCheckboxClick();
    void RegComboBoxChange();
    void LimitComboBoxChange();
    void LimitGridSelectCell(int row);
    void QAQCGridValueEdited(int row);

    // "Tracking" and "Access Rights"
    void LoadTracking();
    void LoadAccessRights();
    // Stores the tracking cells into `data`; the flags of changed dates are set in `changes`.
    void StoreTracking(TLabData& data, STrackingChanges& changes) const;
    void StoreAccessRights(TLabData& data) const;
    void TrackingGridValueEdited(int row);
    void ShipInfoBtnClick();
    void RestrictedCheckBoxClick();
    void RestrictTypeComboChange();
    void RestrictLevelComboChange();
    void AddRestrictedPersonnelBtnClick();
    void RemoveRestrictedPersonnelBtnClick();

    // Validation, saving and closing.
    bool ValidateData();
    bool SaveData();
    void ValidateExecute();
    void FileSave1Execute();
    void FileSave1Update();
    void FileClose1Execute();
    // The delivery actions: the sending rules, the notification dialog, today
    // as the date sent, the save, the analysis's file in the Temp folder, the
    // transfer (e-mail to the client's lab-results address, or FTP upload and
    // a completion notice), the client notification. A failure after the save
    // puts the earlier date sent back, in the editor and the database.
    virtual void EmailExecute();
    virtual void FTPExecute();
    void FileCopyExecute();
    void FileCopyUpdate();
    void HelpAbout1Execute();

    // Writes every open cell editor and the Lab Reference ID into place.
    // False when an open cell holds a text it does not take: that is refused
    // where it stands, and the command that asked goes no further.
    bool CommitEditors();
    // Closing asks to save unsaved work; Escape and the close box come here too.
    void reject() override;

    // The client chosen in the drop-down; nullptr for none.
    const SCompanies* SelectedClient() const;

protected:
    // The first show sizes the window to its contents, within the screen,
    // centred on it.
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    QWidget* buildInfoSheet();
    QWidget* buildResultsSheet();
    QWidget* buildTrackingSheet();
    QWidget* buildAccessSheet();
    QAction* makeAction(const char* name, const QString& caption, const QString& hint, void (TORVOLabForm::*handler)());
    void connectHandlers();
    void setSaved(bool saved);
    // The enabled state of Save, Copy and Import, by the editor's state.
    void updateActions();
    void showDisposalRows(bool shown);
    // Shows the failed rules below the sample and the client, in room of
    // their own.
    void showValidationResults();
    void updateRestrictionControls();
    void fillLimitSets(int regID, const QString* matrix);
    void deliver(DeliveryMethod method);
    void storeControls(TLabData& data, STrackingChanges& changes) const;
    // After a save: the certificate of this analysis takes the name of its
    // Lab Reference ID as saved; a name taken or a failed rename is told.
    void followCertificate();
    QString matrixText() const;

    ConcentrationDelegate* m_concentrationDelegate = nullptr;
    // The Lab Reference ID as last confirmed.
    QString m_confirmedReference;
    // The key CertificatePath was made with: after the editor's Copy it names
    // the certificate of the analysis copied, which stays with that one.
    QString m_certificateKey;
    bool m_sized = false;
    // Nested busy scopes (a delivery saves) tell the main window once.
    int m_busyDepth = 0;
    // How many saves stored the analysis: a delivery tells by it whether its
    // date reached the database, also when the save then threw.
    int m_storeCount = 0;
    friend class EditorBusyScope;
    friend class EditorDeliveryHost;
    // The uniqueness box takes the focus, which would confirm the text again.
    bool m_confirming = false;
};

// Tells the main window that a save or a delivery is under way, once, for
// as long as the outermost scope lives (a delivery saves inside its own).
class EditorBusyScope {
public:
    explicit EditorBusyScope(TORVOLabForm& editor)
        : m_editor(editor)
    {
        if (m_editor.m_busyDepth++ == 0 && m_editor.Context.SetBusy)
            m_editor.Context.SetBusy(true);
    }
    ~EditorBusyScope()
    {
        if (--m_editor.m_busyDepth == 0 && m_editor.Context.SetBusy)
            m_editor.Context.SetBusy(false);
    }
    EditorBusyScope(const EditorBusyScope&) = delete;
    EditorBusyScope& operator=(const EditorBusyScope&) = delete;

private:
    TORVOLabForm& m_editor;
};

// The dialog while it exists.
extern TORVOLabForm* ORVOLabForm;

inline constexpr const char* kNoShippingCompanyText = "A shipping company must first be selected.";
inline constexpr const char* kNoShippingCompanyCaption = "No Shipping Company";
inline constexpr const char* kCertificateNotCopiedCaption = "Certificate Not Imported";
inline constexpr const char* kCertificateNotRenamedCaption = "Certificate Not Renamed";
inline constexpr int kLabEditorHelpContext = 7528;

}  // namespace orvo
