// The login dialog: a user name and a password checked against the personnel
// list, and whether to remember them for the next start.
#pragma once

#include "data/ListRecords.h"
#include "data/PrivilegeLevel.h"
#include "platform/ui/DialogFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvo {

class TLoginForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TLoginForm(QWidget* parent = nullptr);

    QString WindowsUserName;
    TPersonnel Personnel;         // checked against; given by the creator
    int PersonnelID = kNoPerson;  // the person logged in, after OK
    PrivilegeLevel PersonnelType = PrivilegeLevel::NotLoggedIn;

    QComboBox* UsernameComboBox = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QCheckBox* RememberPasswordCheckBox = nullptr;

    // Closes with OK when the entries match a person; otherwise says so and stays.
    void OkBtnClick() override;
    int helpContext() const override { return 87; }

protected:
    void showEvent(QShowEvent* event) override;
};

extern TLoginForm* LoginForm;

}  // namespace orvo
