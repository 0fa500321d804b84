#include "platform/ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace orvo;

namespace {

// The message box on screen, once it is there.
QMessageBox* OpenBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Shows the question as a real box and presses Enter in it; returns the
// answer and, through *defaultText, the text of the button Enter pressed.
PromptAnswer EnterOn(const PromptRequest& request, QString* defaultText)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = OpenBox();
        if (!box)
            return;
        poll.stop();
        *defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    poll.start();
    QtPrompter prompter;
    return prompter.ask(request);
}

TEST(MessageBoxes, EnterGivesTheQuestionsDefaultAnswer)
{
    struct Case {
        std::optional<PromptAnswer> defaultAnswer;
        PromptAnswer expected;
    };
    // A question that destroys data is asked with No as its default.
    for (const Case& c : {Case{PromptAnswer::No, PromptAnswer::No}, Case{PromptAnswer::Yes, PromptAnswer::Yes}}) {
        PromptRequest request{QStringLiteral("Delete lab analysis R-1? All data will be lost."),
                              QStringLiteral("Delete Lab Analaysis"), PromptIcon::None, PromptButtons::YesNo,
                              c.defaultAnswer};
        QString pressed;
        EXPECT_EQ(EnterOn(request, &pressed), c.expected);
        const QString expected = c.expected == PromptAnswer::No ? QStringLiteral("No") : QStringLiteral("Yes");
        EXPECT_EQ(pressed.remove(QLatin1Char('&')), expected);
    }
}

}  // namespace
