/*
 * Sets up the range grid view so that the "Select" column paints as a push button. A mouse click
 * on it, or Space, Return or Enter while it is the current cell and no editor is open, emits
 * selectRequested with the row. Every other key goes on to EditorGridView.
 */
#include "sheetimport/RangeGridView.h"

#include "sheetimport/RangeRowsModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace orvo {

namespace {

// Draws the "Select" cell as a push button.
class SelectButtonDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws only a button, inset one pixel, with the cell's display text; just the enabled and
    // focus states are taken from the item, so no selection highlight is painted under it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = index.data().toString();
        button.state = QStyle::State_Raised;
        if (option.state & QStyle::State_Enabled)
            button.state |= QStyle::State_Enabled;
        if (option.state & QStyle::State_HasFocus)
            button.state |= QStyle::State_HasFocus;
        const QWidget* widget = option.widget;
        // Falls back to the application style when the option carries no widget.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
};

}  // namespace

RangeGridView::RangeGridView(QWidget* parent)
    : EditorGridView(parent)
{
    setItemDelegateForColumn(kRangeSelectColumn, new SelectButtonDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control; the arrows move inside it.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    // Only the Select column answers a click; clicks on the label or range cells do nothing here.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kRangeSelectColumn)
            emit selectRequested(index.row());
    });
}

void RangeGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Not while an editor is open, so that Return or Space reaches the edit instead of pressing
    // the button.
    if (press && current.isValid() && current.column() == kRangeSelectColumn && state() != EditingState) {
        event->accept();
        emit selectRequested(current.row());
        return;
    }
    EditorGridView::keyPressEvent(event);
}

}  // namespace orvo
