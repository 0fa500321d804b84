/*
 * Builds the main window and runs its menu commands. Each command is a named QAction made by
 * makeAction. UpdateActions recomputes each action's enabled state from CommandEnabled, using the
 * logged-in level and the number of analyses, before a command runs and after it. The window owns
 * the database, the instance lock, the lists and the analysis catalogue, and hands them to dialogs
 * through m_data and labContext. Most commands open a modal dialog through RunDialog and act on
 * what it returned. A one-minute timer runs the client receipt check once StartSession has been
 * called.
 */
#include "app/MainForm.h"

#include "app/AboutBox.h"
#include "app/ImportRegulationForm.h"
#include "app/OpenLabForm.h"
#include "app/PreferencesForm.h"
#include "app/Privileges.h"
#include "app/ReceiptCheck.h"
#include "app/Settings.h"
#include "app/UpdateCheck.h"
#include "exchange/LabAnalysisXml.h"
#include "exchange/TableDataXml.h"
#include "lab/LabForm.h"
#include "lists/CompanyForm.h"
#include "lists/ContainerForm.h"
#include "lists/CriteriaLimitsForm.h"
#include "lists/LabResultDescriptorsForm.h"
#include "lists/MethodRows.h"
#include "lists/MethodsForm.h"
#include "lists/ParametersForm.h"
#include "lists/PersonnelForm.h"
#include "lists/RegLimitsForm.h"
#include "lists/RegulationsForm.h"
#include "lists/StoragePeriodsForm.h"
#include "lists/TypesList.h"
#include "lists/TypesListForm.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/HttpGet.h"
#include "platform/InstanceLock.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/Help.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/ImportExcelForm.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace orvo {

// Cleared by the destructor only while it still points at that window.
TMainForm* MainForm = nullptr;

namespace {

const QString kXmlFilter = QStringLiteral("XML files (*.xml)");

// The one place that names the maker's technical-support address.
const char* const kSupportAddress = "support@zemo.example";

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , m_lists(std::make_unique<ORVOLists>(&m_data))
    , m_labResults(std::make_unique<LabResultList>(&m_data))
{
    setWindowTitle(QStringLiteral("ORVO Lab"));
    // A frame for documents, though every task runs in a dialog of its own.
    setCentralWidget(new QMdiArea(this));
    resize(1024, 720);
    // Plain pointers to the owned lists and catalogue; ReloadCatalogue replaces the catalogue and
    // resets LabResults with it.
    Lists = m_lists.get();
    LabResults = m_labResults.get();

    // buildMenus looks the actions up by object name, so they must exist before it runs.
    buildActions();
    buildMenus();
    // statusBar() creates the status bar on its first call, giving the actions' status tips a
    // place to show.
    statusBar();

    // The receipt check runs only once somebody is logged in (StartSession).
    m_taskTimer = new QTimer(this);
    // 60000 ms, so one check a minute at most. A tick is skipped whenever ReceiptCheckMayRun says
    // no.
    m_taskTimer->setInterval(60000);
    ConnectGuarded(m_taskTimer, &QTimer::timeout, this, &TMainForm::TaskTimerTimer);
    // Sets the first enabled states before anyone has logged in.
    UpdateActions();
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

// Creates an action owned by this window. Its object name ties it to its rule in CommandEnabled
// and to its place in the menus.
QAction* TMainForm::makeAction(const char* name, const QString& text, const QString& hint, void (TMainForm::*handler)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(hint);
    // Without a hint, the tooltip is the text with its '&' accelerator marks removed, so
    // "&About..." would show "About...".
    action->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint);
    // A command may only run while its rule allows it, whatever started it;
    // the rules are applied again after it, also when it failed.
    ConnectGuarded(action, &QAction::triggered, this, [this, action, handler] {
        UpdateActions();
        // handler may be null; such an action only refreshes the enabled states.
        if (action->isEnabled() && handler)
            (this->*handler)();
    });
    // Qt calls slots in connection order, so this runs after the command connected above.
    ConnectGuarded(action, &QAction::triggered, this, &TMainForm::UpdateActions);
    return action;
}

void TMainForm::buildActions()
{
    // Renaming an action moves it out of its menu and changes which rule CommandEnabled applies to
    // it.
    makeAction("FileNew1", QStringLiteral("&New"), QStringLiteral("Enter a new lab analysis"),
               &TMainForm::FileNew1Execute)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    makeAction("FileOpen1", QStringLiteral("&Open"), QStringLiteral("Open a lab analysis"),
               &TMainForm::FileOpen1Execute)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    makeAction("FileCopy", QStringLiteral("Copy"), QStringLiteral("Copy a lab analysis"), &TMainForm::FileCopyExecute);
    makeAction("FileDeleteLabResult", QStringLiteral("Lab Analysis"), QStringLiteral("Delete a lab analysis"),
               &TMainForm::FileDeleteLabResultExecute);
    makeAction("FileDeleteImportScript", QStringLiteral("Import Script"), QStringLiteral("Delete an import script"),
               &TMainForm::FileDeleteImportScriptExecute);
    makeAction("ImportExcelLabResult", QStringLiteral("Lab Analysis"),
               QStringLiteral("Import a lab analysis from Excel"), &TMainForm::ImportExcelLabResultExecute);
    makeAction("FileImportXMLResult", QStringLiteral("XML Lab Analysis"), QString(),
               &TMainForm::FileImportXMLResultExecute);
    makeAction("ImportRegulation", QStringLiteral("Regulation"), QStringLiteral("Import a regulation"),
               &TMainForm::ImportRegulationExecute);
    makeAction("ImportXMLLists", QStringLiteral("Predeifined Lists"), QString(), &TMainForm::ImportXMLListsExecute);
    makeAction("FileExport", QStringLiteral("Export"), QStringLiteral("Export a lab analysis to XML file"),
               &TMainForm::FileExportExecute);
    makeAction("FilePreferences", QStringLiteral("Preferences"), QStringLiteral("Edit the program preferences"),
               &TMainForm::FilePreferencesExecute)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    makeAction("FileExit1", QStringLiteral("E&xit"), QStringLiteral("Exit the program"), &TMainForm::FileExit1Execute);

    makeAction("EditPersonnel", QStringLiteral("Personnel"), QString(), &TMainForm::EditPersonnelExecute);
    makeAction("EditClients", QStringLiteral("Clients"), QString(), &TMainForm::EditClientsExecute);
    makeAction("EditRegulations", QStringLiteral("Regulations"), QString(), &TMainForm::EditRegulationsExecute);
    makeAction("EditRegLimits", QStringLiteral("Regulation Limits"), QString(), &TMainForm::EditRegLimitsExecute);
    makeAction("EditCriteriaLimits", QStringLiteral("Criteria Limits"), QString(),
               &TMainForm::EditCriteriaLimitsExecute);
    makeAction("EditParameters", QStringLiteral("Parameters"), QString(), &TMainForm::EditParametersExecute);
    makeAction("EditParameterGroups", QStringLiteral("Parameter Groups"), QString(),
               &TMainForm::EditParameterGroupsExecute);
    makeAction("EditAnalysisMethods", QStringLiteral("Analysis Methods"), QString(),
               &TMainForm::EditAnalysisMethodsExecute);
    makeAction("EditContainers", QStringLiteral("Containers"), QString(), &TMainForm::EditContainersExecute);
    makeAction("EditDescriptors", QStringLiteral("Descriptors"), QString(), &TMainForm::EditDescriptorsExecute);
    makeAction("EditDisposalMethods", QStringLiteral("Disposal Methods"), QString(),
               &TMainForm::EditDisposalMethodsExecute);
    makeAction("EditPrepMethods", QStringLiteral("Preparation Methods"), QString(), &TMainForm::EditPrepMethodsExecute);
    makeAction("EditShipping", QStringLiteral("Shipping Companies"), QString(), &TMainForm::EditShippingExecute);
    makeAction("EditShippingMethods", QStringLiteral("Shipping Methods"), QString(),
               &TMainForm::EditShippingMethodsExecute);
    makeAction("EditStorageLocations", QStringLiteral("Storage Locations"), QString(),
               &TMainForm::EditStorageLocationsExecute);
    makeAction("EditStoragePeriods", QStringLiteral("Storage Periods"), QString(),
               &TMainForm::EditStoragePeriodsExecute);

    makeAction("ContentsAction", QStringLiteral("Contents"), QString(), &TMainForm::ContentsActionExecute);
    makeAction("SupportAction", QStringLiteral("Email Technical Support"), QString(), &TMainForm::SupportActionExecute);
    makeAction("UpdateAction", QStringLiteral("Check for Updates"), QString(), &TMainForm::UpdateActionExecute);
    makeAction("HelpAbout1", QStringLiteral("&About..."), QStringLiteral("Display help on the program"),
               &TMainForm::HelpAbout1Execute);
}

void TMainForm::buildMenus()
{
    // Looks the action up by its object name among the window's direct children.
    auto add = [this](QMenu* menu, const char* name) { menu->addAction(action(QLatin1String(name))); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->menuAction()->setStatusTip(QStringLiteral("File related commands"));
    add(file, "FileNew1");
    add(file, "FileOpen1");
    add(file, "FileCopy");
    QMenu* deleteMenu = file->addMenu(QStringLiteral("Delete"));
    add(deleteMenu, "FileDeleteLabResult");
    add(deleteMenu, "FileDeleteImportScript");
    file->addSeparator();
    QMenu* importMenu = file->addMenu(QStringLiteral("Import"));
    add(importMenu, "ImportExcelLabResult");
    add(importMenu, "FileImportXMLResult");
    add(importMenu, "ImportRegulation");
    add(importMenu, "ImportXMLLists");
    add(file, "FileExport");
    add(file, "FilePreferences");
    file->addSeparator();
    add(file, "FileExit1");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, "EditPersonnel");
    add(edit, "EditClients");
    edit->addSeparator();
    add(edit, "EditRegulations");
    add(edit, "EditRegLimits");
    add(edit, "EditCriteriaLimits");
    edit->addSeparator();
    add(edit, "EditParameters");
    add(edit, "EditParameterGroups");
    edit->addSeparator();
    for (const char* name :
         {"EditAnalysisMethods", "EditContainers", "EditDescriptors", "EditDisposalMethods", "EditPrepMethods",
          "EditShipping", "EditShippingMethods", "EditStorageLocations", "EditStoragePeriods"})
        add(edit, name);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->menuAction()->setStatusTip(QStringLiteral("Help topics"));
    add(help, "ContentsAction");
    help->addSeparator();
    add(help, "SupportAction");
    add(help, "UpdateAction");
    help->addSeparator();
    add(help, "HelpAbout1");

    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->addAction(action(QStringLiteral("FileNew1")));
    m_toolbar->addAction(action(QStringLiteral("FileOpen1")));
    // Toolbar-only actions have names starting with "Toolbar" so that UpdateActions skips them.
    // This one forwards to ImportExcelLabResult, whose own guard applies the rule.
    QAction* import = m_toolbar->addAction(QStringLiteral("Import"));
    import->setObjectName(QStringLiteral("ToolbarImport"));
    import->setToolTip(QStringLiteral("Import a lab analysis from Excel or CSV file"));
    import->setStatusTip(QStringLiteral("Import a lab analysis from Excel or CSV file"));
    connect(import, &QAction::triggered, action(QStringLiteral("ImportExcelLabResult")), &QAction::trigger);
    // Keeps the toolbar button's enabled state in step with the menu command's.
    connect(action(QStringLiteral("ImportExcelLabResult")), &QAction::enabledChanged, import, &QAction::setEnabled);
    m_toolbar->addAction(action(QStringLiteral("FileCopy")));
    m_toolbar->addSeparator();
    // Forwards to ContentsAction; its "Toolbar" name keeps UpdateActions off it.
    QAction* help2 = m_toolbar->addAction(QStringLiteral("Help"));
    help2->setObjectName(QStringLiteral("ToolbarHelp"));
    connect(help2, &QAction::triggered, action(QStringLiteral("ContentsAction")), &QAction::trigger);
    m_toolbar->addAction(action(QStringLiteral("FileExit1")));
    // Standard style icons, matched to the actions by name.
    const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
        {"FileNew1", QStyle::SP_FileIcon},
        {"FileOpen1", QStyle::SP_DialogOpenButton},
        {"FileCopy", QStyle::SP_FileDialogDetailedView},
        {"FileExit1", QStyle::SP_DialogCloseButton},
    };
    for (const auto& [name, pixmap] : icons)
        action(QLatin1String(name))->setIcon(style()->standardIcon(pixmap));
    import->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    help2->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
}

QAction* TMainForm::action(const QString& name) const
{
    // Direct children only: the actions were created with this window as parent, and actions
    // belonging to child widgets are not returned.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TMainForm::UpdateActions()
{
    // With no catalogue yet, the count is zero analyses.
    const int count = LabResults ? LabResults->Count() : 0;
    for (QAction* item : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = item->objectName();
        // Unnamed actions and the toolbar's forwarding actions have no rule of their own.
        if (name.isEmpty() || name.startsWith(QLatin1String("Toolbar")))
            continue;
        item->setEnabled(CommandEnabled(name, PersonnelType, count));
    }
}

void TMainForm::ApplyToolbarTextSetting()
{
    m_toolbar->setToolButtonStyle(Settings.ShowBtnText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

// ------------------------------------------------------------------ start-up

void TMainForm::ReadSettings()
{
    QString problem;
    Settings = ReadSettingsFile(SettingsFilePath(), &problem);
    // A settings file that had a problem still yields settings; the problem is shown as a warning
    // and start-up goes on.
    if (!problem.isEmpty())
        ShowMessage(problem, QStringLiteral("ORVO Lab"), PromptIcon::Warning);
    // m_data.LabID is kept in step with Settings.LabID after every read and every successful
    // write.
    m_data.LabID = Settings.LabID;
}

void TMainForm::WriteSettings()
{
    // If WriteSettingsFile throws, the next line is skipped and m_data.LabID keeps its old value.
    WriteSettingsFile(SettingsFilePath(), Settings);
    m_data.LabID = Settings.LabID;
}

void TMainForm::SetDatabase(std::unique_ptr<Database> database)
{
    // The old database, if any, is destroyed here; m_data.db is a borrowed pointer and is pointed
    // at the new one right after.
    m_database = std::move(database);
    m_data.db = m_database.get();
}

void TMainForm::SetInstanceLock(std::unique_ptr<InstanceLock> lock)
{
    m_instanceLock = std::move(lock);
}

void TMainForm::LoadListsAndCatalogue()
{
    Lists->LoadAllLists();
    ReloadCatalogue();
}

void TMainForm::ReloadCatalogue()
{
    // The new catalogue is fully loaded before it replaces the old one. If LoadAll throws, the old
    // catalogue and LabResults stay as they were.
    auto fresh = std::make_unique<LabResultList>(&m_data);
    fresh->LoadAll();
    m_labResults = std::move(fresh);
    LabResults = m_labResults.get();
    UpdateActions();
}

void TMainForm::StartSession()
{
    // Applies the command rules for the level of whoever has just logged in.
    UpdateActions();
    ApplyToolbarTextSetting();
    showMaximized();
    // From here on, each timer tick may run the receipt check.
    m_taskTimer->start();
}

// ------------------------------------------------------------------ commands

void TMainForm::FileNew1Execute()
{
    TORVOLabForm editor(labContext(), this);
    editor.IsNewAnalysis = true;
    editor.InitializeForm();
    editor.NewAnalysis();
    RunDialog(editor);
}

// Lets the user pick an analysis, loads its details and returns it only if CheckLabAccess allows
// this person. A cancel, an unknown key, a read error or a refusal gives nullptr; loadDetails
// reports a read error itself.
LabResult* TMainForm::pickAnalysis(const QString& caption, QString* reference)
{
    TORVOOpenLabForm picker(this);
    picker.MainForm = this;
    picker.setWindowTitle(caption);
    if (RunDialog(picker) != QDialog::Accepted)
        return nullptr;
    // The picker returns cells of its selected row; the key column finds the analysis in the
    // catalogue.
    LabResult* found = LabResults->Find(picker.SelectedCell(kOpenLabKeyColumn));
    if (!found)
        return nullptr;
    if (reference)
        *reference = picker.SelectedCell(kOpenLabReferenceColumn);
    if (!loadDetails(*found))
        return nullptr;
    return CheckLabAccess(found->GetLabData(), PersonnelID, PersonnelType) ? found : nullptr;
}

// Turns a DatabaseError into a message with the database path. The analysis is named as reference
// and key, for example "R-12 (S-4)", or by its key alone when it has no reference.
bool TMainForm::loadDetails(LabResult& analysis)
{
    try {
        analysis.LoadDetails();
        return true;
    } catch (const DatabaseError& e) {
        const QString key = analysis.GetLabSampleID();
        const QString reference = analysis.GetLabReferenceID();
        ShowMessage(QStringLiteral("The lab analysis %1 could not be read from %2: %3")
                        .arg(reference.isEmpty() ? key : QStringLiteral("%1 (%2)").arg(reference, key),
                             QDir::toNativeSeparators(m_database->path()), e.message()),
                    QStringLiteral("ORVO Lab"), PromptIcon::Error);
        return false;
    }
}

void TMainForm::FileOpen1Execute()
{
    // Only Open checks for an empty catalogue itself; Copy and Delete go straight to the picker.
    if (LabResults->Count() == 0) {
        ShowMessage(QStringLiteral("There are no lab analyses to open."), QStringLiteral("No Lab Results"));
        return;
    }
    LabResult* chosen = pickAnalysis(QStringLiteral("Open Lab Analysis"), nullptr);
    if (chosen)
        openInEditor(*chosen);
}

void TMainForm::openInEditor(LabResult& analysis)
{
    TORVOLabForm editor(labContext(), this);
    editor.IsNewAnalysis = false;
    // The editor works on the catalogue's own object, through a pointer.
    editor.CurrentLabResult = &analysis;
    editor.InitializeForm();
    editor.LoadAnalysis();
    RunDialog(editor);
}

void TMainForm::FileDeleteLabResultExecute()
{
    QString reference;
    LabResult* chosen = pickAnalysis(QStringLiteral("Delete Lab Analysis"), &reference);
    if (!chosen)
        return;
    // The analysis is removed by its key only after a Yes.
    if (AskYesNo(QStringLiteral("Delete lab analysis ") + reference + QStringLiteral("? All data will be lost."),
                 QStringLiteral("Delete Lab Analaysis"), PromptIcon::None, PromptAnswer::No))
        LabResults->Remove(chosen->GetLabSampleID());
}

void TMainForm::FileDeleteImportScriptExecute()
{
    TExcelScriptsForm picker(this);
    picker.setWindowTitle(QStringLiteral("Delete Excel Import Script"));
    picker.ScriptFolder = ScriptsFolder(Settings.Datastore);
    picker.SaveMode = false;
    if (RunDialog(picker) != QDialog::Accepted)
        return;
    // An empty path from ImportScriptFilePath leaves nothing to delete.
    const QString path = ImportScriptFilePath(Settings.Datastore, picker.ScriptName);
    if (!path.isEmpty())
        QFile::remove(path);  // a script that cannot be deleted is left without a word
}

void TMainForm::FileCopyExecute()
{
    LabResult* chosen = pickAnalysis(QStringLiteral("Select Lab Analysis to Copy"), nullptr);
    if (!chosen)
        return;
    // The copy holds the whole source analysis and is stored as a new one.
    TORVOLabForm editor(labContext(), this);
    editor.IsNewAnalysis = true;
    editor.CurrentLabResult = chosen;
    editor.InitializeForm();
    editor.LoadAnalysis();
    // Runs after LoadAnalysis, so it works on the loaded analysis.
    editor.PrepareCopy();
    RunDialog(editor);
}

void TMainForm::FileExportExecute()
{
    // Repeats pickAnalysis's steps by hand because the export also needs the picker's project,
    // reference and client cells.
    TORVOOpenLabForm picker(this);
    picker.MainForm = this;
    picker.setWindowTitle(QStringLiteral("Select Lab Analysis to Export"));
    if (RunDialog(picker) != QDialog::Accepted)
        return;
    LabResult* found = LabResults->Find(picker.SelectedCell(kOpenLabKeyColumn));
    if (!found || !loadDetails(*found))
        return;
    const TLabData data = found->GetLabData();
    if (!CheckLabAccess(data, PersonnelID, PersonnelType))
        return;
    // The file is proposed under the analysis's Lab Reference ID, as one
    // plain file name.
    const QString reference = SafePathComponent(picker.SelectedCell(kOpenLabReferenceColumn));
    QString fileName = ChooseFile(FileChoice::Save, this, QStringLiteral("Export Lab Analysis"), kXmlFilter, QString(),
                                  reference.isEmpty() ? QString() : reference + QStringLiteral(".xml"));
    if (fileName.isEmpty())
        return;
    // The test looks for ".xml" anywhere in the lower-cased name: "report" becomes "report.xml",
    // while "a.xml.bak" is kept as it is.
    if (!fileName.toLower().contains(QLatin1String(".xml")))
        fileName += QStringLiteral(".xml");
    if (!WriteLabAnalysisXML(*m_database, Settings, fileName, picker.SelectedCell(kOpenLabProjectColumn),
                             picker.SelectedCell(kOpenLabKeyColumn), picker.SelectedCell(kOpenLabReferenceColumn),
                             picker.SelectedCell(kOpenLabClientColumn), QString(), QString(), QString(), QString(),
                             data)) {
        ShowMessage(QStringLiteral("Lab Analysis could not be exported to %1.").arg(QDir::toNativeSeparators(fileName)),
                    QStringLiteral("Error"), PromptIcon::Error);
    }
}

void TMainForm::ImportExcelLabResultExecute()
{
    // The block ends the import dialog's life before the editor opens; only the pointer it
    // returned is kept.
    LabResult* imported = nullptr;
    {
        TImportExcelForm dialog(labContext(), this);
        if (RunDialog(dialog) == QDialog::Accepted)
            imported = dialog.ImportedLabResult;
    }
    // What was stored is shown at once, as Open would show it.
    if (imported && loadDetails(*imported) && CheckLabAccess(imported->GetLabData(), PersonnelID, PersonnelType))
        openInEditor(*imported);
}

void TMainForm::FileImportXMLResultExecute()
{
    const QString fileName = ChooseFile(FileChoice::Open, this, QStringLiteral("Import XML Lab Analysis"), kXmlFilter);
    if (fileName.isEmpty())
        return;
    // The success message follows the new catalogue, so that it is only
    // given once the imported analysis can be opened.
    ImportXMLDataWithMessage(*m_database, fileName, ImportKind::LabAnalysis, [this] {
        ReloadCatalogue();
        return true;
    });
}

void TMainForm::ImportRegulationExecute()
{
    // Makes sure the regulations folder is there before the picker lists it.
    ProvideRegulationsFolder(Settings.Datastore);
    TORVOImportRegulationForm picker(this);
    picker.RegulationFolder = RegulationsFolder(Settings.Datastore);
    if (RunDialog(picker) != QDialog::Accepted)
        return;
    // SelectedFile is a name inside the folder. The file is checked again because it may have gone
    // since the list was filled.
    const QString path = QDir(picker.RegulationFolder).filePath(picker.SelectedFile);
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("Unable to find ORVO Regulation data file."),
                    QStringLiteral("Can not Import ORVO Regulation Data"), PromptIcon::Error);
        return;
    }
    ImportXMLDataWithMessage(*m_database, path, ImportKind::Regulation, [this] {
        // All three loads run even if one fails, since each is evaluated before the &&. The result
        // is true only when all three succeeded.
        const bool regulations = Lists->LoadRegulations();
        const bool limits = Lists->LoadRegLimits();
        return Lists->LoadParameterCriteriaLimits() && regulations && limits;
    });
}

void TMainForm::ImportXMLListsExecute()
{
    if (!AskYesNo(QStringLiteral("Importing predefined list data will delete the existing data, except for clients "
                                 "and regulations. Continue importing?"),
                  QStringLiteral("Confirm Predefined List Import"), PromptIcon::None, PromptAnswer::No))
        return;
    // The lists that ship with the program are the usual file to import.
    const QString fileName = ChooseFile(FileChoice::Open, this, QStringLiteral("Import Predefined Lists"), kXmlFilter,
                                        ShippedDataFolder());
    if (fileName.isEmpty())
        return;
    // The import checks the whole file first and empties the predefined tables
    // in the same transaction as it fills them, so a bad file loses nothing.
    // It never writes the personnel or the clients, so those tables are left
    // as they are rather than rewritten from memory.
    ImportXMLDataWithMessage(*m_database, fileName, ImportKind::PredefinedLists,
                             [this] { return Lists->LoadAllLists(); });
}

void TMainForm::FilePreferencesExecute()
{
    TPreferencesForm dialog(this);
    dialog.Settings = Settings;
    dialog.MainForm = this;
    dialog.Lists = Lists;
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // Compared before Settings is overwritten, while the old password is still at hand.
    const bool passwordChanged = dialog.Settings.DatabasePassword != Settings.DatabasePassword;
    Settings = dialog.Settings;
    try {
        WriteSettings();
    } catch (const SettingsWriteError& e) {
        // Only a changed password turns the write failure into a warning; any other failure
        // propagates. The new settings stay in memory either way.
        if (!passwordChanged)
            throw;
        // The file already has its new password: without it the next start
        // could not open the database.
        ShowMessage(e.message()
                        + QStringLiteral("\n\nThe database password has been changed. Keep the new "
                                         "password: the database cannot be opened without it."),
                    QStringLiteral("ORVO Lab"), PromptIcon::Warning);
    }
    // Also reached after the warning, so the toolbar setting applies even when it could not be
    // saved.
    ApplyToolbarTextSetting();
}

LabContext TMainForm::labContext()
{
    // Hands out pointers into this window; they stay valid while the window stands, and
    // ReloadCatalogue replaces the object behind LabResults.
    LabContext context;
    context.Data = &m_data;
    context.Lists = Lists;
    context.LabResults = LabResults;
    context.Settings = &Settings;
    context.PersonnelID = PersonnelID;
    context.PersonnelType = PersonnelType;
    context.Owner = this;
    // Lets a dialog mark the window busy through SetBusy.
    context.SetBusy = [this](bool busy) { SetBusy(busy); };
    return context;
}

void TMainForm::OpenTypesList(int listType)
{
    // One editor type serves the four type lists, told apart by ListType, in edit mode and with
    // the catalogue.
    RunListEditor<TORVOTypesListForm>(this, Lists, this, [this, listType](TORVOTypesListForm& editor) {
        editor.ListType = listType;
        editor.EditMode = true;
        editor.LabResults = LabResults;
    });
}

void TMainForm::EditParameterGroupsExecute()
{
    OpenTypesList(kParameterGroupsList);
}
void TMainForm::EditDisposalMethodsExecute()
{
    OpenTypesList(kDisposalMethodsList);
}
void TMainForm::EditShippingMethodsExecute()
{
    OpenTypesList(kShippingMethodsList);
}
void TMainForm::EditStorageLocationsExecute()
{
    OpenTypesList(kStorageLocationsList);
}

void TMainForm::EditStoragePeriodsExecute()
{
    RunListEditor<TORVOStoragePeriodsForm>(this, Lists, this);
}

namespace {

// The limit editors need a regulation to work on.
bool RegulationsExist(const ORVOLists& lists)
{
    // When no regulation is loaded, it says so and returns false, and the caller opens nothing.
    if (!lists.Regulations.empty())
        return true;
    ShowMessage(QStringLiteral("There are no regulations to update. They must first be imported."),
                QStringLiteral("No Regulations"));
    return false;
}

}  // namespace

void TMainForm::EditRegLimitsExecute()
{
    // Regulation limits need a regulation to attach to, so the editor opens only when one exists.
    if (RegulationsExist(*Lists))
        RunListEditor<TORVORegLimitsForm>(this, Lists, this);
}

void TMainForm::OpenMethods(int methodType)
{
    // Analysis and preparation methods share one editor, told apart by MethodType.
    RunListEditor<TORVOMethodsForm>(this, Lists, this,
                                    [methodType](TORVOMethodsForm& editor) { editor.MethodType = methodType; });
}

void TMainForm::EditAnalysisMethodsExecute()
{
    OpenMethods(kAnalysisMethods);
}
void TMainForm::EditPrepMethodsExecute()
{
    OpenMethods(kPreparationMethods);
}
void TMainForm::EditContainersExecute()
{
    RunListEditor<TORVOContainerForm>(this, Lists, this);
}
void TMainForm::EditRegulationsExecute()
{
    RunListEditor<TORVORegulationsForm>(this, Lists, this);
}

void TMainForm::EditCriteriaLimitsExecute()
{
    // Same guard as the regulation limits editor.
    if (!RegulationsExist(*Lists))
        return;
    RunListEditor<TORVOCriteriaLimitsForm>(this, Lists, this);
}

void TMainForm::EditPersonnelExecute()
{
    // The personnel editor is opened in edit mode.
    RunListEditor<TORVOPersonnelForm>(this, Lists, this, [](TORVOPersonnelForm& editor) { editor.EditMode = true; });
}

void TMainForm::EditParametersExecute()
{
    // The warning is shown every time, before the editor, and cannot be declined.
    ShowMessage(QStringLiteral("The editing of parameters can cause changes and loss of information in existing "
                               "laboratory data. Editing should only be performed by personnel knowledgable about "
                               "the consequences of any changes."),
                QStringLiteral("Warning - Parameter Changes"));
    RunListEditor<TORVOParametersForm>(this, Lists, this);
}

void TMainForm::EditDescriptorsExecute()
{
    RunListEditor<TORVOLabResultDescriptorsForm>(this, Lists, this);
}

void TMainForm::OpenCompanies(int companyType)
{
    // Clients and shipping companies share one editor, told apart by CompanyType; it shows its
    // list and gets the TLS preference from the settings.
    RunListEditor<TORVOCompanyForm>(this, Lists, this, [this, companyType](TORVOCompanyForm& editor) {
        editor.CompanyType = companyType;
        editor.ShowList = true;
        editor.FtpRequireTLS = Settings.FtpRequireTLS;
    });
}

void TMainForm::EditClientsExecute()
{
    OpenCompanies(kClients);
}
void TMainForm::EditShippingExecute()
{
    OpenCompanies(kShippingCompanies);
}

void TMainForm::FileExit1Execute()
{
    // The timer is stopped first, so no receipt check starts while the database closes. m_data.db
    // is cleared before the database is destroyed, leaving no pointer to it.
    m_taskTimer->stop();
    m_data.db = nullptr;
    m_database.reset();
    close();
    // quit ends the event loop whatever close returned.
    QApplication::quit();
}

void TMainForm::ContentsActionExecute()
{
    ShowHelpContents();
}

void TMainForm::SupportActionExecute()
{
    // openUrl returns false when no program accepted the mailto link.
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QLatin1String(kSupportAddress))))
        ShowMessage(QStringLiteral("Cannot open default mail client."), QStringLiteral("Error"), PromptIcon::Error);
}

void TMainForm::UpdateActionExecute()
{
    QByteArray versionFile;
    try {
        // Only a TransferError is caught here; any other exception leaves this method.
        versionFile = HttpsGet(UpdateAddress());
    } catch (const TransferError&) {
        return;  // no connection to the update server: nothing to say
    }
    QString message;
    try {
        // A failure to read the version file becomes the message text itself, so the user sees one
        // box either way.
        message = UpdateMessage(versionFile, QString::fromLatin1(kProgramVersion));
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    ShowMessage(message, QStringLiteral("Check for Updates"));
}

void TMainForm::HelpAbout1Execute()
{
    // A shared about box is reused when one exists; otherwise a temporary one is built for this
    // call.
    if (AboutBox) {
        RunDialog(*AboutBox);
        return;
    }
    TAboutBox about(this);
    RunDialog(about);
}

bool TMainForm::ReceiptCheckMayRun() const
{
    // The check starts only when someone is logged in, the window is not busy, no check is
    // running, and no dialog or modal window is open, so it does not start while the user is in a
    // dialog.
    return LoggedIn && !m_busy && !m_checking && !DialogIsOpen() && !QApplication::activeModalWidget();
}

void TMainForm::TaskTimerTimer()
{
    if (!ReceiptCheckMayRun())
        return;
    // m_checking stops a second check that a nested event loop could start during this one.
    m_checking = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    // m_receiptsKept is passed on each tick, so its state carries from one check to the next.
    CheckClientReceipts(Settings, *LabResults, Lists->Clients, {}, &m_receiptsKept);
}

}  // namespace orvo
