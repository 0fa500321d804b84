#include "platform/ui/GuardedConnect.h"

#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableWidget>

#include <memory>
#include <stdexcept>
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

}  // namespace
