/*
 * Sets a combo box's current item from a stored text, adding the text when no item matches.
 * Signals stay blocked throughout.
 */
#include "lab/ComboChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace orvo {

void ChooseComboText(QComboBox& box, const QString& text)
{
    const QSignalBlocker blocker(&box);
    if (text.isEmpty()) {
        box.setCurrentIndex(-1);
        return;
    }
    // The match is exact and case-sensitive, so "abc" beside an item "ABC" is added as its own
    // item.
    int index = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        box.addItem(text);
        index = box.count() - 1;
    }
    box.setCurrentIndex(index);
}

}  // namespace orvo
