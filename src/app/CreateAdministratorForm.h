// Shown at the first start, while the personnel list is empty, in place of the
// login dialog: it makes the first person, an administrator, who is then
// logged in. There is no built-in account.
#pragma once

#include "data/ListRecords.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orvo {

class TCreateAdministratorForm : public QDialog {
    Q_OBJECT

public:
    explicit TCreateAdministratorForm(QWidget* parent = nullptr);

    TPersonnel Personnel;   // the present list, for the new person's ID
    SPersonnel Administrator;  // the new person, after OK

    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* ConfirmPasswordEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Closes with OK when a user name and two equal, non-empty passwords are given.
    void OkBtnClick();
};

}  // namespace orvo
