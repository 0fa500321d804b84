/*
 * Presents the SheetGrid without its heading row and column: model cell (row r, column c) reads
 * grid cell (c+1, r+1), and the headers read grid row 0 and column 0. The model holds only a
 * reference to the grid.
 */
#include "sheetimport/SheetGridModel.h"

#include "sheetimport/SheetGrid.h"

namespace orvo {

SheetGridModel::SheetGridModel(const SheetGrid& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
}

void SheetGridModel::refresh()
{
    // Nothing lies between begin and end because the model keeps no state; views then ask again
    // for counts and texts.
    beginResetModel();
    endResetModel();
}

int SheetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.RowCount() - 1;
}

int SheetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.ColumnCount() - 1;
}

QVariant SheetGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QString text = m_grid.Text(index.column() + 1, index.row() + 1);
    // An empty cell gives no tooltip.
    if (role == Qt::ToolTipRole && text.isEmpty())
        return {};
    return text;
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? m_grid.Text(section + 1, 0) : m_grid.Text(0, section + 1);
}

}  // namespace orvo
