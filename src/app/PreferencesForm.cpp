/*
 * Builds the three-page Preferences dialog and moves values between its controls and its own
 * `Settings` copy. The constructor makes every page and widget first and only then connects the
 * handlers, because the connections need those widgets. `fill()` writes the settings and the
 * lookup lists into the controls. The regulation drop-down drives the limit drop-down through
 * `SelectedRegID` and `fillLimitSets()`. The mail test buttons build a server record from the
 * edits and connect once while a progress bar moves. `OkBtnClick()` reads the numbers, changes the
 * database password through the main window when it differs, copies every control back into
 * `Settings` and accepts.
 */
#include "app/PreferencesForm.h"

#include "app/DatabasePassword.h"
#include "app/MainForm.h"
#include "data/ORVOLists.h"
#include "lists/CountryCodeForm.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/ui/ColumnComboBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/Help.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace orvo {

// Set by the constructor. The destructor clears it only while it still points at that dialog, so
// destroying an older dialog leaves a newer one published.
TPreferencesForm* PreferencesForm = nullptr;

namespace {

// Positions of the ID cells in the two grid models. They must match the header order and the
// `AddRow` cell order in `buildDefaultsPage`, `fill` and `fillLimitSets`: "RegID" is the fourth of
// four columns and "LimitID" the sixth of six.
constexpr int kRegIDColumn = 3;
constexpr int kLimitIDColumn = 5;

// The platform's text of a failed number conversion.
int ToInteger(const QString& text)
{
    // The text is trimmed first, so " 25 " gives 25. Empty text fails and throws, and so does a
    // number out of `int` range such as "99999999999". The numeric edits allow both, because their
    // validator accepts an empty string and any run of digits.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

// Red is the lowest byte, then green, then blue; the top byte is ignored. For example, 0x123456
// gives red 0x56, green 0x34 and blue 0x12.
QColor ColorFromSetting(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The inverse of `ColorFromSetting`, with alpha dropped: red 0x56, green 0x34 and blue 0x12 give
// back 0x123456. A round trip is exact only when the setting's top byte is zero.
int SettingFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLineEdit* MakeNumericEdit(QWidget* parent, const char* name)
{
    QLineEdit* edit = MakeEdit(parent, name);
    // Only digits can be typed: no sign, no spaces and no separators. The empty string still
    // passes, so the text can reach `ToInteger` empty. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Password edits never show what they hold.
QLineEdit* MakePasswordEdit(QWidget* parent, const char* name)
{
    QLineEdit* edit = MakeEdit(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Spans 0 to 100 and starts hidden; the mail tests show it and set values along that range.
QProgressBar* MakeProgressBar(QWidget* parent, const char* name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    bar->hide();
    return bar;
}

// A drop-down that shows its rows as a grid with column titles.
QComboBox* MakeGridComboBox(QWidget* parent, const char* name, QStandardItemModel* model)
{
    // The table view replaces the plain popup list, so each drop-down row shows all its model
    // columns under their header titles. Column 0 is the text shown in the closed box, and a click
    // selects the whole row.
    auto* combo = new ColumnComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    auto* view = new QTableView(combo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    combo->setModel(model);
    combo->setView(view);
    combo->setModelColumn(0);
    combo->setMinimumContentsLength(24);
    return combo;
}

// Each string becomes one read-only cell, in the given order, so the popup grid cannot be edited.
// A cell's position in `cells` is its column, which the ID column constants rely on.
void AddRow(QStandardItemModel* model, const QStringList& cells)
{
    QList<QStandardItem*> items;
    for (const QString& cell : cells) {
        auto* item = new QStandardItem(cell);
        item->setEditable(false);
        items << item;
    }
    model->appendRow(items);
}

}  // namespace

TPreferencesForm::TPreferencesForm(QWidget* parent)
    : DialogFrame(parent)
{
    // The title hint with the customize hint gives a title bar without the usual minimize,
    // maximize and close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("PreferencesForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    PreferencesForm = this;

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* defaults = new QWidget(PageControl);
    auto* company = new QWidget(PageControl);
    auto* internet = new QWidget(PageControl);
    // The page builders create and store every member widget that the `ConnectGuarded` calls below
    // use, so they must run before those calls.
    buildDefaultsPage(defaults);
    buildCompanyPage(company);
    buildInternetPage(internet);
    PageControl->addTab(defaults, QStringLiteral("Defaults"));
    PageControl->addTab(company, QStringLiteral("Company Info"));
    PageControl->addTab(internet, QStringLiteral("Internet"));

    // One colour dialog is kept as a child and reused by each `HighlightColorBtnClick`.
    ColorDialog = new QColorDialog(this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));

    // `OkBtn` and `buttonRow()` come from `DialogFrame`.
    OkBtn->setText(QStringLiteral("Ok"));
    auto* layout = new QVBoxLayout(this);
    // A fixed frame: one size, which a window manager offers no button to change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(PageControl);
    layout->addLayout(buttonRow());

    ConnectGuarded(HighlightColorBtn, &QPushButton::clicked, this, &TPreferencesForm::HighlightColorBtnClick);
    // `activated` fires only on a user's choice and not on `setCurrentIndex`. So the selections
    // made by `fill()` and `RegComboBoxChange()` never re-enter these handlers.
    ConnectGuarded(RegComboBox, &QComboBox::activated, this, &TPreferencesForm::RegComboBoxChange);
    ConnectGuarded(LimitComboBox, &QComboBox::activated, this, &TPreferencesForm::LimitComboBoxChange);
    ConnectGuarded(OutgoingEmailTestBtn, &QPushButton::clicked, this, &TPreferencesForm::OutgoingEmailTestBtnClick);
    ConnectGuarded(IncomingEmailTestBtn, &QPushButton::clicked, this, &TPreferencesForm::IncomingEmailTestBtnClick);
    ConnectGuarded(SelectCodeBtn, &QPushButton::clicked, this, &TPreferencesForm::SelectCodeBtnClick);
    ConnectGuarded(ClearAutoLoginBtn, &QPushButton::clicked, this, &TPreferencesForm::ClearAutoLoginBtnClick);
}

TPreferencesForm::~TPreferencesForm()
{
    if (PreferencesForm == this)
        PreferencesForm = nullptr;
}

void TPreferencesForm::buildDefaultsPage(QWidget* page)
{
    auto* defaultsBox = new QGroupBox(QStringLiteral("Defaults"), page);
    // Both models are children of the dialog and outlive any refill. `fill()` and
    // `fillLimitSets()` empty them and add rows again instead of replacing them.
    m_regModel = new QStandardItemModel(0, 4, this);
    m_regModel->setHorizontalHeaderLabels({QStringLiteral("Organization"), QStringLiteral("Description"),
                                           QStringLiteral("Date Issued"), QStringLiteral("RegID")});
    m_limitModel = new QStandardItemModel(0, 6, this);
    m_limitModel->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Matrix"),
                                             QStringLiteral("Texture"), QStringLiteral("Zoning"),
                                             QStringLiteral("Depths"), QStringLiteral("LimitID")});
    RegComboBox = MakeGridComboBox(defaultsBox, "RegComboBox", m_regModel);
    LimitComboBox = MakeGridComboBox(defaultsBox, "LimitComboBox", m_limitModel);
    auto* defaultsForm = new QFormLayout(defaultsBox);
    defaultsForm->addRow(QStringLiteral("Regulation:"), RegComboBox);
    defaultsForm->addRow(QStringLiteral("Limit:"), LimitComboBox);

    auto* folders = new QGroupBox(QStringLiteral("Directories"), page);
    auto* foldersForm = new QFormLayout(folders);
    // Makes one folder row: an edit and a "..." button. The button opens a folder chooser that
    // starts at the edit's current text, and a cancelled chooser returns an empty string, which
    // leaves the text unchanged.
    auto folderRow = [this, folders, foldersForm](const char* name, const QString& label) {
        QLineEdit* edit = MakeEdit(folders, name);
        auto* browse = new QToolButton(folders);
        browse->setObjectName(QString::fromLatin1(name) + QStringLiteral("Browse"));
        browse->setText(QStringLiteral("..."));
        connect(browse, &QToolButton::clicked, this, [this, edit] {
            const QString chosen = QFileDialog::getExistingDirectory(this, QString(), edit->text());
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(browse);
        foldersForm->addRow(label, row);
        return edit;
    };
    DatabaseDirectoryEdit = folderRow("DatabaseDirectoryEdit", QStringLiteral("Database:"));
    DatastoreDirectoryEdit = folderRow("DatastoreDirectoryEdit", QStringLiteral("Datastore:"));
    PasswordEdit = MakePasswordEdit(folders, "PasswordEdit");
    foldersForm->addRow(QStringLiteral("Password:"), PasswordEdit);

    auto* results = new QGroupBox(QStringLiteral("Lab Results"), page);
    // With the background filled automatically, the palette's Window colour set by
    // `showHighlightColor` is what the box shows.
    HighlightColorImage = new QFrame(results);
    HighlightColorImage->setObjectName(QStringLiteral("HighlightColorImage"));
    HighlightColorImage->setFrameShape(QFrame::Box);
    HighlightColorImage->setFixedSize(40, 20);
    HighlightColorImage->setAutoFillBackground(true);
    HighlightColorBtn = new QPushButton(QStringLiteral("Exceedence Color"), results);
    HighlightColorBtn->setObjectName(QStringLiteral("HighlightColorBtn"));
    NDEdit = MakeEdit(results, "NDEdit");
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(HighlightColorImage);
    colorRow->addWidget(HighlightColorBtn);
    colorRow->addStretch();
    auto* resultsForm = new QFormLayout(results);
    resultsForm->addRow(colorRow);
    resultsForm->addRow(QStringLiteral("Non-detect String:"), NDEdit);

    auto* autoLogin = new QGroupBox(QStringLiteral("Auto Login"), page);
    ClearAutoLoginBtn = new QPushButton(QStringLiteral("&Clear auto-login"), autoLogin);
    ClearAutoLoginBtn->setObjectName(QStringLiteral("ClearAutoLoginBtn"));
    auto* autoLoginLayout = new QHBoxLayout(autoLogin);
    autoLoginLayout->addWidget(ClearAutoLoginBtn);
    autoLoginLayout->addStretch();

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    ForceUniqueCheckBox = MakeCheckBox(options, "ForceUniqueCheckBox",
                                       QStringLiteral("Force Unique Lab Reference IDs"));
    ShowBtnTextCheckBox = MakeCheckBox(options, "ShowBtnTextCheckBox", QStringLiteral("Show toolbar button text"));
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(ForceUniqueCheckBox);
    optionsLayout->addWidget(ShowBtnTextCheckBox);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(defaultsBox);
    layout->addWidget(folders);
    layout->addWidget(results);
    layout->addWidget(autoLogin);
    layout->addWidget(options);
    layout->addStretch();
}

void TPreferencesForm::buildCompanyPage(QWidget* page)
{
    auto* form = new QFormLayout(page);
    // Takes the member pointer by reference, so each call both stores the new edit in its member
    // and adds it to the form.
    auto add = [page, form](QLineEdit*& edit, const char* name, const QString& label) {
        edit = MakeEdit(page, name);
        form->addRow(label, edit);
    };
    add(CompanyEdit, "CompanyEdit", QStringLiteral("Company:"));
    add(ContactEdit, "ContactEdit", QStringLiteral("Contact Name:"));
    add(Phone1Edit, "Phone1Edit", QStringLiteral("Phone Number:"));
    add(Phone2Edit, "Phone2Edit", QStringLiteral("Fax Number:"));
    add(EmailEdit, "EmailEdit", QStringLiteral("Email:"));
    add(Street1Edit, "Street1Edit", QStringLiteral("Street 1:"));
    add(Street2Edit, "Street2Edit", QStringLiteral("Street 2:"));
    add(CityEdit, "CityEdit", QStringLiteral("City:"));
    add(StateEdit, "StateEdit", QStringLiteral("State:"));
    add(CountryEdit, "CountryEdit", QStringLiteral("Country:"));
    add(PostalEdit, "PostalEdit", QStringLiteral("Postal Code:"));
    // The lab ID and the country code accept digits only. The lab ID is parsed by `ToInteger` on
    // OK, but the country code is stored as text.
    LabIDEdit = MakeNumericEdit(page, "LabIDEdit");
    form->addRow(QStringLiteral("Lab ID:"), LabIDEdit);
    CountryCodeEdit = MakeNumericEdit(page, "CountryCodeEdit");
    SelectCodeBtn = new QPushButton(QStringLiteral("Select"), page);
    SelectCodeBtn->setObjectName(QStringLiteral("SelectCodeBtn"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(CountryCodeEdit);
    codeRow->addWidget(SelectCodeBtn);
    form->addRow(QStringLiteral("Country Code:"), codeRow);
}

void TPreferencesForm::buildInternetPage(QWidget* page)
{
    // Builds one mail group box and returns its widgets through the reference parameters. The
    // prefix forms the object names, for example "EmailHostEdit" or "LabEmailHostEdit". Each
    // temporary Latin-1 buffer lives until the end of its full expression, and `MakeEdit` copies
    // it into a `QString` within that time.
    auto mailBox = [page](const QString& title, const char* prefix, QLineEdit*& host, QLineEdit*& port,
                          QLineEdit*& user, QLineEdit*& password, QCheckBox*& tls, QPushButton*& test,
                          QProgressBar*& bar, const char* testName, const char* barName) {
        auto* box = new QGroupBox(title, page);
        const QString p = QString::fromLatin1(prefix);
        host = MakeEdit(box, (p + QStringLiteral("HostEdit")).toLatin1().constData());
        port = MakeNumericEdit(box, (p + QStringLiteral("PortEdit")).toLatin1().constData());
        user = MakeEdit(box, (p + QStringLiteral("UsernameEdit")).toLatin1().constData());
        password = MakePasswordEdit(box, (p + QStringLiteral("PasswordEdit")).toLatin1().constData());
        tls = MakeCheckBox(box, (p + QStringLiteral("UseTLSCheckbox")).toLatin1().constData(),
                           QStringLiteral("Use TLS / SSL"));
        test = new QPushButton(QStringLiteral("Test Settings"), box);
        test->setObjectName(QString::fromLatin1(testName));
        bar = MakeProgressBar(box, barName);
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("Host:"), host);
        form->addRow(QStringLiteral("Port:"), port);
        form->addRow(QStringLiteral("Username:"), user);
        form->addRow(QStringLiteral("Password:"), password);
        form->addRow(tls);
        // The bar has its place beside the button whether it shows or not: it
        // is painted at once while a test blocks the window, before any new
        // layout could run, and must never lie over the button.
        test->setSizePolicy(QSizePolicy::Fixed, test->sizePolicy().verticalPolicy());
        QSizePolicy barPolicy = bar->sizePolicy();
        barPolicy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(barPolicy);
        auto* testRow = new QHBoxLayout;
        testRow->addWidget(test);
        testRow->addWidget(bar, 1);
        form->addRow(testRow);
        return box;
    };
    auto* layout = new QVBoxLayout(page);
    // The outgoing box fills the `Email...` members and the incoming box fills the `LabEmail...`
    // members; the other methods read each set of fields by these names.
    layout->addWidget(mailBox(QStringLiteral("Outgoing Email Settings"), "Email", EmailHostEdit, EmailPortEdit,
                              EmailUsernameEdit, EmailPasswordEdit, EmailUseTLSCheckbox, OutgoingEmailTestBtn,
                              OutgoingProgressBar, "OutgoingEmailTestBtn", "OutgoingProgressBar"));
    layout->addWidget(mailBox(QStringLiteral("Incoming Email Settings"), "LabEmail", LabEmailHostEdit, LabEmailPortEdit,
                              LabEmailUsernameEdit, LabEmailPasswordEdit, LabEmailUseTLSCheckbox, IncomingEmailTestBtn,
                              IncomingProgressBar, "IncomingEmailTestBtn", "IncomingProgressBar"));
    layout->addStretch();
}

ORVOLists* TPreferencesForm::lists() const
{
    // An explicitly set `Lists` wins. Without it, the main window's lists are used, and without a
    // main window there are none.
    if (Lists)
        return Lists;
    return MainForm ? MainForm->Lists : nullptr;
}

void TPreferencesForm::fill()
{
    // Reads from the dialog's own copy; `fill` writes nothing back to it.
    const SSettings& s = Settings;
    DatabaseDirectoryEdit->setText(s.Database);
    DatastoreDirectoryEdit->setText(s.Datastore);
    PasswordEdit->setText(s.DatabasePassword);
    ForceUniqueCheckBox->setChecked(s.ForceUnique);
    ShowBtnTextCheckBox->setChecked(s.ShowBtnText);
    NDEdit->setText(s.NonDetect);
    showHighlightColor(s.HighlightColor);

    CompanyEdit->setText(s.CompanyName);
    ContactEdit->setText(s.ContactName);
    Phone1Edit->setText(s.Phone);
    Phone2Edit->setText(s.Fax);
    EmailEdit->setText(s.Email);
    Street1Edit->setText(s.Street1);
    Street2Edit->setText(s.Street2);
    CityEdit->setText(s.City);
    StateEdit->setText(s.State);
    CountryEdit->setText(s.Country);
    PostalEdit->setText(s.PostalCode);
    LabIDEdit->setText(QString::number(s.LabID));
    CountryCodeEdit->setText(s.CountryCode);

    EmailHostEdit->setText(s.Host);
    EmailPortEdit->setText(QString::number(s.Port));
    EmailUsernameEdit->setText(s.Username);
    EmailPasswordEdit->setText(s.Password);
    EmailUseTLSCheckbox->setChecked(s.UseTLS);
    LabEmailHostEdit->setText(s.LabHost);
    LabEmailPortEdit->setText(QString::number(s.LabPort));
    LabEmailUsernameEdit->setText(s.LabUsername);
    LabEmailPasswordEdit->setText(s.LabPassword);
    LabEmailUseTLSCheckbox->setChecked(s.LabUseTLS);

    // `SelectedRegID` is set before `fillLimitSets()` runs, because that method filters the limits
    // by it.
    SelectedRegID = s.RegID;
    m_regModel->removeRows(0, m_regModel->rowCount());
    int regRow = -1;
    if (ORVOLists* l = lists()) {
        for (const SRegulations& reg : l->Regulations) {
            // Records the row about to be appended. If several regulations share the ID the last
            // one wins, and if none matches the index stays -1 and the box shows no selection.
            if (reg.RegID == SelectedRegID)
                regRow = m_regModel->rowCount();
            AddRow(m_regModel, {reg.Organization, reg.Description, reg.DateIssued, QString::number(reg.RegID)});
        }
    }
    RegComboBox->setCurrentIndex(regRow);

    SelectedLimitID = s.LimitID;
    fillLimitSets();
    int limitRow = -1;
    // Scans the freshly filtered limit rows for the saved `LimitID`; the last match wins, and no
    // match leaves -1.
    for (int row = 0; row < m_limitModel->rowCount(); ++row) {
        if (m_limitModel->item(row, kLimitIDColumn)->text().toInt() == SelectedLimitID)
            limitRow = row;
    }
    LimitComboBox->setCurrentIndex(limitRow);

    // Each `fill` derives the path from the datastore folder as saved in the settings, not from
    // the edit. The clear button is enabled only when the file exists as a regular file that can
    // be both read and written.
    AutoLoginPath = CredentialFilePath(s.Datastore);
    const QFileInfo credentials(AutoLoginPath);
    ClearAutoLoginBtn->setEnabled(credentials.isFile() && credentials.isReadable() && credentials.isWritable());
}

void TPreferencesForm::fillLimitSets()
{
    // Rebuilds from scratch: it keeps only the limits whose `RegID` equals `SelectedRegID`, in
    // list order. Without lists the model stays empty.
    m_limitModel->removeRows(0, m_limitModel->rowCount());
    ORVOLists* l = lists();
    if (!l)
        return;
    for (const SRegLimits& limit : l->RegLimits) {
        if (limit.RegID != SelectedRegID)
            continue;
        AddRow(m_limitModel, {limit.Description, limit.Matrix, limit.SoilTexture, limit.Zoning, limit.Depths,
                              QString::number(limit.LimitID)});
    }
}

void TPreferencesForm::RegComboBoxChange()
{
    // An index of -1 means no selection; it is ignored, so the IDs stay as they were.
    const int row = RegComboBox->currentIndex();
    if (row < 0)
        return;
    SelectedRegID = m_regModel->item(row, kRegIDColumn)->text().toInt();
    fillLimitSets();
    // Picks the first limit of the new regulation. For example, if its limits hold IDs 7 and 9,
    // `SelectedLimitID` becomes 7 and row 0 is selected. If it has no limits, the ID becomes -1
    // and the box is cleared.
    SelectedLimitID = -1;
    if (m_limitModel->rowCount() > 0) {
        SelectedLimitID = m_limitModel->item(0, kLimitIDColumn)->text().toInt();
        LimitComboBox->setCurrentIndex(0);
    } else {
        LimitComboBox->setCurrentIndex(-1);
    }
}

void TPreferencesForm::LimitComboBoxChange()
{
    const int row = LimitComboBox->currentIndex();
    // Reads the ID from the row's `LimitID` cell; a cleared box keeps the previous ID.
    if (row >= 0)
        SelectedLimitID = m_limitModel->item(row, kLimitIDColumn)->text().toInt();
}

void TPreferencesForm::showHighlightColor(int color)
{
    // The stored value is what OK saves; the palette only shows it.
    m_highlightColor = color;
    QPalette palette = HighlightColorImage->palette();
    palette.setColor(QPalette::Window, ColorFromSetting(color));
    HighlightColorImage->setPalette(palette);
}

void TPreferencesForm::HighlightColorBtnClick()
{
    // The chooser opens at the current colour. Cancelling leaves both the stored value and the
    // swatch as they were.
    ColorDialog->setCurrentColor(ColorFromSetting(m_highlightColor));
    if (RunDialog(*ColorDialog) == QDialog::Accepted)
        showHighlightColor(SettingFromColor(ColorDialog->currentColor()));
}

void TPreferencesForm::SelectCodeBtnClick()
{
    // The picker gets the same main window and lookup lists as this dialog. On acceptance, its
    // numeric `Code` is written as text into the code edit.
    TORVOCountryCodeForm picker;
    picker.MainForm = MainForm;
    picker.Lists = lists();
    if (RunDialog(picker) == QDialog::Accepted)
        CountryCodeEdit->setText(QString::number(picker.Code));
}

void TPreferencesForm::ClearAutoLoginBtnClick()
{
    // Checks the file again before removing it, because it may have changed since `fill` enabled
    // the button. An empty path or a file that is unusable returns silently.
    const QFileInfo credentials(AutoLoginPath);
    if (AutoLoginPath.isEmpty() || !credentials.isFile() || !credentials.isReadable() || !credentials.isWritable())
        return;
    // A failed removal is shown as a message and does not throw, so it never reaches the guarded
    // caller as an error.
    if (!QFile::remove(AutoLoginPath))
        ShowMessage(QStringLiteral("Could not delete auto-login data"), QStringLiteral("Error"), PromptIcon::Error);
}

void TPreferencesForm::SmtpProgress(qint64 bytesSent, qint64 totalBytes)
{
    // Maps the bytes sent onto 20–70 of the bar, with the multiplication done in 64 bits before
    // the division. For example, 1 of 2 bytes gives 20 + 25 = 45, and 1 of 1 gives 70. A total of
    // zero is skipped to avoid dividing by zero.
    if (totalBytes > 0)
        OutgoingProgressBar->setValue(int(20 + (50 * bytesSent) / totalBytes));
}

void TPreferencesForm::OutgoingEmailTestBtnClick()
{
    // The bar is shown and painted at once, because the send below blocks the window until it
    // ends. The bar steps through 5, 10, 20, 70 and 100.
    OutgoingProgressBar->setMaximum(100);
    OutgoingProgressBar->setValue(5);
    OutgoingProgressBar->show();
    OutgoingProgressBar->repaint();

    MailServer server;
    server.Host = EmailHostEdit->text();
    // The port is parsed before any connection is made, so an empty or oversized port throws here.
    server.Port = ToInteger(EmailPortEdit->text());
    server.Username = EmailUsernameEdit->text();
    server.Password = EmailPasswordEdit->text();
    server.UseTLS = EmailUseTLSCheckbox->isChecked();
    OutgoingProgressBar->setValue(10);

    MailMessage message;
    message.From = EmailUsernameEdit->text();
    message.FromSetting = QString::fromLatin1(kOutgoingUsernameSetting);
    // The sender comes from the username edit, and `FromSetting` names the setting the address
    // comes from.
    message.To = {QString::fromLatin1(kOutgoingTestRecipient)};
    message.Subject = QStringLiteral("Test");
    message.Body = QStringLiteral("Test message");
    OutgoingProgressBar->setValue(20);
    // One call connects, sends and closes; it reports no progress of its own,
    // so the bar moves on once the whole message is out.
    MailTransport(MailOptions).Send(server, message);
    SmtpProgress(1, 1);

    OutgoingProgressBar->setValue(100);
    // The success message is shown before the bar is hidden, so the bar stays at 100 while the
    // message is open.
    ShowMessage(QStringLiteral("Outgoing email test completed successfully"), QStringLiteral("ORVO Lab"));
    OutgoingProgressBar->hide();
}

void TPreferencesForm::IncomingEmailTestBtnClick()
{
    IncomingProgressBar->setMaximum(100);
    IncomingProgressBar->setValue(5);
    IncomingProgressBar->show();
    IncomingProgressBar->repaint();

    Pop3Server server;
    server.Host = LabEmailHostEdit->text();
    server.Port = ToInteger(LabEmailPortEdit->text());
    server.Username = LabEmailUsernameEdit->text();
    server.Password = LabEmailPasswordEdit->text();
    server.UseTLS = LabEmailUseTLSCheckbox->isChecked();

    IncomingProgressBar->setValue(50);
    {
        // The session lives in its own block, so it is destroyed right after `Close` and before
        // the bar reaches 100.
        Pop3Session session(server, PopOptions);
        session.Open();
        session.Close();
    }

    IncomingProgressBar->setValue(100);
    ShowMessage(QStringLiteral("Incoming email test completed successfully"), QStringLiteral("ORVO Lab"));
    IncomingProgressBar->hide();
}

void TPreferencesForm::changeDatabasePassword(const QString& oldPassword, const QString& newPassword)
{
    // A missing main window and a main window without an open database both throw `DatabaseError`.
    // Otherwise the main window takes the database returned by `ChangeDatabasePassword`.
    Database* current = MainForm ? MainForm->database() : nullptr;
    if (!current)
        throw DatabaseError(QStringLiteral("No database is open; its password was not changed."));
    MainForm->SetDatabase(ChangeDatabasePassword(*current, oldPassword, newPassword));
}

void TPreferencesForm::OkBtnClick()
{
    // Every number is read before anything changes, so that a bad one cannot
    // leave the database under a password that the settings never get.
    const int port = ToInteger(EmailPortEdit->text());
    const int labPort = ToInteger(LabEmailPortEdit->text());
    const int labID = ToInteger(LabIDEdit->text());

    SSettings& s = Settings;
    s.Database = DatabaseDirectoryEdit->text();
    s.Datastore = DatastoreDirectoryEdit->text();

    const QString newPassword = PasswordEdit->text();
    // The password is compared with the one held in the settings copy, so unchanged text makes no
    // database call. The copy takes the new password only after the change returns. If the change
    // throws, nothing below runs, `accept()` is not reached and the dialog stays open.
    if (newPassword != s.DatabasePassword) {
        changeDatabasePassword(s.DatabasePassword, newPassword);
        s.DatabasePassword = newPassword;
    }

    s.ForceUnique = ForceUniqueCheckBox->isChecked();
    s.NonDetect = NDEdit->text();
    // Taken from the value last shown by `showHighlightColor`, not read from the swatch's palette.
    s.HighlightColor = m_highlightColor;
    // The IDs come from the drop-down handlers or from `fill`, not from the boxes' current text.
    s.RegID = SelectedRegID;
    s.LimitID = SelectedLimitID;

    s.Host = EmailHostEdit->text();
    s.Port = port;
    s.Username = EmailUsernameEdit->text();
    s.Password = EmailPasswordEdit->text();
    s.UseTLS = EmailUseTLSCheckbox->isChecked();

    s.LabHost = LabEmailHostEdit->text();
    s.LabPort = labPort;
    s.LabUsername = LabEmailUsernameEdit->text();
    s.LabPassword = LabEmailPasswordEdit->text();
    s.LabUseTLS = LabEmailUseTLSCheckbox->isChecked();

    s.CompanyName = CompanyEdit->text();
    s.LabID = labID;
    s.ContactName = ContactEdit->text();
    s.Phone = Phone1Edit->text();
    s.Fax = Phone2Edit->text();
    s.CountryCode = CountryCodeEdit->text();
    s.Email = EmailEdit->text();
    s.Street1 = Street1Edit->text();
    s.Street2 = Street2Edit->text();
    s.City = CityEdit->text();
    s.State = StateEdit->text();
    s.Country = CountryEdit->text();
    s.PostalCode = PostalEdit->text();

    s.ShowBtnText = ShowBtnTextCheckBox->isChecked();
    // Closes the dialog as accepted; `Settings` now holds every edited value for the creator to
    // copy out.
    accept();
}

}  // namespace orvo
