/*
 * Edits the clients or the shipping companies of the lists, as CompanyType chooses, one company at
 * a time. The drop-down's model mirrors the list row for row. Choosing a row, adding a company or
 * pressing OK first writes the panel back into the list under SelectedCompanyID, then rebuilds the
 * model and shows the next company, so the ID, not the row, ties the panel to its entry. Changes
 * stay in the list in memory until OK sorts and saves it, and Cancel reloads it. With ShowList
 * false, fill turns the dialog into a read-only view of one company.
 */
#include "lists/CompanyForm.h"

#include "data/ClientFtpAccount.h"
#include "data/ORVOLists.h"
#include "lists/CountryCodeForm.h"
#include "lists/ListConversions.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FormComboBox.h"
#include "platform/ui/GuardedConnect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace orvo {

// Set by each constructor. The destructor clears it only while it still points at the dialog being
// destroyed, so an older dialog's destruction does not wipe a newer dialog's pointer.
TORVOCompanyForm* ORVOCompanyForm = nullptr;

namespace {

const QString kSelectText = QStringLiteral("Select");
const QString kDefaultCountryCode = QStringLiteral("1");
// Shown before any company is chosen and for each new company.
constexpr int kFtpPort = 21;

// The drop-down's columns; the last, never shown in the list, is the text the
// closed drop-down shows for the chosen company.
enum ComboColumn { NameColumn, CityColumn, IdColumn, ShownColumn, ComboColumns };

// The closed drop-down's text. For example, name "North Lab" and city "Leeds" give "North Lab,
// Leeds". An empty city still leaves the comma.
QString ShownText(const QString& name, const QString& city)
{
    return name + QStringLiteral(", ") + city;
}

}  // namespace

TORVOCompanyForm::TORVOCompanyForm(QWidget* parent)
    : TORVOListDialog(parent)
    , FtpTestOptions(ClientFtpOptions())
{
    ORVOCompanyForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOCompanyForm::CancelBtnClick);
    // A fixed frame without title-bar buttons: the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Holds one row per company, in list order, so a drop-down row number is also the company's
    // index in the list. FillCompanyList rebuilds it whenever the list may have changed.
    m_rows = new QStandardItemModel(0, ComboColumns, this);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("ID"), QString()});
    auto* listView = new QTableView(this);
    CompanyComboBox = new FormComboBox(this);
    CompanyComboBox->setObjectName(QStringLiteral("CompanyComboBox"));
    CompanyComboBox->setModel(m_rows);
    CompanyComboBox->setView(listView);
    // The closed drop-down shows the combined name and city rather than the name column.
    CompanyComboBox->setModelColumn(ShownColumn);
    CompanyComboBox->setPlaceholderText(kSelectText);
    CompanyComboBox->setMinimumWidth(260);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->verticalHeader()->hide();
    listView->setColumnHidden(IdColumn, true);
    // The drop-down measures its rows in the column it shows when closed: that
    // column stays in the list, without width.
    listView->horizontalHeader()->setMinimumSectionSize(0);
    listView->setColumnWidth(ShownColumn, 0);
    listView->horizontalHeader()->setStretchLastSection(false);
    listView->setColumnWidth(NameColumn, 220);
    listView->setColumnWidth(CityColumn, 140);
    listView->setMinimumWidth(380);
    // Only a choice by the user runs the selection step; filling the list does not.
    ConnectGuarded(CompanyComboBox, &QComboBox::activated, this, &TORVOCompanyForm::CompanyComboBoxSelect);

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new company"),
                        &TORVOCompanyForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected company"),
                           &TORVOCompanyForm::RemoveBtnClick);

    CompanyPanel = new QWidget(this);
    CompanyPanel->setObjectName(QStringLiteral("CompanyPanel"));
    auto* grid = new QGridLayout(CompanyPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each field takes three grid columns: caption, edit and a gap. Field column 0 uses grid
    // columns 0 and 1, and field column 1 uses 3 and 4. Grid column 2 is the gap, given a minimum
    // width below.
    auto addEdit = [](QWidget* owner, QGridLayout* layout, const char* name, const QString& label, int row,
                      int column) {
        auto* edit = new QLineEdit(owner);
        edit->setObjectName(QLatin1String(name));
        auto* caption = new QLabel(label, owner);
        caption->setBuddy(edit);
        layout->addWidget(caption, row, column * 3);
        layout->addWidget(edit, row, column * 3 + 1);
        return edit;
    };
    CompanyEdit = addEdit(CompanyPanel, grid, "CompanyEdit", QStringLiteral("Company:"), 0, 0);
    AccountEdit = addEdit(CompanyPanel, grid, "AccountEdit", QStringLiteral("Account Number:"), 1, 0);
    ContactEdit = addEdit(CompanyPanel, grid, "ContactEdit", QStringLiteral("Contact Name:"), 2, 0);
    Phone1Edit = addEdit(CompanyPanel, grid, "Phone1Edit", QStringLiteral("Phone Number:"), 3, 0);
    Phone2Edit = addEdit(CompanyPanel, grid, "Phone2Edit", QStringLiteral("Fax Number:"), 4, 0);
    CountryCodeEdit = addEdit(CompanyPanel, grid, "CountryCodeEdit", QStringLiteral("Country Code:"), 5, 0);
    EmailEdit = addEdit(CompanyPanel, grid, "EmailEdit", QStringLiteral("Email:"), 6, 0);
    Street1Edit = addEdit(CompanyPanel, grid, "Street1Edit", QStringLiteral("Street 1:"), 0, 1);
    Street2Edit = addEdit(CompanyPanel, grid, "Street2Edit", QStringLiteral("Street 2:"), 1, 1);
    CityEdit = addEdit(CompanyPanel, grid, "CityEdit", QStringLiteral("City:"), 2, 1);
    StateEdit = addEdit(CompanyPanel, grid, "StateEdit", QStringLiteral("State:"), 3, 1);
    CountryEdit = addEdit(CompanyPanel, grid, "CountryEdit", QStringLiteral("Country:"), 4, 1);
    PostalEdit = addEdit(CompanyPanel, grid, "PostalEdit", QStringLiteral("Postal Code:"), 5, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // The code is set only through the picker, SelectCodeBtnClick, and never typed.
    CountryCodeEdit->setReadOnly(true);
    SetInfoBackground(*CountryCodeEdit);
    CountryCodeEdit->setText(kDefaultCountryCode);
    SelectCodeBtn = makeButton("SelectCodeBtn", QStringLiteral("Select"), QString(),
                               &TORVOCompanyForm::SelectCodeBtnClick);
    {
        // The code and its picker share the edit's cell.
        auto* codeRow = new QHBoxLayout;
        // The edit leaves its own grid cell and returns in a row layout placed at the same cell,
        // beside its button.
        grid->removeWidget(CountryCodeEdit);
        codeRow->addWidget(CountryCodeEdit, 1);
        codeRow->addWidget(SelectCodeBtn);
        grid->addLayout(codeRow, 5, 1);
    }

    // Sits inside the company panel, so hiding the panel hides the FTP account too.
    FTPPanel = new QGroupBox(CompanyPanel);
    FTPPanel->setObjectName(QStringLiteral("FTPPanel"));
    auto* ftpGrid = new QGridLayout(FTPPanel);
    ServerEdit = addEdit(FTPPanel, ftpGrid, "ServerEdit", QStringLiteral("FTP Server:"), 0, 0);
    PortEdit = addEdit(FTPPanel, ftpGrid, "PortEdit", QStringLiteral("Port:"), 0, 1);
    UsernameEdit = addEdit(FTPPanel, ftpGrid, "UsernameEdit", QStringLiteral("FTP User Name:"), 1, 0);
    PasswordEdit = addEdit(FTPPanel, ftpGrid, "PasswordEdit", QStringLiteral("Password:"), 1, 1);
    LabEmailEdit = addEdit(FTPPanel, ftpGrid, "LabEmailEdit", QStringLiteral("Email:"), 2, 0);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PortEdit->setText(IntegerText(kFtpPort));
    ftpGrid->setColumnMinimumWidth(2, 12);
    ftpGrid->setColumnStretch(1, 1);
    ftpGrid->setColumnStretch(4, 1);
    FTPTestBtn = makeButton("FTPTestBtn", QStringLiteral("Test Settings"), QString(),
                            &TORVOCompanyForm::FTPTestBtnClick);
    FTPTestBtn->setParent(FTPPanel);
    FTPProgressBar = new QProgressBar(FTPPanel);
    FTPProgressBar->setObjectName(QStringLiteral("FTPProgressBar"));
    FTPProgressBar->setTextVisible(false);
    // The bar keeps its space while hidden, so showing it during a test does not move the test
    // button.
    QSizePolicy barSpace = FTPProgressBar->sizePolicy();
    barSpace.setRetainSizeWhenHidden(true);
    FTPProgressBar->setSizePolicy(barSpace);
    FTPProgressBar->hide();
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(FTPTestBtn);
    testRow->addWidget(FTPProgressBar, 1);
    ftpGrid->addLayout(testRow, 3, 0, 1, 5);
    // Spans grid columns 0 to 4, both field columns and the gap between them.
    grid->addWidget(FTPPanel, 7, 0, 1, 5);
    grid->setRowStretch(8, 1);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(CompanyComboBox, 1);
    top->addWidget(AddBtn);
    top->addWidget(RemoveBtn);
    bodyLayout->addLayout(top);
    bodyLayout->addWidget(CompanyPanel, 1);
    layOut({}, body);
    // Tab goes through the dialog as it reads: the list and its buttons, the
    // edits (the code's picker right after the code), the FTP account, then
    // the bottom row.
    QWidget* order[] = {CompanyComboBox, AddBtn,       RemoveBtn,       CompanyEdit,   AccountEdit, ContactEdit,
                        Phone1Edit,      Phone2Edit,   CountryCodeEdit, SelectCodeBtn, EmailEdit,   Street1Edit,
                        Street2Edit,     CityEdit,     StateEdit,       CountryEdit,   PostalEdit,  ServerEdit,
                        PortEdit,        UsernameEdit, PasswordEdit,    LabEmailEdit,  FTPTestBtn,  OkBtn,
                        CancelBtn,       HelpBtn};
    // Links each widget to the next, so the tab chain follows the array from first to last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    CompanyComboBox->setFocus();
    // The dialog keeps its size whether or not a company is shown.
    QSizePolicy keepSpace = CompanyPanel->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    CompanyPanel->setSizePolicy(keepSpace);
    CompanyPanel->hide();
}

TORVOCompanyForm::~TORVOCompanyForm()
{
    if (ORVOCompanyForm == this)
        ORVOCompanyForm = nullptr;
}

// The list the dialog edits, chosen by CompanyType from the lists; null when no lists are set.
TCompanies* TORVOCompanyForm::shownList() const
{
    ORVOLists* source = lists();
    return source ? &CompanyList(*source, CompanyType) : nullptr;
}

// The company fields that the single-company view makes read-only and that a new company clears.
// The country code and FTP edits are handled apart.
QList<QLineEdit*> TORVOCompanyForm::companyEdits() const
{
    return {CompanyEdit, AccountEdit, ContactEdit, Phone1Edit, Phone2Edit,  EmailEdit,
            Street1Edit, Street2Edit, CityEdit,    StateEdit,  CountryEdit, PostalEdit};
}

void TORVOCompanyForm::fill()
{
    // Nothing counts as chosen until a row is matched or picked again.
    SelectedIndex = -1;
    CompanyPanel->hide();
    FillCompanyList();
    if (!ShowList) {
        // The last company with the ID wins, as the list editor's own look-up does.
        if (const TCompanies* list = shownList()) {
            const int index = FindLastCompany(*list, SelectedCompanyID);
            if (index >= 0)
                chooseRow(index);
        }
        CompanyComboBox->hide();
        AddBtn->hide();
        RemoveBtn->hide();
        // Information only: nothing typed here would be kept. Nor does the
        // view show a client's FTP account, which only the list editor holds.
        for (QLineEdit* edit : companyEdits()) {
            edit->setReadOnly(true);
            SetInfoBackground(*edit);
        }
        SelectCodeBtn->hide();
        FTPPanel->hide();
        CompanyPanel->show();
    }
    // AddBtnClick stores nothing here, because the list editor's panel was just hidden. The name
    // is set after it clears the edits, since the clearing would otherwise empty it.
    if (AddNew) {
        AddBtnClick();
        CompanyEdit->setText(SelectedCompanyName);
    }
    adjustSize();
}

void TORVOCompanyForm::FillCompanyList()
{
    // Any type other than kShippingCompanies is treated as clients.
    const bool clients = CompanyType != kShippingCompanies;
    setWindowTitle(clients ? QStringLiteral("Clients") : QStringLiteral("Shipping Companies"));
    // Only clients have an FTP account, and only the list editor shows it.
    FTPPanel->setVisible(clients && ShowList);
    // Clearing and refilling the model moves the current index, and the blocker keeps those moves
    // from emitting the drop-down's signals.
    const QSignalBlocker blocker(CompanyComboBox);
    m_rows->removeRows(0, m_rows->rowCount());
    if (const TCompanies* list = shownList()) {
        for (const SCompanies& company : *list) {
            QList<QStandardItem*> row;
            row << new QStandardItem(company.CompanyName) << new QStandardItem(company.City)
                << new QStandardItem(IntegerText(company.CompanyID))
                << new QStandardItem(ShownText(company.CompanyName, company.City));
            for (QStandardItem* item : row)
                item->setEditable(false);
            m_rows->appendRow(row);
        }
    }
    // Leaves no row chosen. Callers that keep a company shown set the index again afterwards.
    CompanyComboBox->setCurrentIndex(-1);
}

// Selects the drop-down row without signals. Only a row that is a valid list index becomes the
// shown company and gives the ID that StoreCompany writes under; any other row changes only the
// drop-down.
void TORVOCompanyForm::chooseRow(int row)
{
    {
        const QSignalBlocker blocker(CompanyComboBox);
        CompanyComboBox->setCurrentIndex(row);
    }
    const TCompanies* list = shownList();
    if (!list || row < 0 || row >= static_cast<int>(list->size()))
        return;
    SelectedIndex = row;
    showCompany((*list)[static_cast<std::size_t>(row)]);
    SelectedCompanyID = (*list)[static_cast<std::size_t>(row)].CompanyID;
    // The closed drop-down names the company as its edits now show it.
    m_rows->item(row, ShownColumn)->setText(ShownText(CompanyEdit->text(), CityEdit->text()));
    CompanyPanel->show();
}

void TORVOCompanyForm::showCompany(const SCompanies& company)
{
    CompanyEdit->setText(company.CompanyName);
    AccountEdit->setText(company.AccountNumber);
    ContactEdit->setText(company.ContactName);
    Phone1Edit->setText(company.PhoneNumber1);
    Phone2Edit->setText(company.PhoneNumber2);
    CountryCodeEdit->setText(CountryCodeText(company.CountryCode));
    EmailEdit->setText(company.Email);
    Street1Edit->setText(company.Street1);
    Street2Edit->setText(company.Street2);
    CityEdit->setText(company.City);
    StateEdit->setText(company.State);
    CountryEdit->setText(company.Country);
    PostalEdit->setText(company.PostalCode);
    // Shipping companies have no FTP account, so those edits are left as they are.
    if (CompanyType != kShippingCompanies) {
        ServerEdit->setText(company.Server);
        PortEdit->setText(IntegerText(company.Port));
        UsernameEdit->setText(company.Username);
        PasswordEdit->setText(company.Password);
        LabEmailEdit->setText(company.LabEmail);
    }
}

int TORVOCompanyForm::portNumber() const
{
    try {
        // Rethrows after focusing the edit, so panelEntry and the FTP test stop at a bad port, and
        // nothing is stored or connected.
        return PortFromText(PortEdit->text());
    } catch (const ConversionError&) {
        // The port to put right is where the user looks next.
        PortEdit->setFocus();
        PortEdit->selectAll();
        throw;
    }
}

SCompanies TORVOCompanyForm::panelEntry() const
{
    // A fresh entry: the FTP fields are read for clients only, so a bad port can throw only for
    // clients.
    SCompanies entry;
    entry.CompanyName = CompanyEdit->text();
    entry.AccountNumber = AccountEdit->text();
    entry.ContactName = ContactEdit->text();
    entry.PhoneNumber1 = Phone1Edit->text();
    entry.PhoneNumber2 = Phone2Edit->text();
    entry.Email = EmailEdit->text();
    entry.Street1 = Street1Edit->text();
    entry.Street2 = Street2Edit->text();
    entry.City = CityEdit->text();
    entry.State = StateEdit->text();
    entry.Country = CountryEdit->text();
    entry.PostalCode = PostalEdit->text();
    entry.CountryCode = CountryCodeFromText(CountryCodeEdit->text());
    if (CompanyType != kShippingCompanies) {
        entry.Server = ServerEdit->text();
        entry.Port = portNumber();
        entry.Username = UsernameEdit->text();
        entry.Password = PasswordEdit->text();
        entry.LabEmail = LabEmailEdit->text();
    }
    return entry;
}

void TORVOCompanyForm::StoreCompany()
{
    TCompanies* list = shownList();
    // A company without a name is never stored. For example, clicking Add and then choosing
    // another row drops the empty new company.
    if (!list || CompanyEdit->text().isEmpty())
        return;
    // The entry goes under SelectedCompanyID, not under the drop-down row.
    StoreCompanyEntry(*list, SelectedCompanyID, panelEntry(), CompanyType != kShippingCompanies);
}

void TORVOCompanyForm::CompanyComboBoxSelect()
{
    // Read before storing, because FillCompanyList resets the drop-down to no row.
    const int row = CompanyComboBox->currentIndex();
    // The view stores nothing, and an empty panel has nothing to store.
    if (!CompanyPanel->isHidden() && ShowList) {
        try {
            StoreCompany();
        } catch (...) {
            // The shown company could not be kept: it stays shown, and so
            // does its place in the drop-down, until it is put right.
            const QSignalBlocker blocker(CompanyComboBox);
            // Puts the drop-down back on the shown company's row. An unstored new company has no
            // row, so FindLastCompany gives -1 and the drop-down shows none.
            CompanyComboBox->setCurrentIndex(FindLastCompany(*shownList(), SelectedCompanyID));
            throw;
        }
        // What was just stored may be a new company or a new name or city.
        FillCompanyList();
    }
    if (row < 0) {
        CompanyPanel->hide();
        return;
    }
    chooseRow(row);
}

void TORVOCompanyForm::AddBtnClick()
{
    // The same store as a row choice. Here a failing store throws before the edits are cleared, so
    // the shown company stays in the panel.
    if (!CompanyPanel->isHidden() && ShowList) {
        StoreCompany();
        FillCompanyList();
    }
    CompanyPanel->show();
    // A new company inherits nothing from the one shown before: not its
    // address, nor its country code, nor its FTP account.
    for (QLineEdit* edit : companyEdits())
        edit->clear();
    // Not in companyEdits, so it is cleared apart.
    CountryCodeEdit->clear();
    for (QLineEdit* edit : {ServerEdit, UsernameEdit, PasswordEdit, LabEmailEdit})
        edit->clear();
    PortEdit->setText(IntegerText(kFtpPort));
    {
        const QSignalBlocker blocker(CompanyComboBox);
        CompanyComboBox->setCurrentIndex(-1);
    }
    // With no lists set, NextCompanyID is given an empty list.
    static const TCompanies kNone;
    const TCompanies* list = shownList();
    // The ID is taken now, so the new company is stored under it when the user chooses a row, adds
    // another or clicks OK.
    SelectedCompanyID = NextCompanyID(database(), list ? *list : kNone, CompanyType);
    CompanyEdit->setFocus();
}

void TORVOCompanyForm::RemoveBtnClick()
{
    // Removes under SelectedCompanyID, the company last shown or the one being added. The list
    // changes only in memory until OK saves it.
    if (TCompanies* list = shownList())
        RemoveCompany(*list, SelectedCompanyID);
    FillCompanyList();
    SelectedIndex = -1;
    CompanyPanel->hide();
}

void TORVOCompanyForm::OkBtnClick()
{
    if (ShowList) {
        if (TCompanies* list = shownList()) {
            if (!CompanyPanel->isHidden())
                StoreCompany();
            // Sorting reorders the list, so the drop-down's rows no longer match it. The
            // failed-save path therefore rebuilds the model and finds the shown company again by
            // its ID.
            SortCompaniesByName(*list);
            ORVOLists* source = lists();
            // Saves only the list this dialog edits.
            const bool saved = CompanyType == kShippingCompanies ? source->SaveShippingCompanies()
                                                                 : source->SaveClients();
            // The saver has shown why; the edits stay for another try or Cancel.
            if (!saved) {
                FillCompanyList();
                if (!CompanyPanel->isHidden()) {
                    const QSignalBlocker blocker(CompanyComboBox);
                    CompanyComboBox->setCurrentIndex(FindLastCompany(*list, SelectedCompanyID));
                }
                return;
            }
        }
    }
    accept();
}

void TORVOCompanyForm::CancelBtnClick()
{
    // Runs in the view as well, where nothing was changed.
    if (ORVOLists* source = lists()) {
        if (CompanyType == kShippingCompanies)
            source->LoadShippingCompanies();
        else
            source->LoadClients();
    }
    QDialog::reject();
}

void TORVOCompanyForm::SelectCodeBtnClick()
{
    // When the picker returns nothing, the shown code stays.
    if (const std::optional<int> code = PickCountryCode(MainForm, lists(), this))
        CountryCodeEdit->setText(IntegerText(*code));
}

void TORVOCompanyForm::FTPTestBtnClick()
{
    // repaint draws at once, because the test runs to its end without returning to the event loop.
    const auto position = [this](int value) {
        FTPProgressBar->setValue(value);
        FTPProgressBar->repaint();
    };
    FTPProgressBar->setMaximum(100);
    FTPProgressBar->show();
    position(5);

    SCompanies account;
    // Only the connection fields are copied, and a bad port stops the test before any connection.
    account.Server = ServerEdit->text();
    account.Port = portNumber();
    account.Username = UsernameEdit->text();
    account.Password = PasswordEdit->text();
    position(50);

    {
        // Leaving the block logs out, whether the login succeeded or not.
        FtpTransfer ftp(ClientFtpServer(account, FtpRequireTLS), FtpTestOptions);
        ftp.Open();
        ftp.Close();
    }
    position(100);
    // Reached only when Open and Close have returned.
    ShowMessage(QStringLiteral("FTP test completed successfully"), QStringLiteral("ORVO Lab"));
    FTPProgressBar->hide();
}

void ShowCompany(TMainForm* mainForm, ORVOLists* lists, QWidget* parent, int companyType, int companyID)
{
    // Sets the form to the single-company view, so fill builds the read-only panel for the ID
    // given.
    RunListEditor<TORVOCompanyForm>(mainForm, lists, parent, [&](TORVOCompanyForm& form) {
        form.CompanyType = companyType;
        form.ShowList = false;
        form.SelectedCompanyID = companyID;
    });
}

std::optional<int> AddNewCompany(TMainForm* mainForm, ORVOLists* lists, QWidget* parent, int companyType,
                                 const QString& name, bool ftpRequireTLS)
{
    // Built on the stack and run here, so SelectedCompanyID can still be read after the dialog
    // closes.
    TORVOCompanyForm form(parent);
    form.MainForm = mainForm;
    form.Lists = lists;
    form.CompanyType = companyType;
    form.ShowList = true;
    form.AddNew = true;
    form.SelectedCompanyName = name;
    form.FtpRequireTLS = ftpRequireTLS;
    // Without lists nothing could have been saved, so nothing is returned.
    if (RunDialog(form) != QDialog::Accepted || !lists)
        return std::nullopt;
    // OK saved the list: the company is there unless it was never stored.
    if (FindLastCompany(CompanyList(*lists, companyType), form.SelectedCompanyID) < 0)
        return std::nullopt;
    return form.SelectedCompanyID;
}

}  // namespace orvo
