// Column widths that leave room for their heading, measured in bold, the
// widest a heading is drawn, so that it fits wherever a header highlights it.
#pragma once

class QTableView;

namespace orvo {

// Widens the column, if need be, so that its heading fits in bold; a column
// already wide enough keeps its width.
void FitColumnToHeading(QTableView& view, int column);

}  // namespace orvo
