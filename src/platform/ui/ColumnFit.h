// Column widths that leave room for their heading: the header draws the
// current column's heading in bold, so the width is measured in bold.
#pragma once

class QTableView;

namespace orvo {

// Widens the column, if need be, so that its heading fits in bold; a column
// already wide enough keeps its width.
void FitColumnToHeading(QTableView& view, int column);

}  // namespace orvo
