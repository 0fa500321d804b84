// Placing a window in the middle of the screen it is on, for the windows that
// open centred whatever their owner.
#pragma once

class QWidget;

namespace orvo {

// Moves the shown window so that its frame is centred on its screen's
// available area (the primary screen when it has none yet).
void CenterOnScreen(QWidget& window);

}  // namespace orvo
