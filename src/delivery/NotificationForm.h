// The notification dialog of a delivery: how the client is told that the
// analysis was sent (none, e-mail, SMS), and how the laboratory wants to be
// told when the client's side loads the data or fails to. Each group shows
// only the edits of its chosen method; OK refuses a chosen method without
// its address or number.
#pragma once

#include "delivery/ClientNotification.h"
#include "platform/ui/DialogFrame.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace orvo {

class TORVONotificationForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TORVONotificationForm(QWidget* parent = nullptr);
    ~TORVONotificationForm() override;

    // Set by the creator: the laboratory's e-mail address and phone number,
    // which fill the laboratory's edits and the sender when first shown ...
    QString DefaultEmail;
    QString DefaultCellNumber;
    // ... and whether an SMS gateway is set up, without which SMS to the
    // client is refused.
    bool SmsGatewaySet = false;

    QGroupBox* ClientGroup = nullptr;
    QRadioButton* NoneBtn = nullptr;
    QRadioButton* EmailBtn = nullptr;
    QRadioButton* SMSBtn = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* SMSEdit = nullptr;
    QLineEdit* FromEmailEdit = nullptr;
    QCheckBox* ReadReceiptCheckBox = nullptr;

    QGroupBox* SuccessGroup = nullptr;
    QRadioButton* SuccessNoneBtn = nullptr;
    QRadioButton* SuccessEmailBtn = nullptr;
    QRadioButton* SuccessSMSBtn = nullptr;
    QLineEdit* SuccessEmailEdit = nullptr;
    QLineEdit* SuccessCellEdit = nullptr;

    QGroupBox* ErrorGroup = nullptr;
    QRadioButton* ErrorEmailBtn = nullptr;
    QRadioButton* ErrorSMSBtn = nullptr;
    QLineEdit* ErrorEmailEdit = nullptr;
    QLineEdit* ErrorCellEdit = nullptr;

    // The show/hide rules of the three groups; hiding changes no text or tick.
    void NoneBtnClick();
    void SuccessNoneBtnClick();
    void ErrorEmailBtnClick();
    // Closes as confirmed unless a chosen method lacks what it needs: then
    // says so, puts the cursor there and stays open.
    void OkBtnClick() override;
    int helpContext() const override { return 124; }

    // The choices as they stand.
    SNotificationChoices Choices() const;

protected:
    void fill() override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* editOf(NotificationField field) const;
};

// The dialog while it exists: the delivery reads the client choice through it.
extern TORVONotificationForm* ORVONotificationForm;

}  // namespace orvo
