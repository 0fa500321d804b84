// The clients and shipping-companies editor: one company at a time in a panel
// under a drop-down of the list. The same dialog shows one company for the
// lab editor, and adds a company for the sheet import, which reads the new
// company's ID. For clients it keeps the FTP account that lab results are
// delivered to, and tests it.
#pragma once

#include "lists/CompanyRecords.h"
#include "lists/ListDialog.h"
#include "platform/FtpTransfer.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QStandardItemModel;

namespace orvo {

class TORVOCompanyForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOCompanyForm(QWidget* parent = nullptr);
    ~TORVOCompanyForm() override;

    // Set by the creator.
    int CompanyType = kClients;  // kShippingCompanies or kClients
    bool ShowList = true;        // false: the single-company view
    bool AddNew = false;         // start with a new company named SelectedCompanyName
    // The company shown or being added; the sheet import reads it after OK.
    // The single-company view shows the last company with this ID.
    int SelectedCompanyID = 0;
    // The name of the company to add (AddNew).
    QString SelectedCompanyName;
    // The FTP test: TLS required (the FtpRequireTLS setting), and the
    // transfer options (time-outs, certificate authorities).
    bool FtpRequireTLS = true;
    FtpOptions FtpTestOptions;

    // Index in the list of the company last chosen or matched; -1 before.
    int SelectedIndex = -1;

    QComboBox* CompanyComboBox = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QWidget* CompanyPanel = nullptr;
    QLineEdit* CompanyEdit = nullptr;
    QLineEdit* AccountEdit = nullptr;
    QLineEdit* ContactEdit = nullptr;
    QLineEdit* Phone1Edit = nullptr;
    QLineEdit* Phone2Edit = nullptr;
    QLineEdit* CountryCodeEdit = nullptr;
    QPushButton* SelectCodeBtn = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* Street1Edit = nullptr;
    QLineEdit* Street2Edit = nullptr;
    QLineEdit* CityEdit = nullptr;
    QLineEdit* StateEdit = nullptr;
    QLineEdit* CountryEdit = nullptr;
    QLineEdit* PostalEdit = nullptr;
    QGroupBox* FTPPanel = nullptr;
    QLineEdit* ServerEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* LabEmailEdit = nullptr;
    QPushButton* FTPTestBtn = nullptr;
    QProgressBar* FTPProgressBar = nullptr;

    // A drop-down row chosen: keeps the company shown so far, then shows the
    // chosen one.
    void CompanyComboBoxSelect();
    // Starts a new company with every field empty and a new ID.
    void AddBtnClick();
    void RemoveBtnClick();
    // List editor: stores the shown company, sorts the list by name and saves
    // it; a failed store or save keeps the dialog open. View: closes.
    void OkBtnClick() override;
    // Drops what the dialog changed by reloading the list. Closes.
    void CancelBtnClick();
    void SelectCodeBtnClick();
    // Connects and logs in with the FTP edits as they stand, then logs out.
    void FTPTestBtnClick();
    // Writes the panel into the list under SelectedCompanyID.
    void StoreCompany();
    void FillCompanyList();
    int helpContext() const override { return CompanyType == kShippingCompanies ? 7487 : 7485; }

protected:
    void fill() override;

private:
    TCompanies* shownList() const;
    QList<QLineEdit*> companyEdits() const;
    void showCompany(const SCompanies& company);
    SCompanies panelEntry() const;
    // The port edit's number; throws ConversionError with the cursor put there.
    int portNumber() const;
    void chooseRow(int row);

    QStandardItemModel* m_rows = nullptr;
};

// The dialog while it exists.
extern TORVOCompanyForm* ORVOCompanyForm;

// Shows one company of the type (the last one with that ID) for information;
// an ID that is in no company shows an empty panel. Changes nothing.
void ShowCompany(TMainForm* mainForm, ORVOLists* lists, QWidget* parent, int companyType, int companyID);

// Opens the list editor of the type with a new company of that name ready to
// complete. The ID of the company chosen at OK (the new one, or another that
// the user chose instead) once the list is saved; nothing when the dialog was
// cancelled, the company was not stored (no name), or the save failed.
std::optional<int> AddNewCompany(TMainForm* mainForm, ORVOLists* lists, QWidget* parent, int companyType,
                                 const QString& name, bool ftpRequireTLS);

}  // namespace orvo
