#include "platform/ui/ColumnComboBox.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace orvo {

ColumnComboBox::ColumnComboBox(QWidget* parent)
    : FormComboBox(parent)
{
}

void ColumnComboBox::showPopup()
{
    if (auto* table = qobject_cast<QTableView*>(view())) {
        const QAbstractItemView& cells = *table;
        QHeaderView& header = *table->horizontalHeader();
        // The list measures its rows in the column the closed box shows: a
        // column kept out of the list stays in it, without width, so that
        // its rows are not measured as nothing.
        const int shown = modelColumn();
        if (table->isColumnHidden(shown)) {
            header.setMinimumSectionSize(0);
            table->setColumnHidden(shown, false);
            m_widthlessColumn = shown;
        }
        // Fitted each time: the rows change with choices made elsewhere.
        int width = 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
        for (int column = 0; column < header.count(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            const int needed = column == m_widthlessColumn
                                   ? 0
                                   : qMax(cells.sizeHintForColumn(column),
                                          header.isHidden() ? 0 : header.sectionSizeHint(column));
            table->setColumnWidth(column, needed);
            width += needed;
        }
        table->setMinimumWidth(width);
    }
    FormComboBox::showPopup();
}

}  // namespace orvo
