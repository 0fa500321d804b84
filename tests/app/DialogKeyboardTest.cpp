/*
 * Drives real dialogs with simulated keys to check their keyboard behaviour. The first test shows
 * each dialog and waits until it is the active window, so that focus is real. It then presses Tab
 * once per expected control and compares the focused widget at each step. The second test types a
 * wrong and then a right password into the login form with a RecordingPrompter installed. The
 * Login Failed box is therefore recorded rather than shown, and the form's focus and result can be
 * checked.
 */
#include "app/CreateAdministratorForm.h"
#include "app/Login.h"
#include "app/LoginForm.h"
#include "platform/PasswordHash.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

struct Case {
    const char* name;
    // Builds the dialog under test; controls must cast the result to that same dialog type.
    std::function<std::unique_ptr<DialogFrame>()> make;
    // The controls Tab goes through, from where the keyboard starts.
    std::function<QList<QWidget*>(DialogFrame&)> controls;
};

// A dialog's keyboard starts in its first field, Tab goes through the
// fields in order and only then reaches OK, Cancel and Help.
TEST(DialogKeyboard, TheKeyboardStartsInTheFirstFieldAndReachesTheButtonsLast)
{
    const Case cases[] = {
        {"Create Administrator", [] { return std::make_unique<TCreateAdministratorForm>(); },
         [](DialogFrame& d) {
             // static_cast is only valid because make, in this case, built this exact form.
             auto& f = static_cast<TCreateAdministratorForm&>(d);
             return QList<QWidget*>{f.FirstNameEdit, f.LastNameEdit, f.UsernameEdit, f.PasswordEdit,
                                    f.ConfirmPasswordEdit};
         }},
        {"Login", [] { return std::make_unique<TLoginForm>(); },
         [](DialogFrame& d) {
             auto& f = static_cast<TLoginForm&>(d);
             return QList<QWidget*>{f.UsernameComboBox, f.PasswordEdit, f.RememberPasswordCheckBox};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DialogFrame> dialog = c.make();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Without an active window QApplication has no focus widget, and the Tab steps would
        // compare against null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

        QList<QWidget*> expected = c.controls(*dialog);
        // The first field is appended again, so the last step checks that Tab wraps around. For
        // Login this gives 3 fields, 3 buttons and 1 wrap, 7 steps in all.
        expected << dialog->OkBtn << dialog->CancelBtn << dialog->HelpBtn << expected.first();
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            // An editable combo box gives the focus to its line edit.
            if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
                focused = focused->parentWidget();
            EXPECT_EQ(focused, expected[i]) << "step " << i;
            // The key goes to the widget that really has focus, not the mapped combo box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
}

// After "Login Failed" the password is selected and has the keyboard, so
// that the next password typed replaces the wrong one, whether OK was
// pressed with Enter or clicked.
TEST(DialogKeyboard, AFailedLoginSelectsThePasswordForTheNextTry)
{
    // The only person the form knows: stored with a hash of "right", so "wrong" fails and "right"
    // logs in as ID 4.
    SPersonnel ada;
    ada.PersonnelID = 4;
    ada.Username = QStringLiteral("ada");
    ada.Password = HashPassword(QStringLiteral("right"));
    ada.Type = PrivilegeLevel::PowerUser;
    const struct {
        const char* how;
        std::function<void(TLoginForm&)> confirm;
    } cases[] = {
        {"Enter", [](TLoginForm&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"click", [](TLoginForm& f) { QTest::mouseClick(f.OkBtn, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Records each prompt instead of showing it, so no modal box blocks the test; the scope
        // installs it until the loop iteration ends.
        RecordingPrompter prompts;
        const ScopedPrompter scope(prompts);
        TLoginForm form;
        form.Personnel = {ada};
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        // The keyboard starts in the first field, the username combo box, so the name is typed
        // there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ada"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("wrong"));
        c.confirm(form);
        // Exactly one prompt, the Login Failed box, is recorded after the wrong password.
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].caption, QString::fromLatin1(kLoginFailedCaption));
        EXPECT_FALSE(form.isHidden());
        EXPECT_EQ(QApplication::focusWidget(), form.PasswordEdit);

        // "right" replaces the whole field only if the wrong password was selected; otherwise the
        // text would be "wrongright" and the login would fail again.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("right"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The count is still 1, so the second try raised no new box.
        EXPECT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // 4 is the PersonnelID given to ada above.
        EXPECT_EQ(form.PersonnelID, 4);
    }
}

}  // namespace
