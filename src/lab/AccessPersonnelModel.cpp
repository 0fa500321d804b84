/*
 * Holds the people of the Access Rights tab as a flat three-column table model. setPersonnel
 * replaces the whole list inside a model reset. addPerson and removeRow change one row at a time,
 * with insert and remove notifications for that row. data shows the ID as text in the third column
 * and answers only the display and edit roles.
 */
#include "lab/AccessPersonnelModel.h"

#include <algorithm>

namespace orvo {

AccessPersonnelModel::AccessPersonnelModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AccessPersonnelModel::setPersonnel(TPersonnel personnel)
{
    beginResetModel();
    m_personnel.clear();
    for (const SPersonnel& person : personnel) {
        // Only the ID and the two names are copied; any other member of the record stays at its
        // default, and that is what personnel() hands back.
        SPersonnel kept;
        kept.PersonnelID = person.PersonnelID;
        kept.FirstName = person.FirstName;
        kept.LastName = person.LastName;
        m_personnel.push_back(std::move(kept));
    }
    endResetModel();
}

bool AccessPersonnelModel::addPerson(int personnelID, const QString& firstName, const QString& lastName)
{
    if (personnelID < 0)
        return false;
    // Duplicates are found by ID alone with a linear scan, so the same ID under other names is
    // refused too.
    const bool listed = std::any_of(m_personnel.begin(), m_personnel.end(),
                                    [personnelID](const SPersonnel& p) { return p.PersonnelID == personnelID; });
    if (listed)
        return false;
    // The new row goes at the end, so its index is the current size: 3 when three people are
    // listed.
    const int row = static_cast<int>(m_personnel.size());
    beginInsertRows(QModelIndex(), row, row);
    SPersonnel person;
    person.PersonnelID = personnelID;
    person.FirstName = firstName;
    person.LastName = lastName;
    m_personnel.push_back(std::move(person));
    endInsertRows();
    return true;
}

bool AccessPersonnelModel::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_personnel.erase(m_personnel.begin() + row);
    endRemoveRows();
    return true;
}

int AccessPersonnelModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_personnel.size());
}

int AccessPersonnelModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant AccessPersonnelModel::data(const QModelIndex& index, int role) const
{
    // A row past the end, such as a stale index, gives an empty value instead of reading past the
    // vector.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const SPersonnel& person = m_personnel[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case kLastNameColumn:
        return person.LastName;
    case kFirstNameColumn:
        return person.FirstName;
    case kPersonnelIDColumn:
        return QString::number(person.PersonnelID);
    default:
        return QVariant();
    }
}

QVariant AccessPersonnelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[kColumnCount] = {"Last Name", "First Name", "ID"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return QString::fromLatin1(headers[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace orvo
