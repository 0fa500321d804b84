/*
 * Keeps a view's current index and its selection together through two connections to its selection
 * model. Both connections are owned by the view, so they end with it. A new current item is
 * selected alone, and an emptied selection clears the current index with NoUpdate.
 */
#include "platform/ui/ListChoice.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace orvo {

void ShowCurrentAsChosen(QAbstractItemView& view)
{
    QItemSelectionModel* selection = view.selectionModel();
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &view, [selection](const QModelIndex& current) {
        // The isSelected check skips selecting an item that is already chosen.
        if (current.isValid() && !selection->isSelected(current))
            selection->select(current, QItemSelectionModel::ClearAndSelect);
    });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &view, [selection] {
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

}  // namespace orvo
