// The one look and keyboard of the program's grids, the lab editor's and the
// reference lists' alike: one current cell, typing or a click on the current
// cell opens its editor, headings that stay as they are while the current
// cell moves, and Enter that stays in the grid and moves down its column.
#pragma once

class QAbstractItemView;
class QKeyEvent;
class QModelIndex;
class QTableView;

namespace orvo {

// Gives a grid the shared look and keyboard (SetUpGridKeys). A grid that only
// shows (a picker) sets its own triggers afterwards; whether long texts wrap
// is the grid's own choice, by what it holds.
void SetUpGrid(QTableView& grid);
// The shared keyboard alone, for an editable list as much as a grid: one
// current item, typing or a click on the current item opens its editor, and
// Enter from an open editor goes to EnterInGrid.
void SetUpGridKeys(QAbstractItemView& view);

// Enter or the keypad's Enter, with no other modifier.
bool IsPlainEnter(const QKeyEvent& event);

// Enter in a grid whose current row can be edited, as a spreadsheet takes
// it: on the grid itself the current cell moves to the next shown row below;
// in an open cell editor, which has had the key and whose delegate commits
// and closes it once the key is done, the move follows the close, so that
// typing on fills the cell below instead of the one just entered. True when
// Enter was taken so; false for a read-only grid (a picker), where Enter
// chooses as a double-click does. Either way it never reaches the dialog's
// default button while a grid cell can be edited.
bool EnterInGrid(QAbstractItemView& view);

// Makes the next shown row of `cell`'s column current once the editor open
// on `cell` has closed (its delegate closes it when the current event is
// done). Nothing moves when the editor stays open or the user has moved on
// meanwhile; the last row stays current.
void MoveDownOnceClosed(QAbstractItemView& view, const QModelIndex& cell);

}  // namespace orvo
