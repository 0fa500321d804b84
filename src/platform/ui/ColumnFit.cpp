/*
 * Widens a table column, never narrowing it, so that its heading fits when drawn bold, with the
 * header's margin on both sides and room for a sort mark.
 */
#include "platform/ui/ColumnFit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace orvo {

void FitColumnToHeading(QTableView& view, int column)
{
    QHeaderView* header = view.horizontalHeader();
    // Without a model there is no heading to measure, and the column is left as it is.
    if (!view.model())
        return;
    const QString heading = view.model()->headerData(column, Qt::Horizontal).toString();
    QFont bold = header->font();
    bold.setBold(true);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Room for the sort indicator as well, which some styles draw beside the text.
    const int needed = QFontMetrics(bold).horizontalAdvance(heading) + margin
                       + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // The larger of the present and needed widths is kept, so a column already wider than its
    // heading keeps its width.
    header->resizeSection(column, std::max(header->sectionSize(column), needed));
}

}  // namespace orvo
