// The people an analysis is restricted to, as the "Access Rights" tab lists
// them: last name, first name and the hidden personnel ID.
#pragma once

#include "data/ListRecords.h"

#include <QAbstractTableModel>

namespace orvo {

class AccessPersonnelModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kLastNameColumn = 0, kFirstNameColumn = 1, kPersonnelIDColumn = 2, kColumnCount = 3 };

    explicit AccessPersonnelModel(QObject* parent = nullptr);

    void setPersonnel(TPersonnel personnel);
    // Only the ID and the two names of each person, in list order.
    const TPersonnel& personnel() const { return m_personnel; }
    // Adds a person picked in the personnel picker; nobody (ID below 0) and
    // somebody listed already add nothing. True when a row was added.
    bool addPerson(int personnelID, const QString& firstName, const QString& lastName);
    bool removeRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TPersonnel m_personnel;
};

}  // namespace orvo
