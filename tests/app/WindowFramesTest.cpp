// What the window frames of the dialogs show: whole captions, and no
// minimise or maximise button on a dialog of fixed size.
#include "app/CreateAdministratorForm.h"
#include "app/ImportRegulationForm.h"
#include "app/LoginForm.h"
#include "app/PreferencesForm.h"
#include "lists/PersonnelForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// A dialog with little in it is still as wide as its caption in a title
// bar, with room for the window manager's icon and buttons beside it.
TEST(WindowFrames, NarrowDialogsShowTheirCaptionWhole)
{
    const std::function<std::unique_ptr<DialogFrame>()> makers[] = {
        [] { return std::make_unique<TORVOImportRegulationForm>(); },
        [] { return std::make_unique<TCreateAdministratorForm>(); },
        [] { return std::make_unique<TLoginForm>(); },
    };
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    for (const auto& make : makers) {
        std::unique_ptr<DialogFrame> dialog = make();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog.get());
        EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 4 * titleBar);
        // Placed at that width: without an owner, in the middle of the screen.
        const QPoint middle = dialog->screen()->availableGeometry().center();
        EXPECT_NEAR(dialog->frameGeometry().center().x(), middle.x(), 2);
        EXPECT_NEAR(dialog->frameGeometry().center().y(), middle.y(), 2);
    }
}

// The dialogs of a fixed frame ask for no minimise or maximise button and
// keep one size, so that a window manager offers neither.
TEST(WindowFrames, FixedDialogsCannotBeMinimisedOrMaximised)
{
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] { return std::make_unique<TLoginForm>(); },
        [] { return std::make_unique<TCreateAdministratorForm>(); },
        [] { return std::make_unique<TPreferencesForm>(); },
        [] { return std::make_unique<TORVOPersonnelForm>(); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<QDialog> dialog = make();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->minimumSize());
    }
}

}  // namespace
