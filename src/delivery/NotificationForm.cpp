/*
 * Builds the notification dialog in code: three group boxes, each with a column of radio buttons
 * beside a grid in which the edits of the different methods share one cell, and OK, Cancel and
 * Help below. Each button's toggled signal drives its group's show/hide handler; the constructor
 * also runs each handler once after setting the defaults, so the first view matches the checked
 * buttons. fill copies the laboratory's defaults into the edits, and Choices reads all the widgets
 * back into a plain record. OkBtnClick passes that record to FindNotificationProblem and moves the
 * cursor to the edit of any problem it returns.
 */
#include "delivery/NotificationForm.h"

#include "platform/Prompt.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/ScreenPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvo {

// Holds the most recently constructed dialog; the destructor clears it only while it still points
// to the dialog being destroyed, so destroying an older dialog never clears a newer one.
TORVONotificationForm* ORVONotificationForm = nullptr;

namespace {

// The edits of a group share one place; what is hidden keeps its room, so
// that the dialog does not change its shape with the choice.
void KeepRoomWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

// The button is owned by the dialog at first; Group later reparents it to its group box, and radio
// buttons that share a parent are exclusive, so each group makes one choice independently of the
// others.
QRadioButton* Radio(QWidget* owner, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QRadioButton(caption, owner);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

// A labelled edit in a widget of its own, which shows and hides as one.
QLineEdit* LabelledEdit(QWidget* owner, const char* name, const QString& label, const QString& hint)
{
    auto* box = new QWidget(owner);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(hint);
    edit->setMinimumWidth(220);
    auto* caption = new QLabel(label, box);
    caption->setBuddy(edit);
    // Every label is at least as wide as the widest caption plus two blanks, so the edits of all
    // three groups line up at the same left edge.
    caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(QStringLiteral("Email Address:  ")));
    layout->addWidget(caption);
    layout->addWidget(edit, 1);
    // The room is kept for the box, not for the edit, because ShowEdit hides the box.
    KeepRoomWhenHidden(*box);
    // The edit is returned; callers reach its box through parentWidget(), both to place it in a
    // grid and to show or hide it.
    return edit;
}

void ShowEdit(QLineEdit* edit, bool shown)
{
    // Hides label and edit together by toggling the box made in LabelledEdit, so this works only
    // for edits made there.
    edit->parentWidget()->setVisible(shown);
}

// A group: its buttons in a column on the left, its edits on the right.
QGroupBox* Group(QWidget* owner, const char* name, const QString& title, std::initializer_list<QRadioButton*> buttons,
                 QGridLayout*& edits)
{
    auto* group = new QGroupBox(title, owner);
    group->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(group);
    auto* column = new QVBoxLayout;
    for (QRadioButton* button : buttons) {
        button->setParent(group);
        column->addWidget(button);
    }
    // The stretch keeps the buttons at the top when the edit column is taller than they are.
    column->addStretch(1);
    row->addLayout(column);
    // The grid goes back through the reference so the caller can place edits in it after creating
    // them with the group box as owner.
    edits = new QGridLayout;
    row->addLayout(edits, 1);
    return group;
}

}  // namespace

TORVONotificationForm::TORVONotificationForm(QWidget* parent)
    : DialogFrame(parent)
{
    ORVONotificationForm = this;
    setWindowTitle(QStringLiteral("Notifications"));
    // A fixed frame without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    NoneBtn = Radio(this, "NoneBtn", QStringLiteral("None"),
                    QStringLiteral("No notification will be sent to the client."));
    EmailBtn = Radio(this, "EmailBtn", QStringLiteral("Email"),
                     QStringLiteral("The client will be notified by email. If this is selected the email address of "
                                    "the client and lab need to be specified. In addition, a read receipt can be "
                                    "requested."));
    SMSBtn = Radio(this, "SMSBtn", QStringLiteral("SMS"),
                   QStringLiteral("The client will be notified by SMS text message. If selected the cell number for "
                                  "the client needs to be specified."));
    QGridLayout* clientEdits = nullptr;
    ClientGroup = Group(this, "ClientGroup", QStringLiteral("Send Notification to Client"), {NoneBtn, EmailBtn, SMSBtn},
                        clientEdits);
    EmailEdit = LabelledEdit(ClientGroup, "EmailEdit", QStringLiteral("Email Address:"),
                             QStringLiteral("Client's email address"));
    SMSEdit = LabelledEdit(ClientGroup, "SMSEdit", QStringLiteral("Cell Number:"),
                           QStringLiteral("Client's cell number"));
    FromEmailEdit = LabelledEdit(ClientGroup, "FromEmailEdit", QStringLiteral("From:"),
                                 QStringLiteral("This is the from email address to use in the message."));
    ReadReceiptCheckBox = new QCheckBox(QStringLiteral("Request read receipt"), ClientGroup);
    ReadReceiptCheckBox->setObjectName(QStringLiteral("ReadReceiptCheckBox"));
    ReadReceiptCheckBox->setToolTip(QStringLiteral("Check to request a read receipt"));
    KeepRoomWhenHidden(*ReadReceiptCheckBox);
    // The e-mail and cell edits share cell (0,0), and at most one of them is visible at a time;
    // because both keep their room when hidden, the cell keeps its size when the choice switches.
    clientEdits->addWidget(EmailEdit->parentWidget(), 0, 0);
    clientEdits->addWidget(SMSEdit->parentWidget(), 0, 0);
    // From and the read-receipt box take rows 1 and 2 and appear only when Email is chosen.
    clientEdits->addWidget(FromEmailEdit->parentWidget(), 1, 0);
    clientEdits->addWidget(ReadReceiptCheckBox, 2, 0);

    SuccessNoneBtn = Radio(this, "SuccessNoneBtn", QStringLiteral("None"),
                           QStringLiteral("No notification will be sent to the lab when the data is loaded by the "
                                          "client's ORVO service."));
    SuccessEmailBtn = Radio(this, "SuccessEmailBtn", QStringLiteral("Email"),
                            QStringLiteral("An email notification will be sent to the lab when the data is loaded. "
                                           "The email address for the lab will need to be specified. "));
    SuccessSMSBtn = Radio(this, "SuccessSMSBtn", QStringLiteral("SMS"),
                          QStringLiteral(" A SMS text message will be sent to the lab when the data is loaded. The "
                                         "cell number of the lab will need to be specified."));
    QGridLayout* successEdits = nullptr;
    SuccessGroup = Group(this, "SuccessGroup", QStringLiteral("Data Loaded Successfully"),
                         {SuccessNoneBtn, SuccessEmailBtn, SuccessSMSBtn}, successEdits);
    SuccessEmailEdit = LabelledEdit(SuccessGroup, "SuccessEmailEdit", QStringLiteral("Email Address:"), QString());
    SuccessCellEdit = LabelledEdit(SuccessGroup, "SuccessCellEdit", QStringLiteral("Cell Number:"), QString());
    successEdits->addWidget(SuccessEmailEdit->parentWidget(), 0, 0);
    successEdits->addWidget(SuccessCellEdit->parentWidget(), 0, 0);
    // Row 1 stays empty; its stretch pushes the shared cell to the top of the group.
    successEdits->setRowStretch(1, 1);

    // The error group has no None button, so Choices always gives Email or SMS for a load error.
    ErrorEmailBtn = Radio(this, "ErrorEmailBtn", QStringLiteral("Email"),
                          QStringLiteral("An email message will be sent to the lab if there is an error occurs when it "
                                         "is being loaded by the client's ORVO service. The email address of the lab "
                                         "will need to be specified."));
    ErrorSMSBtn = Radio(this, "ErrorSMSBtn", QStringLiteral("SMS"),
                        QStringLiteral("A SMS text message will be sent to the lab if there is an error. The cell "
                                       "number of the lab will need to be specified."));
    QGridLayout* errorEdits = nullptr;
    ErrorGroup = Group(this, "ErrorGroup", QStringLiteral("Data Load Error"), {ErrorEmailBtn, ErrorSMSBtn}, errorEdits);
    ErrorEmailEdit = LabelledEdit(ErrorGroup, "ErrorEmailEdit", QStringLiteral("Email Address:"),
                                  QStringLiteral("Email address to send error message"));
    ErrorCellEdit = LabelledEdit(ErrorGroup, "ErrorCellEdit", QStringLiteral("Cell Number:"),
                                 QStringLiteral("Cell number to send error message"));
    errorEdits->addWidget(ErrorEmailEdit->parentWidget(), 0, 0);
    errorEdits->addWidget(ErrorCellEdit->parentWidget(), 0, 0);
    errorEdits->setRowStretch(1, 1);

    OkBtn->setText(QStringLiteral("Ok"));
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ClientGroup);
    layout->addWidget(SuccessGroup);
    layout->addWidget(ErrorGroup);
    layout->addLayout(buttonRow());
    // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it;
    // because hidden items keep their room, that size is the same for every choice.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes through the groups from the top, then to the bottom row.
    QWidget* order[] = {NoneBtn,
                        EmailBtn,
                        SMSBtn,
                        EmailEdit,
                        SMSEdit,
                        FromEmailEdit,
                        ReadReceiptCheckBox,
                        SuccessNoneBtn,
                        SuccessEmailBtn,
                        SuccessSMSBtn,
                        SuccessEmailEdit,
                        SuccessCellEdit,
                        ErrorEmailBtn,
                        ErrorSMSBtn,
                        ErrorEmailEdit,
                        ErrorCellEdit,
                        OkBtn,
                        CancelBtn,
                        HelpBtn};
    // Links each entry to the next one, order[0] to order[1] and so on, so Tab walks the list from
    // top to bottom; Qt's focus chain passes over hidden widgets.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    NoneBtn->setFocus();

    // Defaults: no client notice, no notice on a successful load, and an e-mail on a load error.
    NoneBtn->setChecked(true);
    SuccessNoneBtn->setChecked(true);
    ErrorEmailBtn->setChecked(true);
    // These are called by hand because the buttons were checked before the connections were made,
    // so no toggled signal reached the handlers.
    NoneBtnClick();
    SuccessNoneBtnClick();
    ErrorEmailBtnClick();
    // All the buttons of a group call the same handler, which reads every button, so it does not
    // matter which one toggled; a switch fires twice, once for the button unchecked and once for
    // the one checked, and both calls give the same result.
    for (QRadioButton* button : {NoneBtn, EmailBtn, SMSBtn})
        ConnectGuarded(button, &QRadioButton::toggled, this, &TORVONotificationForm::NoneBtnClick);
    for (QRadioButton* button : {SuccessNoneBtn, SuccessEmailBtn, SuccessSMSBtn})
        ConnectGuarded(button, &QRadioButton::toggled, this, &TORVONotificationForm::SuccessNoneBtnClick);
    for (QRadioButton* button : {ErrorEmailBtn, ErrorSMSBtn})
        ConnectGuarded(button, &QRadioButton::toggled, this, &TORVONotificationForm::ErrorEmailBtnClick);
}

TORVONotificationForm::~TORVONotificationForm()
{
    if (ORVONotificationForm == this)
        ORVONotificationForm = nullptr;
}

void TORVONotificationForm::fill()
{
    // The sender and both laboratory e-mail edits get the same default address; the client's own
    // address and cell number are left untouched.
    FromEmailEdit->setText(DefaultEmail);
    SuccessEmailEdit->setText(DefaultEmail);
    ErrorEmailEdit->setText(DefaultEmail);
    SuccessCellEdit->setText(DefaultCellNumber);
    ErrorCellEdit->setText(DefaultCellNumber);
}

void TORVONotificationForm::showEvent(QShowEvent* event)
{
    DialogFrame::showEvent(event);
    // Centring follows the base class's handling on every show, so the dialog opens centred each
    // time.
    CenterOnScreen(*this);
}

void TORVONotificationForm::NoneBtnClick()
{
    // Email shows three items (the address, From and the read-receipt box), SMS shows only the
    // cell number, and None hides everything; texts and the tick survive hiding.
    const bool email = EmailBtn->isChecked();
    ShowEdit(EmailEdit, email);
    ShowEdit(FromEmailEdit, email);
    ReadReceiptCheckBox->setVisible(email);
    ShowEdit(SMSEdit, SMSBtn->isChecked());
}

void TORVONotificationForm::SuccessNoneBtnClick()
{
    ShowEdit(SuccessEmailEdit, SuccessEmailBtn->isChecked());
    ShowEdit(SuccessCellEdit, SuccessSMSBtn->isChecked());
}

void TORVONotificationForm::ErrorEmailBtnClick()
{
    ShowEdit(ErrorEmailEdit, ErrorEmailBtn->isChecked());
    ShowEdit(ErrorCellEdit, ErrorSMSBtn->isChecked());
}

SNotificationChoices TORVONotificationForm::Choices() const
{
    SNotificationChoices c;
    // Email is tested first, then SMS; if neither is checked the result is None.
    c.Client = EmailBtn->isChecked() ? NotifyBy::Email : SMSBtn->isChecked() ? NotifyBy::SMS : NotifyBy::None;
    // Every edit is read whatever the choice, so text in a hidden edit also reaches the record;
    // the method fields tell which of the values apply.
    c.ClientEmail = EmailEdit->text();
    c.FromEmail = FromEmailEdit->text();
    c.ReadReceipt = ReadReceiptCheckBox->isChecked();
    c.ClientCell = SMSEdit->text();
    c.Success = SuccessEmailBtn->isChecked() ? NotifyBy::Email
                : SuccessSMSBtn->isChecked() ? NotifyBy::SMS
                                             : NotifyBy::None;
    c.SuccessEmail = SuccessEmailEdit->text();
    c.SuccessCell = SuccessCellEdit->text();
    // Anything but SMS counts as Email, matching the group's two buttons.
    c.Error = ErrorSMSBtn->isChecked() ? NotifyBy::SMS : NotifyBy::Email;
    c.ErrorEmail = ErrorEmailEdit->text();
    c.ErrorCell = ErrorCellEdit->text();
    return c;
}

QLineEdit* TORVONotificationForm::editOf(NotificationField field) const
{
    // Maps a problem's field to the edit that shows it, so OK can put the cursor there.
    switch (field) {
    case NotificationField::ClientEmail:
        return EmailEdit;
    case NotificationField::FromEmail:
        return FromEmailEdit;
    case NotificationField::ClientCell:
        return SMSEdit;
    case NotificationField::SuccessEmail:
        return SuccessEmailEdit;
    case NotificationField::SuccessCell:
        return SuccessCellEdit;
    case NotificationField::ErrorEmail:
        return ErrorEmailEdit;
    case NotificationField::ErrorCell:
        return ErrorCellEdit;
    }
    return nullptr;
}

void TORVONotificationForm::OkBtnClick()
{
    // The check sees the same record that Choices returns, together with whether an SMS gateway is
    // set up.
    if (const auto problem = FindNotificationProblem(Choices(), SmsGatewaySet)) {
        ShowMessage(problem->Message, QStringLiteral("Notifications"), PromptIcon::Warning);
        QLineEdit* edit = editOf(problem->Field);
        // Focus and selection let the user type over the faulty value at once; the dialog stays
        // open because accept is never reached.
        edit->setFocus();
        edit->selectAll();
        return;
    }
    accept();
}

}  // namespace orvo
