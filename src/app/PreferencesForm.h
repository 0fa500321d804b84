// The Preferences dialog: an administrator edits a copy of the program's
// settings, changes the database password, tries the outgoing and incoming
// mail settings and clears the remembered login. The creator copies the
// settings in, and back out after OK; the dialog never writes Settings.ini.
#pragma once

#include "data/SSettings.h"
#include "platform/MailTransport.h"
#include "platform/Pop3Session.h"

#include "platform/ui/DialogFrame.h"

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

namespace orvo {

class ORVOLists;
class TMainForm;

// The address the outgoing test is sent to; a reserved domain, so that the
// message reaches nobody.
inline constexpr const char* kOutgoingTestRecipient = "test@example.com";
inline constexpr int kPreferencesHelpContext = 80;

class TPreferencesForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TPreferencesForm(QWidget* parent = nullptr);
    ~TPreferencesForm() override;

    // Set by the creator. The lookup lists are `Lists`, or the main window's
    // when that is not set; the password change works on the main window's
    // database.
    TMainForm* MainForm = nullptr;
    ORVOLists* Lists = nullptr;
    // The copy the dialog edits; OK copies the controls into it. Settings the
    // dialog does not show (the credential key) pass through unchanged.
    SSettings Settings;

    int SelectedRegID = 0;
    int SelectedLimitID = -1;
    // <data folder>/AutoLogin.dat, fixed at the first activation.
    QString AutoLoginPath;

    // How the mail tests connect (time-outs, certificate authorities).
    MailTransportOptions MailOptions;
    Pop3Options PopOptions;

    QTabWidget* PageControl = nullptr;
    // Defaults
    QComboBox* RegComboBox = nullptr;
    QComboBox* LimitComboBox = nullptr;
    QLineEdit* DatabaseDirectoryEdit = nullptr;
    QLineEdit* DatastoreDirectoryEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QFrame* HighlightColorImage = nullptr;
    QPushButton* HighlightColorBtn = nullptr;
    QLineEdit* NDEdit = nullptr;
    QPushButton* ClearAutoLoginBtn = nullptr;
    QCheckBox* ForceUniqueCheckBox = nullptr;
    QCheckBox* ShowBtnTextCheckBox = nullptr;
    // Company Info
    QLineEdit* CompanyEdit = nullptr;
    QLineEdit* ContactEdit = nullptr;
    QLineEdit* Phone1Edit = nullptr;
    QLineEdit* Phone2Edit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* Street1Edit = nullptr;
    QLineEdit* Street2Edit = nullptr;
    QLineEdit* CityEdit = nullptr;
    QLineEdit* StateEdit = nullptr;
    QLineEdit* CountryEdit = nullptr;
    QLineEdit* PostalEdit = nullptr;
    QLineEdit* LabIDEdit = nullptr;
    QLineEdit* CountryCodeEdit = nullptr;
    QPushButton* SelectCodeBtn = nullptr;
    // Internet
    QLineEdit* EmailHostEdit = nullptr;
    QLineEdit* EmailPortEdit = nullptr;
    QLineEdit* EmailUsernameEdit = nullptr;
    QLineEdit* EmailPasswordEdit = nullptr;
    QCheckBox* EmailUseTLSCheckbox = nullptr;
    QPushButton* OutgoingEmailTestBtn = nullptr;
    QProgressBar* OutgoingProgressBar = nullptr;
    QLineEdit* LabEmailHostEdit = nullptr;
    QLineEdit* LabEmailPortEdit = nullptr;
    QLineEdit* LabEmailUsernameEdit = nullptr;
    QLineEdit* LabEmailPasswordEdit = nullptr;
    QCheckBox* LabEmailUseTLSCheckbox = nullptr;
    QPushButton* IncomingEmailTestBtn = nullptr;
    QProgressBar* IncomingProgressBar = nullptr;

    QColorDialog* ColorDialog = nullptr;

    // Handlers. Those of the buttons run guarded when clicked; called
    // directly, their failures reach the caller.
    void OkBtnClick() override;
    void HighlightColorBtnClick();
    void RegComboBoxChange();
    void LimitComboBoxChange();
    void OutgoingEmailTestBtnClick();
    void IncomingEmailTestBtnClick();
    void SelectCodeBtnClick();
    void ClearAutoLoginBtnClick();
    int helpContext() const override { return kPreferencesHelpContext; }
    void SmtpProgress(qint64 bytesSent, qint64 totalBytes);

    // The shape's colour, in the settings' form (red in the lowest byte).
    int highlightColor() const { return m_highlightColor; }

protected:
    // Writes the settings and the lists into the controls.
    void fill() override;

private:
    void buildDefaultsPage(QWidget* page);
    void buildCompanyPage(QWidget* page);
    void buildInternetPage(QWidget* page);
    ORVOLists* lists() const;
    void fillLimitSets();
    void showHighlightColor(int color);
    void changeDatabasePassword(const QString& oldPassword, const QString& newPassword);

    QStandardItemModel* m_regModel = nullptr;
    QStandardItemModel* m_limitModel = nullptr;
    int m_highlightColor = 0;
};

// The dialog while it exists.
extern TPreferencesForm* PreferencesForm;

}  // namespace orvo
