/*
 * A combo box that shows its items as rows of a table. One QStandardItemModel holds every column,
 * and the closed box shows column 0. The last column is hidden in the view but kept in the model;
 * it carries the row's ID, which rowID reads back.
 */
#include "lab/GridComboBox.h"

#include "platform/NumberText.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

namespace orvo {

GridComboBox::GridComboBox(const QStringList& headers, QWidget* parent)
    : ColumnComboBox(parent)
    , m_model(new QStandardItemModel(0, static_cast<int>(headers.size()), this))
    , m_view(new QTableView(this))
{
    setEditable(false);
    m_model->setHorizontalHeaderLabels(headers);
    setModel(m_model);
    setView(m_view);
    setModelColumn(0);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->setShowGrid(true);
    m_view->setWordWrap(false);
    // The ID column is whatever header comes last; it is hidden in the list only.
    m_view->setColumnHidden(m_model->columnCount() - 1, true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
}

void GridComboBox::setRows(const std::vector<QStringList>& rows)
{
    // Signals are blocked while the rows are replaced, so clearing them and the final -1 do not
    // reach currentIndexChanged listeners.
    const QSignalBlocker blocker(this);
    m_model->setRowCount(0);
    for (const QStringList& texts : rows) {
        QList<QStandardItem*> items;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            // Short rows are padded with empty cells. Texts beyond the column count are dropped.
            auto* item = new QStandardItem(column < texts.size() ? texts[column] : QString());
            item->setEditable(false);
            items.append(item);
        }
        m_model->appendRow(items);
    }
    setCurrentIndex(-1);
}

int GridComboBox::rows() const
{
    return m_model->rowCount();
}

QString GridComboBox::rowText(int row, int column) const
{
    const QStandardItem* item = m_model->item(row, column);
    return item ? item->text() : QString();
}

int GridComboBox::rowID(int row) const
{
    bool ok = false;
    const int id = ReadInteger(rowText(row, m_model->columnCount() - 1), &ok);
    // An ID text that does not read as a whole number gives 0.
    return ok ? id : 0;
}

void GridComboBox::selectRow(int row)
{
    const QSignalBlocker blocker(this);
    // An out-of-range row, for example 5 with 3 rows, selects nothing instead of failing.
    setCurrentIndex(row >= 0 && row < rows() ? row : -1);
}

}  // namespace orvo
