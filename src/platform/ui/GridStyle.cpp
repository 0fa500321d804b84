#include "platform/ui/GridStyle.h"

#include <QHeaderView>
#include <QTableView>

namespace orvo {

void SetUpGrid(QTableView& grid)
{
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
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

}  // namespace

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
    // An editor with the focus has committed its cell already; Enter on the
    // grid itself moves down.
    if (view.hasFocus()) {
        const int below = NextShownRow(view, current);
        if (below >= 0)
            view.setCurrentIndex(current.sibling(below, current.column()));
    }
    return true;
}

}  // namespace orvo
