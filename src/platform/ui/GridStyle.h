// The one look and keyboard of the program's grids, the lab editor's and the
// reference lists' alike: one current cell, typing or a click on the current
// cell opens its editor, headings that stay as they are while the current
// cell moves, and Enter that stays in the grid.
#pragma once

class QAbstractItemView;
class QTableView;

namespace orvo {

// Gives a grid the shared look and edit triggers. A grid that only shows
// (a picker) sets its own triggers afterwards; whether long texts wrap is the
// grid's own choice, by what it holds.
void SetUpGrid(QTableView& grid);

// Enter in a grid whose current row can be edited: an open cell has already
// been committed by its editor, and on the grid itself (no editor open) the
// current cell moves to the next shown row below. True when Enter was taken
// so; false for a read-only grid (a picker), where Enter chooses as a
// double-click does. Either way it never reaches the dialog's default button
// while a grid cell can be edited.
bool EnterInGrid(QAbstractItemView& view);

}  // namespace orvo
