/*
 * Builds the login dialog and checks its entries. OkBtnClick passes the typed user name and
 * password to FindLogin over the Personnel list the creator filled. On a match it stores the
 * person's ID and level for the creator to read after accept. The dialog has no close button and a
 * fixed size, and is centred on the screen whenever it is shown. The remember checkbox is only
 * offered here; this file does not read it.
 */
#include "app/LoginForm.h"

#include "app/Login.h"
#include "platform/Prompt.h"
#include "platform/ui/ScreenPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TLoginForm* LoginForm = nullptr;

TLoginForm::TLoginForm(QWidget* parent)
    : DialogFrame(parent)
{
    // CustomizeWindowHint with only the title hint leaves out the close button and system menu, so
    // the dialog ends only through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Login"));
    // USER is read first; USERNAME is the fallback when USER is unset.
    WindowsUserName = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));

    auto* header = new QLabel(QStringLiteral("ORVO Lab Login"), this);
    QFont headerFont = header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.6);
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setObjectName(QStringLiteral("LoginHeaderImage"));

    UsernameComboBox = new QComboBox(this);
    UsernameComboBox->setObjectName(QStringLiteral("UsernameComboBox"));
    UsernameComboBox->setEditable(true);
    // The account name is offered as a list entry, but the edit text starts empty, so nothing is
    // filled in.
    UsernameComboBox->addItem(WindowsUserName);
    UsernameComboBox->setEditText(QString());
    UsernameComboBox->setToolTip(QStringLiteral("Enter your login username"));

    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setToolTip(QStringLiteral("Enter your login password"));

    RememberPasswordCheckBox = new QCheckBox(QStringLiteral("Remember credentials"), this);
    RememberPasswordCheckBox->setObjectName(QStringLiteral("RememberPasswordCheckBox"));
    RememberPasswordCheckBox->setToolTip(QStringLiteral("Check to have these credentials used for future logins"));

    CancelBtn->setText(QStringLiteral("&Cancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User name:"), UsernameComboBox);
    form->addRow(QStringLiteral("Password:"), PasswordEdit);
    form->addRow(QString(), RememberPasswordCheckBox);
    auto* layout = new QVBoxLayout(this);
    // A fixed frame: one size, which a window manager offers no button to change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addLayout(buttonRow());
}

void TLoginForm::OkBtnClick()
{
    // currentText of the editable combo is the edited text, whether typed or picked from the list.
    const auto match = FindLogin(Personnel, UsernameComboBox->currentText(), PasswordEdit->text());
    if (!match) {
        ShowMessage(QString::fromLatin1(kLoginFailedText), QString::fromLatin1(kLoginFailedCaption));
        // The next try types the password anew instead of adding to the wrong one.
        PasswordEdit->selectAll();
        PasswordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before accept, so the creator finds them set once the dialog returns.
    PersonnelID = match->PersonnelID;
    PersonnelType = match->PersonnelType;
    accept();
}

void TLoginForm::showEvent(QShowEvent* event)
{
    DialogFrame::showEvent(event);
    // The main window is not shown yet: the dialog is placed by the screen.
    CenterOnScreen(*this);
}

}  // namespace orvo
