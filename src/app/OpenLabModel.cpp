/*
 * The picker's table model shows a catalogue of lab analyses, one row per analysis. Show keeps a
 * pointer to the catalogue, builds a client-name table and fixes the date format, all inside one
 * model reset. Cell turns a row and a column into text, and data reads through it. Until Show is
 * given a non-empty catalogue, the model has one empty row.
 */
#include "app/OpenLabModel.h"

#include "platform/DateText.h"

namespace orvo {

namespace {

// The headings are indexed by column, so Heading and headerData give the same text for a column
// number.
constexpr const char* kHeadings[kOpenLabColumnCount] = {
    "Lab Sample ID", "Lab Reference ID", "Client", "Project", "Sample Number", "Parameters", "Date Analysed",
};

}  // namespace

// The lookup is built once per Show, so Cell finds each row's client name without scanning the
// clients.
QHash<int, QString> ClientNamesById(const TCompanies& clients)
{
    QHash<int, QString> names;
    names.reserve(qsizetype(clients.size()));
    for (const SCompanies& client : clients)
        names.insert(client.CompanyID, client.CompanyName);  // a later client of the same ID wins
    return names;
}

OpenLabModel::OpenLabModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void OpenLabModel::Show(const LabResultList& catalogue, const TCompanies& clients, const QLocale& locale)
{
    // An empty catalogue leaves the model unchanged: the earlier catalogue, or the single empty
    // row, stays shown.
    if (catalogue.Count() == 0)
        return;
    // The reset brackets the pointer and the lookups, so views drop every cached row and count.
    // Only a pointer is kept, so the catalogue must stay alive while it is shown.
    beginResetModel();
    m_catalogue = &catalogue;
    m_clientNames = ClientNamesById(clients);
    m_locale = locale;
    m_dateFormat = ShortDateFormat(locale);
    endResetModel();
}

QString OpenLabModel::Cell(int row, int column) const
{
    if (!m_catalogue || row < 0 || row >= m_catalogue->Count())
        return QString();
    const LabResult& analysis = (*m_catalogue)[row];
    switch (column) {
    case kOpenLabKeyColumn:
        return analysis.GetLabSampleID();
    case kOpenLabReferenceColumn:
        return analysis.GetLabReferenceID();
    case kOpenLabClientColumn:
        // A client ID that is not among the clients gives an empty cell.
        return m_clientNames.value(analysis.GetClientID());
    case kOpenLabProjectColumn:
        return analysis.GetProjectID();
    case kOpenLabSampleNumberColumn:
        return analysis.GetSampleNumber();
    case kOpenLabParametersColumn:
        return analysis.GetParameters();
    case kOpenLabDateColumn: {
        // An analysis not analysed yet holds day 0, which is no date to show.
        if (analysis.GetDateAnalysed() <= 0)
            return QString();
        const QDate date = DateFromDayNumber(analysis.GetDateAnalysed());
        // A day number that makes no valid date also shows as empty.
        return date.isValid() ? m_locale.toString(date, m_dateFormat) : QString();
    }
    default:
        return QString();
    }
}

int OpenLabModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Until a catalogue is shown the picker has its one empty row, whose key
    // no command finds.
    return m_catalogue ? m_catalogue->Count() : 1;
}

int OpenLabModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kOpenLabColumnCount;
}

QVariant OpenLabModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return Cell(index.row(), index.column());
}

QVariant OpenLabModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < kOpenLabColumnCount)
        return Heading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags OpenLabModel::flags(const QModelIndex& index) const
{
    // Invalid indexes get no flags, so the view never selects outside the grid.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString OpenLabModel::Heading(int column)
{
    return column >= 0 && column < kOpenLabColumnCount ? QString::fromLatin1(kHeadings[column]) : QString();
}

}  // namespace orvo
