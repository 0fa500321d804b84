// The cell editors of the lab editor's caption grids, chosen per row from
// the model's editor roles: plain text, a drop-down list (the grids' shared
// one), a decimal or whole number (a text that does not read is refused
// where it stands, CellEntry.h), a date (typed as the cell shows it, or
// taken from a calendar, where Enter takes the day and moves on as in a
// drop-down list; DateCellEdit.h) or a time (typed as the cell shows it or on
// the 24-hour clock; TimeValidator.h). An editor that nobody changed writes
// nothing back, so passing through a date cell never fills it in.
#pragma once

#include "platform/ui/ChoiceDelegate.h"

namespace orvo {

class CellEditorDelegate : public ChoiceDelegate {
    Q_OBJECT

public:
    explicit CellEditorDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // A drop-down row offers its own items; the other rows have none.
    std::optional<QStringList> choices(const QModelIndex& index) const override;
    // Enter in the date editor of an empty cell takes the date it offers,
    // today's, also when it was not changed.
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace orvo
