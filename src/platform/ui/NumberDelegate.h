// The editor of a list grid's number column: a line edit that shows what is
// typed and refuses, on Enter, Tab or an arrow key, a text that does not
// read as a number (CellEntry.h). A text left behind by a click elsewhere
// stays in the cell as typed, where storing the list refuses it by row and
// column; nothing typed is read as another number.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit NumberDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace orvo
