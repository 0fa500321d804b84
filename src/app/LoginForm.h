// The login dialog: a user name and a password checked against the personnel
// list, and whether to remember them for the next start.
#pragma once

#include "data/ListRecords.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvo {

class TLoginForm : public QDialog {
    Q_OBJECT

public:
    explicit TLoginForm(QWidget* parent = nullptr);

    QString WindowsUserName;
    TPersonnel Personnel;  // checked against; given by the creator
    int PersonnelID = -1;  // the person logged in, after OK
    int PersonnelType = -1;

    QComboBox* UsernameComboBox = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QCheckBox* RememberPasswordCheckBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Closes with OK when the entries match a person; otherwise says so and stays.
    void OkBtnClick();
    void HelpBtnClick();
};

extern TLoginForm* LoginForm;

}  // namespace orvo
