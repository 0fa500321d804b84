/*
 * Lets a grid cell be edited through a drop-down of fixed texts. The editor is filled with the
 * texts given at construction, opens on the cell's current edit-role text, and writes the chosen
 * text back to that role.
 */
#include "lists/ChoiceDelegate.h"

#include <QComboBox>

namespace orvo {

ChoiceDelegate::ChoiceDelegate(QStringList choices, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_choices(std::move(choices))
{
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->addItems(m_choices);
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // A cell whose text is not one of the choices (an empty one) shows none.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // With no entry chosen, the cell keeps its old value rather than being set to an empty text.
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace orvo
