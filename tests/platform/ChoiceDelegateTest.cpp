// The drop-down cell editor that every grid uses, on a grid with a fixed list
// as the reference lists have: real keys in a shown window.
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/GridStyle.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <vector>

using namespace orvo;

namespace {

const QStringList kUnits = {QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks")};

class ChoiceDelegateTest : public ::testing::Test {
protected:
    ChoiceDelegateTest()
        : grid(3, 2)
    {
        SetUpGrid(grid);
        grid.setItemDelegateForColumn(1, new ChoiceDelegate(kUnits, &grid));
        for (const auto& [row, text] : {std::pair{0, "days"}, std::pair{1, "Days"}, std::pair{2, ""}})
            grid.setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(text)));
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.activateWindow();
        (void)QTest::qWaitForWindowExposed(&grid);
    }

    QComboBox* open(int row)
    {
        grid.setCurrentCell(row, 1);
        grid.editItem(grid.item(row, 1));
        return qobject_cast<QComboBox*>(grid.indexWidget(grid.model()->index(row, 1)));
    }
    bool isOpen(int row) const { return grid.indexWidget(grid.model()->index(row, 1)) != nullptr; }

    QTableWidget grid;
};

}  // namespace

// A stored text outside the list is shown and offered, so opening and leaving
// the cell never loses it; an empty cell shows nothing chosen.
TEST_F(ChoiceDelegateTest, OpensOnTheStoredTextEvenOutsideTheList)
{
    const struct {
        int row;
        QString shown;
        int items;
    } cases[] = {{0, "days", 3}, {1, "Days", 4}, {2, "", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QComboBox* box = open(c.row);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), c.shown);
        EXPECT_EQ(box->count(), c.items);
        grid.setCurrentCell(c.row, 0);  // leaving the cell commits its editor
        QCoreApplication::processEvents();
        EXPECT_FALSE(isOpen(c.row));
    }
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("days"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Days"));
    EXPECT_EQ(grid.item(2, 1)->text(), QString());
}

// One Enter in the open list picks, commits and closes the editor; the arrow
// keys on the closed box commit each choice and leave the editor open.
TEST_F(ChoiceDelegateTest, OneEnterInTheOpenListPicksAndCloses)
{
    QComboBox* box = open(2);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_End);
    QTest::keyClick(box->view(), Qt::Key_Return);
    // The editor closes of itself, before the window system has told anyone
    // about the closed list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral("weeks"));
    EXPECT_FALSE(isOpen(2));

    QCoreApplication::processEvents();
    grid.activateWindow();
    box = open(0);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("weeks"));
    EXPECT_TRUE(isOpen(0));
}

// Enter in the open list moves on to the row below, as Enter in any cell
// does; a click in the list picks and closes but leaves the cell current.
TEST_F(ChoiceDelegateTest, EnterInTheListMovesOnAndAClickStays)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "click");
        grid.item(0, 1)->setText(QStringLiteral("days"));
        QComboBox* box = open(0);
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        const QModelIndex weeks = box->model()->index(2, 0);
        if (enter) {
            QTest::keyClick(box->view(), Qt::Key_End);
            QTest::keyClick(box->view(), Qt::Key_Return);
        } else {
            QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, box->view()->visualRect(weeks).center());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("weeks"));
        EXPECT_FALSE(isOpen(0));
        EXPECT_EQ(grid.currentRow(), enter ? 1 : 0);
        QCoreApplication::processEvents();
        grid.activateWindow();
    }
}

// The open list highlights the cell's item, and an empty cell's list the
// first item: Enter alone takes the highlighted item, Down the one after it,
// so the first Down on an empty cell picks the second item, as the list
// shows. Escape takes nothing back: the highlight alone fills no cell.
TEST_F(ChoiceDelegateTest, TheListOpensOnTheCellsItemOrTheFirstHighlighted)
{
    const struct {
        const char* what;
        int row;
        const char* stored;
        const char* highlighted;
        std::vector<Qt::Key> keys;
        const char* picked;
    } cases[] = {
        {"set, Enter", 0, "days", "days", {Qt::Key_Return}, "days"},
        {"set, Down Enter", 0, "days", "days", {Qt::Key_Down, Qt::Key_Return}, "weeks"},
        {"empty, Enter", 2, "", "hours", {Qt::Key_Return}, "hours"},
        {"empty, Down Enter", 2, "", "hours", {Qt::Key_Down, Qt::Key_Return}, "days"},
        {"empty, Escape", 2, "", "hours", {Qt::Key_Escape}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid.item(c.row, 1)->setText(QString::fromUtf8(c.stored));
        QComboBox* box = open(c.row);
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        const QModelIndex current = box->view()->currentIndex();
        EXPECT_EQ(current.data().toString(), QString::fromUtf8(c.highlighted));
        EXPECT_EQ(box->view()->selectionModel()->selectedIndexes(), QModelIndexList{current});
        for (const Qt::Key key : c.keys)
            QTest::keyClick(box->view(), key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        grid.setCurrentCell(c.row, 0);  // leaving the cell commits an editor still open
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.item(c.row, 1)->text(), QString::fromUtf8(c.picked));
        grid.activateWindow();
    }
}
