// The grid cell editor that offers a drop-down list of texts, the one every
// grid of the program uses. A choice counts at once (a list choice may drive
// other cells); one made in the open list, with a click or Enter, also closes
// the editor, and Enter there moves on to the cell below as Enter in any
// other cell does, while the arrow keys on the closed box go on choosing. A
// stored text that is not one of the items stays choosable, so that opening
// the cell never loses it; an empty cell shows none chosen. The open list
// highlights the cell's item, or the first for an empty cell.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>

namespace orvo {

class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Every cell offers the same texts.
    explicit ChoiceDelegate(QStringList choices, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // The texts a cell offers; none for a cell that is typed into as plain
    // text. A delegate whose cells differ says so per cell.
    virtual std::optional<QStringList> choices(const QModelIndex& index) const;
    // Closes the editor once the event under way is done: a popup that picked
    // the value is still closing then, and the editor must outlive it.
    void closeEditorSoon(QWidget* editor) const;

private:
    QStringList m_choices;
};

}  // namespace orvo
