// The main window: it owns the database, the settings, the lookup lists, the
// catalogue of lab analyses and the logged-in person, and carries every
// command of the menu and toolbar. Dialogs reach the shared state through it.
#pragma once

#include "app/ReceiptCheck.h"
#include "data/DataContext.h"
#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/PrivilegeLevel.h"
#include "data/SSettings.h"
#include "lab/LabContext.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QTimer;
class QToolBar;

namespace orvo {

class Database;
class InstanceLock;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Shared state, read by the dialogs.
    bool LoggedIn = false;
    int PersonnelID = kNoPerson;
    PrivilegeLevel PersonnelType = PrivilegeLevel::NotLoggedIn;
    ORVOLists* Lists = nullptr;
    LabResultList* LabResults = nullptr;
    SSettings Settings;

    Database* database() const { return m_database.get(); }
    DataContext& dataContext() { return m_data; }
    // What the lab-analysis editor and the sheet import are given.
    LabContext labContext();

    // Start-up steps, run in this order by the program's start-up.
    void ReadSettings();
    void WriteSettings();
    // Takes over an opened database; the lists and the catalogue then use it.
    void SetDatabase(std::unique_ptr<Database> database);
    // Keeps the lock on the database folder for the rest of the run.
    void SetInstanceLock(std::unique_ptr<InstanceLock> lock);
    // The 17 lists, then every analysis header. Catalogue failures propagate,
    // and list failures too while the lists raise them (ORVOLists::RaiseFailures).
    void LoadListsAndCatalogue();
    // Replaces the catalogue by a new one read from the database.
    void ReloadCatalogue();
    // Called once a person is logged in: shows the window and starts the timer.
    void StartSession();

    // Commands.
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileDeleteLabResultExecute();
    void FileDeleteImportScriptExecute();
    void FileCopyExecute();
    void FileExportExecute();
    void ImportExcelLabResultExecute();
    void FileImportXMLResultExecute();
    void ImportRegulationExecute();
    void ImportXMLListsExecute();
    void FilePreferencesExecute();
    void EditParameterGroupsExecute();
    void EditDisposalMethodsExecute();
    void EditShippingMethodsExecute();
    void EditStorageLocationsExecute();
    void EditStoragePeriodsExecute();
    void EditRegLimitsExecute();
    void EditCriteriaLimitsExecute();
    void EditParametersExecute();
    void EditAnalysisMethodsExecute();
    void EditPrepMethodsExecute();
    void EditContainersExecute();
    void EditRegulationsExecute();
    void EditPersonnelExecute();
    void EditDescriptorsExecute();
    void EditClientsExecute();
    void EditShippingExecute();
    // The editor of the clients or the shipping companies, by company type.
    void OpenCompanies(int companyType);
    // The editor of one of the four plain lists, by its list code.
    void OpenTypesList(int listType);
    // The editor of the analysis or the preparation methods, by method type.
    void OpenMethods(int methodType);
    void FileExit1Execute();
    void ContentsActionExecute();
    void SupportActionExecute();
    void UpdateActionExecute();
    void HelpAbout1Execute();
    void TaskTimerTimer();

    // Enables every command by the person's level and the catalogue's state.
    void UpdateActions();
    // Shows or hides the toolbar items' texts by the ShowBtnText setting.
    void ApplyToolbarTextSetting();

    // A delivery or save under way: the receipt timer skips its ticks.
    void SetBusy(bool busy) { m_busy = busy; }
    // Whether a timer tick would run the receipt check now.
    bool ReceiptCheckMayRun() const;

    QAction* action(const QString& name) const;
    QToolBar* toolbar() const { return m_toolbar; }
    QTimer* taskTimer() const { return m_taskTimer; }

private:
    void buildActions();
    void buildMenus();
    QAction* makeAction(const char* name, const QString& text, const QString& hint,
                        void (TMainForm::*handler)() = nullptr);
    // The analysis chosen in the picker under the given caption, with its
    // details loaded, when the person may open it; nullptr otherwise. The
    // chosen row's Lab Reference ID goes to *reference.
    LabResult* pickAnalysis(const QString& caption, QString* reference);
    // Reads the analysis's details; false after a box that names the analysis,
    // the database and the reason when they cannot be read (a damaged page).
    bool loadDetails(LabResult& analysis);
    // The editor on a stored analysis whose details are loaded, as Open shows it.
    void openInEditor(LabResult& analysis);

    std::unique_ptr<InstanceLock> m_instanceLock;
    std::unique_ptr<Database> m_database;
    DataContext m_data;
    std::unique_ptr<ORVOLists> m_lists;
    std::unique_ptr<LabResultList> m_labResults;
    QToolBar* m_toolbar = nullptr;
    QTimer* m_taskTimer = nullptr;
    bool m_busy = false;
    bool m_checking = false;
    ReceiptMemory m_receiptsKept;
};

// The one main window of the run.
extern TMainForm* MainForm;

}  // namespace orvo
