#include "lab/ConcentrationDelegate.h"

#include "lab/CellValidators.h"

#include <QLineEdit>

namespace orvo {

ConcentrationDelegate::ConcentrationDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* ConcentrationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("ConcentrationEdit"));
    edit->setFrame(false);
    edit->setValidator(new ConcentrationValidator(m_nonDetect, edit));
    return edit;
}

}  // namespace orvo
