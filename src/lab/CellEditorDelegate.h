// The cell editors of the lab editor's caption grids, chosen per row from
// the model's editor roles: plain text, a drop-down list, a decimal or whole
// number, a date (with a calendar) or a time. A drop-down commits as soon as
// an item is chosen, and a choice in its open list closes it too. An editor
// that nobody changed writes nothing back, so passing through a date cell
// never fills it in.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class CellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CellEditorDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Enter in a date or time editor confirms the value shown, also when it
    // was not changed (an empty cell takes today's date that way).
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace orvo
