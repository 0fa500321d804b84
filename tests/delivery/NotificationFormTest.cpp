/*
 * Drives the Notifications dialog the way a user would. The fixture builds a form with the
 * laboratory's default email address and cell number, an SMS gateway marked as set up, and the
 * client's address and number, then activates it. The tests check each caption, hint and first
 * tick, which edits each radio choice shows, what OK refuses together with its prompt and focus,
 * and the method codes and addresses that Choices() yields through SuccessNotification and
 * ErrorNotification. Prompts are recorded by a RecordingPrompter that ScopedPrompter installs for
 * the fixture's lifetime.
 */
#include "delivery/NotificationForm.h"

#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "support/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace orvo;
using orvo::test::LabelOf;

namespace {

class NotificationFormTest : public ::testing::Test {
protected:
    // prompts is declared before scope, so it already exists when scope is built from it.
    NotificationFormTest()
        : scope(prompts)
    {
        form = std::make_unique<TORVONotificationForm>();
        form->DefaultEmail = QStringLiteral("lab@zemo.test");
        form->DefaultCellNumber = QStringLiteral("431-555 0100");
        form->SmsGatewaySet = true;
        form->EmailEdit->setText(QStringLiteral("office@client.test"));
        form->SMSEdit->setText(QStringLiteral("555-123 4567"));
        // The defaults and the client's texts are set before FormActivate. The next test shows
        // that activation fills the laboratory's edits and the sender from the defaults and leaves
        // the client's edits as they are.
        form->FormActivate();
    }

    // Which of the group's edits (and the read-receipt box) are shown.
    QString shown() const
    {
        // isVisibleTo(form) is used instead of isVisible because the fixture never shows the form;
        // it tells whether a widget would be visible once the form is shown. The list order is
        // fixed, so the joined string can be compared exactly.
        QStringList names;
        for (QWidget* w : std::initializer_list<QWidget*>{form->EmailEdit, form->SMSEdit, form->FromEmailEdit,
                                                          form->SuccessEmailEdit, form->SuccessCellEdit,
                                                          form->ErrorEmailEdit, form->ErrorCellEdit}) {
            if (w->isVisibleTo(form.get()))
                names << w->objectName();
        }
        if (form->ReadReceiptCheckBox->isVisibleTo(form.get()))
            names << form->ReadReceiptCheckBox->objectName();
        return names.join(QLatin1Char(' '));
    }

    // Accepted only after an OK that passed every check.
    bool accepted() const { return form->result() == QDialog::Accepted; }

    RecordingPrompter prompts;
    ScopedPrompter scope;
    std::unique_ptr<TORVONotificationForm> form;
};

// At the start the client group and the success group are on None and the error group is on Email,
// so ErrorEmailEdit is the only edit shown.
TEST_F(NotificationFormTest, EveryControlCaptionAndHint)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Notifications"));
    EXPECT_EQ(form->ClientGroup->title(), QStringLiteral("Send Notification to Client"));
    EXPECT_EQ(form->SuccessGroup->title(), QStringLiteral("Data Loaded Successfully"));
    EXPECT_EQ(form->ErrorGroup->title(), QStringLiteral("Data Load Error"));
    EXPECT_EQ(form->helpContext(), 124);
    const struct {
        QAbstractButton* button;
        const char* caption;
        const char* hint;
        bool checked;
    } buttons[] = {
        {form->NoneBtn, "None", "No notification will be sent to the client.", true},
        {form->EmailBtn, "Email",
         "The client will be notified by email. If this is selected the email address of the client and lab need to "
         "be specified. In addition, a read receipt can be requested.",
         false},
        {form->SMSBtn, "SMS",
         "The client will be notified by SMS text message. If selected the cell number for the client needs to be "
         "specified.",
         false},
        {form->ReadReceiptCheckBox, "Request read receipt", "Check to request a read receipt", false},
        {form->SuccessNoneBtn, "None",
         "No notification will be sent to the lab when the data is loaded by the client's ORVO service.", true},
        {form->SuccessEmailBtn, "Email",
         "An email notification will be sent to the lab when the data is loaded. The email address for the lab will "
         "need to be specified. ",
         false},
        {form->SuccessSMSBtn, "SMS",
         " A SMS text message will be sent to the lab when the data is loaded. The cell number of the lab will need "
         "to be specified.",
         false},
        {form->ErrorEmailBtn, "Email",
         "An email message will be sent to the lab if there is an error occurs when it is being loaded by the "
         "client's ORVO service. The email address of the lab will need to be specified.",
         true},
        {form->ErrorSMSBtn, "SMS",
         "A SMS text message will be sent to the lab if there is an error. The cell number of the lab will need to be "
         "specified.",
         false},
        {form->OkBtn, "Ok", "Press to save changes and exit", false},
        {form->CancelBtn, "Cancel", "Press to exit without saving changes", false},
        {form->HelpBtn, "Help", "Press for more information on using this form", false},
    };
    // Each row is checked for text, tooltip and tick. Streaming the caption or hint names the
    // failing row in the output.
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption)) << b.caption;
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint)) << b.caption;
        EXPECT_EQ(b.button->isChecked(), b.checked) << b.hint;
    }
    // The success edits have empty tooltips; LabelOf finds the label that belongs to each edit.
    const struct {
        QLineEdit* edit;
        const char* label;
        const char* hint;
    } edits[] = {
        {form->EmailEdit, "Email Address:", "Client's email address"},
        {form->SMSEdit, "Cell Number:", "Client's cell number"},
        {form->FromEmailEdit, "From:", "This is the from email address to use in the message."},
        {form->SuccessEmailEdit, "Email Address:", ""},
        {form->SuccessCellEdit, "Cell Number:", ""},
        {form->ErrorEmailEdit, "Email Address:", "Email address to send error message"},
        {form->ErrorCellEdit, "Cell Number:", "Cell number to send error message"},
    };
    for (const auto& e : edits) {
        EXPECT_EQ(LabelOf(e.edit), QString::fromUtf8(e.label)) << e.hint;
        EXPECT_EQ(e.edit->toolTip(), QString::fromUtf8(e.hint)) << e.label;
    }
    EXPECT_EQ(shown(), QStringLiteral("ErrorEmailEdit"));
}

// The laboratory's edits and the sender take the defaults; the client's edits
// keep what the delivery put there.
TEST_F(NotificationFormTest, FirstActivationFillsTheLaboratoryEdits)
{
    EXPECT_EQ(form->EmailEdit->text(), QStringLiteral("office@client.test"));
    EXPECT_EQ(form->SMSEdit->text(), QStringLiteral("555-123 4567"));
    for (QLineEdit* edit : {form->FromEmailEdit, form->SuccessEmailEdit, form->ErrorEmailEdit})
        EXPECT_EQ(edit->text(), QStringLiteral("lab@zemo.test")) << edit->objectName().toStdString();
    for (QLineEdit* edit : {form->SuccessCellEdit, form->ErrorCellEdit})
        EXPECT_EQ(edit->text(), QStringLiteral("431-555 0100")) << edit->objectName().toStdString();
}

// The steps build on each other, and each click changes only its own group. For example, after
// SMSBtn the client group shows SMSEdit alone, and the read-receipt box is hidden along with
// EmailEdit, while the error group stays on email.
TEST_F(NotificationFormTest, EachGroupShowsTheEditsOfItsChoiceOnly)
{
    form->ReadReceiptCheckBox->setChecked(true);
    const struct {
        QRadioButton* TORVONotificationForm::*button;
        const char* shown;
    } steps[] = {
        {&TORVONotificationForm::EmailBtn, "EmailEdit FromEmailEdit ErrorEmailEdit ReadReceiptCheckBox"},
        {&TORVONotificationForm::SMSBtn, "SMSEdit ErrorEmailEdit"},
        {&TORVONotificationForm::SuccessEmailBtn, "SMSEdit SuccessEmailEdit ErrorEmailEdit"},
        {&TORVONotificationForm::SuccessSMSBtn, "SMSEdit SuccessCellEdit ErrorEmailEdit"},
        {&TORVONotificationForm::ErrorSMSBtn, "SMSEdit SuccessCellEdit ErrorCellEdit"},
        {&TORVONotificationForm::SuccessNoneBtn, "SMSEdit ErrorCellEdit"},
        {&TORVONotificationForm::NoneBtn, "ErrorCellEdit"},
        {&TORVONotificationForm::ErrorEmailBtn, "ErrorEmailEdit"},
    };
    for (const auto& s : steps) {
        ((*form).*s.button)->click();
        EXPECT_EQ(shown(), QString::fromUtf8(s.shown)) << ((*form).*s.button)->objectName().toStdString();
    }
    // Hiding changes no text and no tick.
    EXPECT_TRUE(form->ReadReceiptCheckBox->isChecked());
    EXPECT_EQ(form->SMSEdit->text(), QStringLiteral("555-123 4567"));
    EXPECT_EQ(form->SuccessEmailEdit->text(), QStringLiteral("lab@zemo.test"));
    // The read receipt still counts in Choices() although the box is hidden and the client group
    // has ended on None.
    EXPECT_TRUE(form->Choices().ReadReceipt);
}

// OK refuses a chosen method whose address or number is missing, and SMS to
// the client without a gateway; it says why, puts the cursor there and stays
// open. Put right, OK closes.
TEST_F(NotificationFormTest, OkRefusesWhatAChosenMethodLacksAndStaysOpen)
{
    // Without a gateway the box says which setting sets one up, and where.
    const QString noGateway = QStringLiteral(
                                  "SMS notifications can not be sent: no SMS gateway has been set up. To send them, "
                                  "set Host (with Key, Secret and From) under [SMS] in the settings file \"%1\".")
                                  .arg(SettingsFilePath());
    // Each case breaks one thing with setUp, expects one message, expects focus on field, and then
    // repairs the problem with fix.
    const struct {
        const char* what;
        std::function<void(TORVONotificationForm&)> setUp;
        QString message;
        QLineEdit* TORVONotificationForm::*field;
        std::function<void(TORVONotificationForm&)> fix;
    } cases[] = {
        {"client email empty",
         [](auto& f) {
             f.EmailBtn->click();
             // Two spaces count as empty, so the address is judged with surrounding blanks
             // ignored.
             f.EmailEdit->setText(QStringLiteral("  "));
         },
         "Enter the client's email address.", &TORVONotificationForm::EmailEdit,
         [](auto& f) { f.EmailEdit->setText(QStringLiteral("a@b.test")); }},
        {"client email not one address",
         [](auto& f) {
             f.EmailBtn->click();
             // A comma-separated list is refused as not a single address, not as empty.
             f.EmailEdit->setText(QStringLiteral("a@b.test, c@d.test"));
         },
         "The client's email address is not valid.", &TORVONotificationForm::EmailEdit,
         [](auto& f) { f.EmailEdit->setText(QStringLiteral("a@b.test")); }},
        {"from empty",
         [](auto& f) {
             f.EmailBtn->click();
             f.FromEmailEdit->clear();
         },
         "Enter the from email address.", &TORVONotificationForm::FromEmailEdit,
         [](auto& f) { f.FromEmailEdit->setText(QStringLiteral("lab@zemo.test")); }},
        {"client cell empty",
         [](auto& f) {
             f.SMSBtn->click();
             f.SMSEdit->clear();
         },
         "Enter the client's cell number.", &TORVONotificationForm::SMSEdit,
         [](auto& f) { f.SMSEdit->setText(QStringLiteral("555")); }},
        {"no gateway",
         [](auto& f) {
             f.SMSBtn->click();
             // The gateway flag is changed after the click, so it is checked when OK is pressed.
             // The fix for this case is to choose None, not to set the flag back.
             f.SmsGatewaySet = false;
         },
         noGateway, &TORVONotificationForm::SMSEdit, [](auto& f) { f.NoneBtn->click(); }},
        {"success email empty",
         [](auto& f) {
             f.SuccessEmailBtn->click();
             f.SuccessEmailEdit->clear();
         },
         "Enter the email address to notify when the data is loaded.", &TORVONotificationForm::SuccessEmailEdit,
         [](auto& f) { f.SuccessEmailEdit->setText(QStringLiteral("lab@zemo.test")); }},
        {"success cell empty",
         [](auto& f) {
             f.SuccessSMSBtn->click();
             f.SuccessCellEdit->clear();
         },
         "Enter the cell number to notify when the data is loaded.", &TORVONotificationForm::SuccessCellEdit,
         [](auto& f) { f.SuccessCellEdit->setText(QStringLiteral("555")); }},
        {"error email empty", [](auto& f) { f.ErrorEmailEdit->clear(); },
         "Enter the email address to notify of a data load error.", &TORVONotificationForm::ErrorEmailEdit,
         [](auto& f) { f.ErrorEmailEdit->setText(QStringLiteral("lab@zemo.test")); }},
        {"error cell empty",
         [](auto& f) {
             f.ErrorSMSBtn->click();
             f.ErrorCellEdit->setText(QStringLiteral(" "));
         },
         "Enter the cell number to notify of a data load error.", &TORVONotificationForm::ErrorCellEdit,
         [](auto& f) { f.ErrorCellEdit->setText(QStringLiteral("555")); }},
    };
    // Each case starts from a new form with the same defaults, so nothing from an earlier case
    // remains. The form is shown so that isVisible and focusWidget mean something.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the count of one prompt belongs to this case alone.
        prompts.clear();
        form = std::make_unique<TORVONotificationForm>();
        form->DefaultEmail = QStringLiteral("lab@zemo.test");
        form->DefaultCellNumber = QStringLiteral("555 0100");
        form->SmsGatewaySet = true;
        form->EmailEdit->setText(QStringLiteral("office@client.test"));
        form->SMSEdit->setText(QStringLiteral("555-123 4567"));
        form->show();
        c.setUp(*form);
        form->OkBtn->click();
        EXPECT_FALSE(accepted());
        EXPECT_TRUE(form->isVisible());
        // Exactly one prompt: OK reports a single problem each time it is pressed.
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, c.message);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Notifications"));
        // The cursor goes to the edit that has to be put right.
        EXPECT_EQ(form->focusWidget(), (*form).*c.field);
        c.fix(*form);
        form->OkBtn->click();
        EXPECT_TRUE(accepted());
        // Still one prompt, so the second OK raised none.
        EXPECT_EQ(prompts.requests().size(), 1u);
    }
}

// The laboratory's choices as the delivered file carries them; an SMS address
// is the laboratory's country code and the number exactly as typed.
TEST_F(NotificationFormTest, LaboratoryChoicesGiveTheirCodesAndAddresses)
{
    // Across the cases, 0 goes with None, 1 with Email and 2 with SMS.
    const struct {
        QRadioButton* TORVONotificationForm::*success;
        QRadioButton* TORVONotificationForm::*error;
        int successMethod;
        const char* successAddress;
        int errorMethod;
        const char* errorAddress;
    } cases[] = {
        {&TORVONotificationForm::SuccessNoneBtn, &TORVONotificationForm::ErrorEmailBtn, 0, "", 1, "lab@zemo.test"},
        {&TORVONotificationForm::SuccessEmailBtn, &TORVONotificationForm::ErrorSMSBtn, 1, "lab@zemo.test", 2,
         "1431-555 0100"},
        {&TORVONotificationForm::SuccessSMSBtn, &TORVONotificationForm::ErrorEmailBtn, 2, "1431-555 0100", 1,
         "lab@zemo.test"},
    };
    // The SMS addresses are the country code "1" followed by the fixture's number "431-555 0100"
    // with its dash and space kept, which gives "1431-555 0100".
    for (const auto& c : cases) {
        ((*form).*c.success)->click();
        ((*form).*c.error)->click();
        // Choices() is a snapshot of the form; both notifications are built from it with the same
        // country code.
        const SNotificationChoices choices = form->Choices();
        const SLabNotification success = SuccessNotification(choices, QStringLiteral("1"));
        const SLabNotification error = ErrorNotification(choices, QStringLiteral("1"));
        EXPECT_EQ(success.Method, c.successMethod);
        EXPECT_EQ(success.Address, QString::fromUtf8(c.successAddress));
        EXPECT_EQ(error.Method, c.errorMethod);
        EXPECT_EQ(error.Address, QString::fromUtf8(c.errorAddress));
    }
}

}  // namespace
