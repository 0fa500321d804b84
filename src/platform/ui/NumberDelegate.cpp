#include "platform/ui/NumberDelegate.h"

#include "platform/ui/CellEntry.h"

#include <QEvent>
#include <QLineEdit>

namespace orvo {

NumberDelegate::NumberDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return NewCellEntryEdit(parent, new NumberValidator(false));
}

bool NumberDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (RefuseUnreadEntry(object, event))
        return true;
    // Losing the focus closes the editor; its text goes into the cell even
    // when it does not read, for the store to name it.
    if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(object); edit && !edit->hasAcceptableInput())
            emit commitData(edit);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace orvo
