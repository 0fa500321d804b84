/*
 * Creates cell-entry line edits, each with a new ConcentrationValidator built from the current
 * non-detect text. Its event filter gives RefuseUnreadEntry the first look at every event.
 */
#include "lab/ConcentrationDelegate.h"

#include "lab/CellValidators.h"
#include "platform/ui/CellEntry.h"

#include <QLineEdit>

namespace orvo {

ConcentrationDelegate::ConcentrationDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* ConcentrationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A validator is made for each editor, so a setNonDetect call applies only to editors opened
    // after it.
    QLineEdit* edit = NewCellEntryEdit(parent, new ConcentrationValidator(m_nonDetect));
    edit->setObjectName(QStringLiteral("ConcentrationEdit"));
    return edit;
}

bool ConcentrationDelegate::eventFilter(QObject* object, QEvent* event)
{
    // When RefuseUnreadEntry handles the event, the base filter never sees it.
    return RefuseUnreadEntry(object, event) || QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace orvo
