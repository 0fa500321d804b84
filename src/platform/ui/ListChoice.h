// A list of one choice whose look never differs from what it holds: the item
// the view shows as current is the chosen one.
#pragma once

class QAbstractItemView;

namespace orvo {

// Keeps the view's current item and its selection one: an item that becomes
// current (also the first item, made current when the list takes the focus)
// is chosen, and a choice taken back (Ctrl+click) leaves no item current.
// The view must have a model, and keep it.
void ShowCurrentAsChosen(QAbstractItemView& view);

}  // namespace orvo
