/*
 * Holds the rows of a caption grid and turns their stored values into cell text only when asked.
 * data and text both use CellText. Edits come in through setData, which marks the row Edited and
 * emits valueEdited; setValue and setValues set values from code without marking them. Every value
 * lives in column 0, and the extra columns are only enabled.
 */
#include "lab/CaptionGridModel.h"

#include "lab/StoredValueText.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"

#include <QLocale>
#include <QTime>

namespace orvo {

QString CellText(const QVariant& value, CellKind kind, bool textValue)
{
    // An invalid value is an empty cell and shows nothing, whatever its kind.
    if (!value.isValid())
        return QString();
    if (textValue)
        return ShownValueText(value.toString(), kind);
    // A value that is already a string shows unchanged, even under a numeric or date kind.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    switch (kind) {
    case CellKind::Decimal:
        return ScreenNumberText(value.toDouble());
    case CellKind::Integer:
        return QString::number(value.toInt());
    case CellKind::Date:
        // Dates are kept as a day number, so the double becomes a date only here.
        return ShortDateText(value.toDouble());
    case CellKind::Time:
        return QLocale().toString(value.toTime(), QLocale::ShortFormat);
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    // Text and choice values fall back to QVariant's own string conversion.
    return value.toString();
}

CaptionGridModel::CaptionGridModel(int extraColumns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_extraColumns(extraColumns)
{
}

void CaptionGridModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CaptionGridModel::setCaptions(const QStringList& captions)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(captions.size()));
    for (const QString& caption : captions) {
        Row row;
        row.Caption = caption;
        rows.push_back(std::move(row));
    }
    setRows(std::move(rows));
}

QVariant CaptionGridModel::value(int row) const
{
    return validRow(row) ? m_rows[static_cast<size_t>(row)].Value : QVariant();
}

QString CaptionGridModel::text(int row) const
{
    if (!validRow(row))
        return QString();
    const Row& r = m_rows[static_cast<size_t>(row)];
    return CellText(r.Value, r.Editor.Kind, r.TextValue);
}

void CaptionGridModel::setValue(int row, const QVariant& value)
{
    if (!validRow(row))
        return;
    m_rows[static_cast<size_t>(row)].Value = value;
    emit dataChanged(index(row, 0), index(row, 0));
}

void CaptionGridModel::setValues(const std::vector<QVariant>& values)
{
    // Only as many rows as both sides have are set: extra values are dropped, rows without a value
    // keep theirs, and Edited flags stay as they were.
    for (size_t row = 0; row < values.size() && row < m_rows.size(); ++row)
        m_rows[row].Value = values[row];
    // One signal covers the whole value column; an empty grid sends none, since count() - 1 would
    // be -1 there.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(count() - 1, 0));
}

void CaptionGridModel::setEditor(int row, const CellEditor& editor)
{
    // Emits no dataChanged, although the new kind changes how the row's text is shown.
    if (validRow(row))
        m_rows[static_cast<size_t>(row)].Editor = editor;
}

std::vector<QVariant> CaptionGridModel::values() const
{
    std::vector<QVariant> values;
    values.reserve(m_rows.size());
    for (const Row& row : m_rows)
        values.push_back(row.Value);
    return values;
}

std::vector<bool> CaptionGridModel::editedRows() const
{
    std::vector<bool> edited;
    edited.reserve(m_rows.size());
    for (const Row& row : m_rows)
        edited.push_back(row.Edited);
    return edited;
}

bool CaptionGridModel::edited(int row) const
{
    return validRow(row) && m_rows[static_cast<size_t>(row)].Edited;
}

int CaptionGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int CaptionGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_extraColumns;
}

QVariant CaptionGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()) || index.column() != 0)
        return QVariant();
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return CellText(row.Value, row.Editor.Kind, row.TextValue);
    case Qt::EditRole:
        return row.Value;
    case kCellKindRole:
        return static_cast<int>(row.Editor.Kind);
    case kCellChoicesRole:
        return row.Editor.Choices;
    case kCellTextValueRole:
        return row.TextValue;
    default:
        return QVariant();
    }
}

bool CaptionGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A read-only grid refuses every edit, just as flags withholds ItemIsEditable.
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !validRow(index.row()) || m_readOnly)
        return false;
    Row& row = m_rows[static_cast<size_t>(index.row())];
    // An editor closed without a change changes nothing.
    if (row.Value == value && row.Value.isValid() == value.isValid())
        return true;
    // An empty cell left empty, with nothing or an empty text from the editor, is not an edit, so
    // it stays invalid instead of becoming an empty string.
    if (!row.Value.isValid() && (!value.isValid() || value.toString().isEmpty()))
        return true;
    row.Value = value;
    // Edited is set only here, so only a change through an editor counts, and setValue never
    // clears it.
    row.Edited = true;
    emit dataChanged(index, index);
    emit valueEdited(index.row());
    return true;
}

Qt::ItemFlags CaptionGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() != 0)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CaptionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row captions form the vertical header; every other header falls back to the base class.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && validRow(section))
        return m_rows[static_cast<size_t>(section)].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace orvo
