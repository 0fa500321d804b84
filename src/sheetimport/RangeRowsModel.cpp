/*
 * Holds one SScriptRow per field and serves it as three columns, of which only the range column
 * can be edited. Each change of a range text, typed or set through setRange, is trimmed and
 * reported by dataChanged and rangeChanged. setLabels and setRows reset the whole model and emit
 * no rangeChanged.
 */
#include "sheetimport/RangeRowsModel.h"

namespace orvo {

RangeRowsModel::RangeRowsModel(const QString& cellCaption, QObject* parent)
    : QAbstractTableModel(parent)
    , m_cellCaption(cellCaption)
{
}

void RangeRowsModel::setLabels(const QStringList& labels)
{
    // Ranges are kept by position: new row i keeps old row i's range, rows past the old count
    // start empty and old rows past the new count are dropped; going from 3 labels to 5 leaves
    // rows 3 and 4 without a range.
    std::vector<SScriptRow> rows(size_t(labels.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].Header = labels[qsizetype(i)];
        if (i < m_rows.size())
            rows[i].CellRange = m_rows[i].CellRange;
    }
    setRows(std::move(rows));
}

void RangeRowsModel::setRows(std::vector<SScriptRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QStringList RangeRowsModel::labels() const
{
    QStringList labels;
    for (const SScriptRow& row : m_rows)
        labels << row.Header;
    return labels;
}

void RangeRowsModel::setRange(int row, const QString& range)
{
    // Goes through setData with EditRole, so a pick is trimmed and signalled exactly as typing is.
    setData(index(row, kRangeCellColumn), range);
}

int RangeRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RangeRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kRangeColumnCount;
}

QVariant RangeRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const SScriptRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case kRangeHeaderColumn:
            return row.Header;
        case kRangeCellColumn:
            return row.CellRange;
        case kRangeSelectColumn:
            // The button text is for display only; the edit role gives nothing, so the cell has no
            // edit text.
            return role == Qt::DisplayRole ? QStringLiteral("...") : QVariant();
        default:
            break;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == kRangeSelectColumn)
        return int(Qt::AlignCenter);
    return {};
}

bool RangeRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != kRangeCellColumn
        || size_t(index.row()) >= m_rows.size())
        return false;
    // A text that differs only in spaces from what is held, such as " B27 " over "B27", counts as
    // no change: true is returned and no signal is sent.
    const QString range = value.toString().trimmed();
    QString& held = m_rows[size_t(index.row())].CellRange;
    if (held == range)
        return true;
    held = range;
    emit dataChanged(index, index);
    emit rangeChanged(index.row());
    return true;
}

Qt::ItemFlags RangeRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable, so the Select cell can become current and take
    // Space or Enter.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kRangeCellColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RangeRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kRangeHeaderColumn:
        return QStringLiteral("Header");
    case kRangeCellColumn:
        return m_cellCaption;
    case kRangeSelectColumn:
        return QStringLiteral("Select");
    default:
        return {};
    }
}

}  // namespace orvo
