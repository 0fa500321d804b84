#include "platform/ui/GridStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace orvo {

namespace {

// Enter that an open cell editor passed on to its grid (a view passes the
// key on to its dialog only when it has the focus itself, so the dialog
// never hears of it). Enter on the grid itself stays with the grid's and the
// dialog's own handlers (a button cell takes it as a press).
class CellEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (!view || view->hasFocus() || !IsPlainEnter(*static_cast<QKeyEvent*>(event)) || !EnterInGrid(*view))
            return false;
        event->accept();
        return true;
    }
};

}  // namespace

void SetUpGridKeys(QAbstractItemView& view)
{
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view.installEventFilter(new CellEnterFilter(&view));
}

void SetUpGrid(QTableView& grid)
{
    SetUpGridKeys(grid);
    // A highlighted heading is drawn in bold, which would no longer fit the
    // width measured for it, and a caption grid's captions would jump.
    grid.horizontalHeader()->setHighlightSections(false);
    grid.verticalHeader()->setHighlightSections(false);
}

namespace {

// The row below `row` that the user can move to: not hidden, its cell enabled;
// -1 when there is none.
int NextShownRow(const QAbstractItemView& view, const QModelIndex& current)
{
    const auto* table = qobject_cast<const QTableView*>(&view);
    const QAbstractItemModel* model = current.model();
    for (int row = current.row() + 1; row < model->rowCount(current.parent()); ++row) {
        if (table && table->isRowHidden(row))
            continue;
        if (model->flags(current.sibling(row, current.column())) & Qt::ItemIsEnabled)
            return row;
    }
    return -1;
}

// Whether the editor open on `cell`, or a widget inside it, has the keyboard
// focus (a widget shown in a cell for good is no editor of it).
bool EditorHasFocus(const QAbstractItemView& view, const QModelIndex& cell)
{
    const QWidget* editor = view.indexWidget(cell);
    const QWidget* focus = QApplication::focusWidget();
    return editor && focus && (focus == editor || editor->isAncestorOf(focus));
}

void MoveDown(QAbstractItemView& view, const QModelIndex& cell)
{
    const int below = NextShownRow(view, cell);
    if (below >= 0)
        view.setCurrentIndex(cell.sibling(below, cell.column()));
}

}  // namespace

bool IsPlainEnter(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
           && !(event.modifiers() & ~Qt::KeypadModifier);
}

void MoveDownOnceClosed(QAbstractItemView& view, const QModelIndex& cell)
{
    // Queued behind the delegate's own queued commit and close.
    QMetaObject::invokeMethod(
        &view,
        [grid = QPointer<QAbstractItemView>(&view), cell = QPersistentModelIndex(cell)] {
            if (grid && cell.isValid() && cell == grid->currentIndex() && !grid->indexWidget(cell))
                MoveDown(*grid, cell);
        },
        Qt::QueuedConnection);
}

bool EnterInGrid(QAbstractItemView& view)
{
    const QModelIndex current = view.currentIndex();
    if (!current.isValid() || view.editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    const QAbstractItemModel* model = current.model();
    bool editable = false;
    for (int column = 0; column < model->columnCount(current.parent()) && !editable; ++column)
        editable = model->flags(current.siblingAtColumn(column)) & Qt::ItemIsEditable;
    if (!editable)
        return false;
    if (view.hasFocus()) {
        MoveDown(view, current);
    } else if (EditorHasFocus(view, current)) {
        MoveDownOnceClosed(view, current);
    }
    return true;
}

}  // namespace orvo
