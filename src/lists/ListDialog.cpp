#include "lists/ListDialog.h"

#include <QPushButton>

namespace orvo {

TORVOListDialog::TORVOListDialog(QWidget* parent)
    : DialogFrame(parent)
{
    OkBtn->setText(QStringLiteral("Ok"));
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
}

}  // namespace orvo
