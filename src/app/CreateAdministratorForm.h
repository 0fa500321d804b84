// Shown at the first start, while the personnel list is empty, in place of the
// login dialog: it makes the first person, an administrator, who is then
// logged in. There is no built-in account.
#pragma once

#include "data/ListRecords.h"
#include "platform/ui/DialogFrame.h"

class QLineEdit;

namespace orvo {

class TCreateAdministratorForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TCreateAdministratorForm(QWidget* parent = nullptr);

    TPersonnel Personnel;      // the present list, for the new person's ID
    SPersonnel Administrator;  // the new person, after OK

    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* ConfirmPasswordEdit = nullptr;

    // Closes with OK when a first and a last name, a user name and two equal,
    // non-empty passwords are given.
    void OkBtnClick() override;
    // This dialog's page has a name, not a context number.
    void HelpBtnClick() override;
};

}  // namespace orvo
