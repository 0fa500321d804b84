/*
 * Asks for the first administrator's first and last name, user name and password, with the
 * password typed twice. OkBtnClick checks the fields in order and stops at the first problem with
 * a message. When every check passes, it builds the person from Personnel through
 * MakeAdministrator, keeps the result in Administrator, and accepts the dialog. The help button
 * opens a page chosen by name.
 */
#include "app/CreateAdministratorForm.h"

#include "app/Login.h"
#include "platform/Prompt.h"
#include "platform/ui/Help.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// One caption is shared by the window title and every message box, so they read alike.
const QString kCaption = QStringLiteral("Create Administrator");

}  // namespace

TCreateAdministratorForm::TCreateAdministratorForm(QWidget* parent)
    : DialogFrame(parent)
{
    setWindowTitle(kCaption);
    auto* intro = new QLabel(
        QStringLiteral("No one has been set up yet. Enter the first administrator, who will then be logged in."), this);
    intro->setWordWrap(true);

    // Each edit's object name matches its member name; the password edits mask what is typed.
    auto makeEdit = [this](const char* name, bool secret) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        if (secret)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    FirstNameEdit = makeEdit("FirstNameEdit", false);
    LastNameEdit = makeEdit("LastNameEdit", false);
    UsernameEdit = makeEdit("UsernameEdit", false);
    PasswordEdit = makeEdit("PasswordEdit", true);
    ConfirmPasswordEdit = makeEdit("ConfirmPasswordEdit", true);

    // CancelBtn comes from DialogFrame; only its text changes here, and the & gives it an Alt+C
    // mnemonic.
    CancelBtn->setText(QStringLiteral("&Cancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("First name:"), FirstNameEdit);
    form->addRow(QStringLiteral("Last name:"), LastNameEdit);
    form->addRow(QStringLiteral("User name:"), UsernameEdit);
    form->addRow(QStringLiteral("Password:"), PasswordEdit);
    form->addRow(QStringLiteral("Password again:"), ConfirmPasswordEdit);
    auto* layout = new QVBoxLayout(this);
    // A fixed frame: one size, which a window manager offers no button to change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttonRow());
}

void TCreateAdministratorForm::HelpBtnClick()
{
    ShowHelpPage(QLatin1String(kCreateAdministratorHelpPage));
}

void TCreateAdministratorForm::OkBtnClick()
{
    // The administrator is the person the analyses and the personnel list
    // name: without a name nobody could tell the account apart.
    if (FirstNameEdit->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Enter a first name."), kCaption);
        FirstNameEdit->setFocus();
        return;
    }
    if (LastNameEdit->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Enter a last name."), kCaption);
        LastNameEdit->setFocus();
        return;
    }
    // The user name is trimmed before the check and before storing, so "  ann " is kept as "ann".
    // Passwords are never trimmed, so spaces in them count.
    const QString username = UsernameEdit->text().trimmed();
    if (username.isEmpty()) {
        ShowMessage(QStringLiteral("Enter a user name."), kCaption);
        return;
    }
    if (PasswordEdit->text().isEmpty()) {
        ShowMessage(QStringLiteral("Enter a password."), kCaption);
        return;
    }
    // The two passwords are compared exactly, including case and spaces.
    if (PasswordEdit->text() != ConfirmPasswordEdit->text()) {
        ShowMessage(QStringLiteral("The two passwords are not the same."), kCaption);
        return;
    }
    // Administrator is set only after every check passes; any early return leaves it as it was.
    // The names are trimmed again here, so the stored values match the values that were checked.
    Administrator = MakeAdministrator(Personnel, FirstNameEdit->text().trimmed(), LastNameEdit->text().trimmed(),
                                      username, PasswordEdit->text());
    // The dialog closes as Accepted, and the caller can then read Administrator.
    accept();
}

}  // namespace orvo
