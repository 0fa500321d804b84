// Small helpers of the widget tests.
#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvo::test {

// The text of the label that names the control (its buddy), or empty.
inline QString LabelOf(const QWidget* control)
{
    for (const QLabel* label : control->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    return QString();
}

// Opens the drop-down's list of columns and checks that it shows its rows,
// that every column in it is as wide as its longest text and that it shows
// them side by side; closes the list again. The column the closed box shows
// may be in the list without width.
inline void ExpectPopupColumnsFit(QComboBox& box)
{
    box.showPopup();
    auto* view = qobject_cast<QTableView*>(box.view());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    if (box.count() > 0) {
        EXPECT_GE(view->viewport()->height(), view->rowHeight(0));
    }
    const QFontMetrics metrics(view->font());
    int total = 0;
    for (int column = 0; column < box.model()->columnCount(); ++column) {
        if (view->isColumnHidden(column) || (column == box.modelColumn() && view->columnWidth(column) == 0))
            continue;
        for (int row = 0; row < box.model()->rowCount(); ++row) {
            const QString text = box.model()->index(row, column).data().toString();
            EXPECT_GT(view->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
        }
        total += view->columnWidth(column);
    }
    EXPECT_GE(view->viewport()->width(), total);
    box.hidePopup();
}

}  // namespace orvo::test
