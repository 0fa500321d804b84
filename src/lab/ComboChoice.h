// Showing a stored text in a drop-down list from code.
#pragma once

#include <QString>

class QComboBox;

namespace orvo {

// Chooses the item equal to `text`, without running change handlers. A text
// that is not an item is added as an extra item and chosen, so that opening
// and saving an analysis keeps it; an empty text chooses nothing.
void ChooseComboText(QComboBox& box, const QString& text);

}  // namespace orvo
