#include "platform/ui/GuardedConnect.h"

#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace orvo;

namespace {

struct CellWatcher : QObject {
    std::vector<std::pair<int, int>> cells;
    void CellChanged(int row, int column)
    {
        if (row < 0)
            throw std::runtime_error("No cell is current.");
        cells.emplace_back(row, column);
    }
};

TEST(GuardedConnect, AMemberHandlerTakesTheSignalsFirstArgumentsAndWhatItThrowsIsShown)
{
    RecordingPrompter prompter;
    ScopedPrompter scoped(prompter);
    QTableWidget grid(3, 3);
    auto watcher = std::make_unique<CellWatcher>();
    ConnectGuarded(&grid, &QTableWidget::currentCellChanged, watcher.get(), &CellWatcher::CellChanged);

    emit grid.currentCellChanged(2, 1, 0, 0);
    emit grid.currentCellChanged(-1, -1, 2, 1);
    // The handler that threw is still connected.
    emit grid.currentCellChanged(0, 2, -1, -1);
    EXPECT_EQ(watcher->cells, (std::vector<std::pair<int, int>>{{2, 1}, {0, 2}}));
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("No cell is current."));
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_EQ(prompter.requests()[0].icon, PromptIcon::Error);

    // The connection ends with its receiver.
    watcher.reset();
    emit grid.currentCellChanged(1, 1, 0, 2);
    EXPECT_EQ(prompter.requests().size(), 1u);
}

TEST(GuardedConnect, ALambdaRunsGuardedAndAQueuedConnectionWaitsForTheEventLoop)
{
    RecordingPrompter prompter;
    ScopedPrompter scoped(prompter);
    QTableWidget grid(3, 3);
    QObject context;
    std::vector<int> rows;
    ConnectGuarded(
        &grid, &QTableWidget::cellChanged, &context,
        [&rows](int row) {
            rows.push_back(row);
            if (row == 2)
                throw 42;
        },
        Qt::QueuedConnection);

    emit grid.cellChanged(1, 0);
    emit grid.cellChanged(2, 0);
    EXPECT_TRUE(rows.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("An unexpected error occurred."));
}

// A dialog whose line edit reports its editing finished to a member and to a
// lambda, writing what happens into a log that outlives it.
class EditDialog : public QDialog {
public:
    explicit EditDialog(std::vector<std::string>& log)
        : m_log(log)
        , m_edit(new QLineEdit(this))
    {
        ConnectGuarded(m_edit, &QLineEdit::editingFinished, this, &EditDialog::Confirm);
        ConnectGuarded(m_edit, &QLineEdit::editingFinished, this, [this] { m_log.push_back("lambda " + m_name); });
    }
    ~EditDialog() override { m_log.push_back("destroyed"); }

    void Confirm() { m_log.push_back("member " + m_name); }
    QLineEdit* edit() const { return m_edit; }

private:
    std::vector<std::string>& m_log;
    QLineEdit* m_edit;
    std::string m_name = "edit";
};

// Destroying a dialog hides it, and its base classes then take the focus from
// the line edit, which reports its editing finished: the dialog's own part is
// gone by then, and its handlers must not run.
TEST(GuardedConnect, NoHandlerRunsOnAReceiverWhoseDestructorHasRun)
{
    std::vector<std::string> log;
    auto dialog = std::make_unique<EditDialog>(log);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->edit()->setFocus();
    QTest::keyClicks(dialog->edit(), QStringLiteral("R-1"));
    ASSERT_EQ(QApplication::focusWidget(), dialog->edit());

    // While the dialog is whole, its handlers run.
    QTest::keyClick(dialog->edit(), Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"member edit", "lambda edit"}));

    QTest::keyClicks(dialog->edit(), QStringLiteral("2"));
    log.clear();
    dialog.reset();
    EXPECT_EQ(log, std::vector<std::string>{"destroyed"});
}

}  // namespace
