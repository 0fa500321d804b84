/*
 * Serves the results grid to Qt views. The rows arrive whole through setRows, which resets the
 * model; an empty set swaps in one placeholder row and marks the grid disabled. Only the
 * Concentration cell of an enabled grid can be edited. setData reads the typed text against the
 * current non-detect text, marks the row ConcentrationEdited and emits concentrationEdited.
 * setQAQC changes a row's QA/QC values without any signal, and none of the five columns shows
 * them. The fill colour, alignment and tooltips are worked out from the row on each data() call.
 */
#include "lab/ResultsModel.h"

#include "lab/CriteriaLimits.h"

namespace orvo {

// Unpacks the setting byte by byte: 0x0000FF gives pure red (255, 0, 0) and 0xFF0000 pure blue.
// Bits above the third byte are dropped.
QColor HighlightColorOf(int setting)
{
    return QColor(setting & 0xFF, (setting >> 8) & 0xFF, (setting >> 16) & 0xFF);
}

ResultsModel::ResultsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Until setRows is called, the model holds one placeholder row with no matrix and m_enabled
    // stays false, so the grid starts disabled.
    m_rows.push_back(PlaceholderRow(QString()));
}

void ResultsModel::setRows(std::vector<ResultRow> rows, const QString& matrix)
{
    beginResetModel();
    // This is decided from the incoming rows before the next line moves them away.
    m_enabled = !rows.empty();
    m_rows = m_enabled ? std::move(rows) : std::vector<ResultRow>{PlaceholderRow(matrix)};
    endResetModel();
}

bool ResultsModel::rowTakesQAQC(int row) const
{
    // A disabled grid holds only the placeholder, which never takes QA/QC values.
    if (!m_enabled || !validRow(row))
        return false;
    const ResultRow& r = m_rows[static_cast<size_t>(row)];
    // A row without a stored result qualifies once any concentration kind but Empty has been
    // typed.
    return r.HasResult || r.Kind != ConcentrationKind::Empty;
}

void ResultsModel::setQAQC(int row, const QAQCValues& values)
{
    // Unlike rowTakesQAQC, this does not check m_enabled. An unchanged value leaves QAQCEdited as
    // it was, so only a real change marks the row.
    if (!validRow(row))
        return;
    ResultRow& r = m_rows[static_cast<size_t>(row)];
    if (r.QAQC == values)
        return;
    r.QAQC = values;
    r.QAQCEdited = true;
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows give an empty QVariant for every role.
    if (!index.isValid() || !validRow(index.row()))
        return QVariant();
    const ResultRow& row = m_rows[static_cast<size_t>(index.row())];
    const bool concentration = index.column() == kConcentrationColumn;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case kParameterColumn:
            return row.Parameter;
        case kConcentrationColumn:
            return ConcentrationCellText(row, m_nonDetect);
        case kLimitColumn:
            return LimitCellText(row);
        case kUnitsColumn:
            return row.Units;
        case kParameterIDColumn:
            // The ID is shown as text, so a row without one shows "0".
            return QString::number(row.ParameterID);
        default:
            return QVariant();
        }
    case Qt::BackgroundRole:
        // The fill and the centring apply only to the Concentration cell and only in an enabled
        // grid.
        if (concentration && m_enabled && RowHighlighted(row))
            return m_highlight;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (concentration && m_enabled && RowHighlighted(row))
            return QVariant(Qt::AlignCenter);
        return QVariant();
    case Qt::ToolTipRole:
        // The not-compared reason shows on both the Concentration and Limit cells, with no check
        // of m_enabled.
        if ((concentration || index.column() == kLimitColumn) && RowNotCompared(row))
            return NotComparedReason(row);
        return QVariant();
    default:
        return QVariant();
    }
}

bool ResultsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Any other role or column, or a disabled grid, is refused with false.
    if (role != Qt::EditRole || !index.isValid() || index.column() != kConcentrationColumn || !m_enabled
        || !validRow(index.row()))
        return false;
    const std::optional<ConcentrationEntry> entry = ReadConcentrationEntry(value.toString(), m_nonDetect);
    // Text that ReadConcentrationEntry cannot read gives no entry, and returning false keeps the
    // cell's value.
    if (!entry)
        return false;
    ResultRow& row = m_rows[static_cast<size_t>(index.row())];
    // The non-detect text alone keeps a detection limit the row already has.
    double concentration = 0;
    // For example, a non-detect row at 0.5 keeps 0.5 when only the non-detect text is typed, and
    // "<0.2" gives 0.2. A kind with no number and no kept limit stores 0.
    if (entry->Value)
        concentration = *entry->Value;
    else if (entry->Kind == ConcentrationKind::NonDetect && row.Kind == ConcentrationKind::NonDetect)
        concentration = row.Concentration;
    // Typing the same kind and value again reports success but sets no edit flag and emits
    // nothing.
    if (row.Kind == entry->Kind && row.Concentration == concentration)
        return true;
    row.Kind = entry->Kind;
    row.Concentration = concentration;
    row.ConcentrationEdited = true;
    // Every column of the row is reported, so each cell whose text, fill or tooltip is worked out
    // from the row is redrawn.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kResultColumnCount - 1));
    emit concentrationEdited(index.row());
    return true;
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells stay selectable even in a disabled grid.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (m_enabled)
        flags |= Qt::ItemIsEnabled;
    if (m_enabled && index.column() == kConcentrationColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[kResultColumnCount] = {"Parameter", "Concentration", "Limit", "Units",
                                                            "ParameterID"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kResultColumnCount)
        return QString::fromLatin1(headers[section]);
    // Vertical headers and other roles fall back to the base class, which numbers the rows.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace orvo
