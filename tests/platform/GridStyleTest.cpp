#include "platform/ui/GridStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace orvo;

namespace {

// Shows the grid in an active window, the keyboard on it at the given cell.
void ShowWithFocus(QTableWidget& grid, int row, int column)
{
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setCurrentCell(row, column);
    grid.setFocus();
}

}  // namespace

// Enter on an editable grid moves to the next row the user can see; it is
// taken while an editor is open (the move waits for it to close), and left to
// the window in a grid or row that cannot be edited (a picker chooses with it).
TEST(GridStyle, EnterMovesDownInAnEditableGridAndLeavesAPickerAlone)
{
    enum class Grid { Editable, ReadOnly, ReadOnlyRow, EditorOpen };
    const struct {
        const char* what;
        Grid grid;
        int from;
        bool taken;
        int to;
    } cases[] = {
        {"over a hidden row", Grid::Editable, 1, true, 3},   {"on the last row", Grid::Editable, 3, true, 3},
        {"a picker", Grid::ReadOnly, 0, false, 0},           {"a read-only row", Grid::ReadOnlyRow, 0, false, 0},
        {"in an open editor", Grid::EditorOpen, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTableWidget grid(4, 2);
        SetUpGrid(grid);
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 0; column < grid.columnCount(); ++column) {
                auto* item = new QTableWidgetItem(QString::number(row));
                if (c.grid == Grid::ReadOnlyRow && row == c.from)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid.setItem(row, column, item);
            }
        }
        grid.setRowHidden(2, true);
        if (c.grid == Grid::ReadOnly)
            grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        ASSERT_NO_FATAL_FAILURE(ShowWithFocus(grid, c.from, 0));
        if (c.grid == Grid::EditorOpen) {
            grid.editItem(grid.item(c.from, 0));
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        }

        EXPECT_EQ(EnterInGrid(grid), c.taken);
        EXPECT_EQ(grid.currentRow(), c.to);
    }
}

// Typing into a cell and pressing Enter commits the cell and moves to the
// next row the user can reach in the same column, as a spreadsheet does; on
// the last such row the cell stays current.
TEST(GridStyle, EnterInAnOpenEditorCommitsAndMovesDown)
{
    enum class Skip { HiddenRow, DisabledCell };
    const struct {
        const char* what;
        Skip skip;
        int from;
        int to;
    } cases[] = {
        {"over a hidden row", Skip::HiddenRow, 1, 3},
        {"over a disabled cell", Skip::DisabledCell, 1, 3},
        {"on the last row", Skip::HiddenRow, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTableWidget grid(4, 2);
        SetUpGrid(grid);
        for (int row = 0; row < grid.rowCount(); ++row)
            grid.setItem(row, 1, new QTableWidgetItem(QString::number(row)));
        if (c.skip == Skip::HiddenRow)
            grid.setRowHidden(2, true);
        else
            grid.item(2, 1)->setFlags(grid.item(2, 1)->flags() & ~Qt::ItemIsEnabled);
        ASSERT_NO_FATAL_FAILURE(ShowWithFocus(grid, c.from, 1));

        for (const QChar key : QStringLiteral("new"))
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();

        EXPECT_EQ(grid.item(c.from, 1)->text(), QStringLiteral("new"));
        EXPECT_EQ(grid.currentRow(), c.to);
        EXPECT_EQ(grid.currentColumn(), 1);
        EXPECT_EQ(QApplication::focusWidget(), &grid);
    }
}
