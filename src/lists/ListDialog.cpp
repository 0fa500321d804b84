/*
 * Sets the shared button captions and hints, and finds the database behind the lists. It also
 * routes Enter: a plain Enter whose focus lies in an item view, or in an editor inside one, goes
 * to EnterInGrid first. Only when EnterInGrid does not take the key does the frame's default
 * handling press the default button.
 */
#include "lists/ListDialog.h"

#include "data/ORVOLists.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPalette>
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

void SetInfoBackground(QWidget& widget)
{
    QPalette palette = widget.palette();
    // Base is the fill colour of editable fields, so copying the tooltip colour into it paints the
    // field's whole background.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    widget.setPalette(palette);
}

Database* TORVOListDialog::database() const
{
    // No lists or no context both give nullptr, with no dereference.
    const DataContext* context = Lists ? Lists->context() : nullptr;
    return context ? context->db : nullptr;
}

void TORVOListDialog::keyPressEvent(QKeyEvent* event)
{
    if (IsPlainEnter(*event)) {
        // The grid, or the cell editor inside it, that had the key.
        for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
            auto* view = qobject_cast<QAbstractItemView*>(widget);
            if (!view)
                continue;
            if (EnterInGrid(*view)) {
                event->accept();
                return;
            }
            // Only the nearest view is tried. If it declines the key, the default handling presses
            // the default button.
            break;
        }
    }
    DialogFrame::keyPressEvent(event);
}

}  // namespace orvo
