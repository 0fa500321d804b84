#include "platform/ui/GridStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace orvo;

// Enter on an editable grid moves to the next row the user can see; it is
// taken while an editor is open (the editor committed it), and left to the
// window in a grid or row that cannot be edited (a picker chooses with it).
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
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setCurrentCell(c.from, 0);
        grid.setFocus();
        if (c.grid == Grid::EditorOpen) {
            grid.editItem(grid.item(c.from, 0));
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        }

        EXPECT_EQ(EnterInGrid(grid), c.taken);
        EXPECT_EQ(grid.currentRow(), c.to);
    }
}
