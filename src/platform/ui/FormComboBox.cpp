#include "platform/ui/FormComboBox.h"

#include <QAbstractItemView>

namespace orvo {

void HighlightChosenOrFirst(QComboBox& box)
{
    // A list opened on no choice has its first item current without showing
    // it: the first Down would pass over it, and Enter take it unseen.
    if (box.currentIndex() < 0 && box.count() > 0)
        box.view()->setCurrentIndex(box.model()->index(0, box.modelColumn(), box.rootModelIndex()));
}

FormComboBox::FormComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void FormComboBox::showPopup()
{
    QComboBox::showPopup();
    HighlightChosenOrFirst(*this);
}

}  // namespace orvo
