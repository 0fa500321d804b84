// The rows of the lab-analysis picker: one per analysis of the catalogue, in
// catalogue order, each cell made only when a view asks for it.
#pragma once

#include "data/LabResult.h"
#include "data/ListRecords.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QLocale>
#include <QString>

namespace orvo {

// The picker's columns; the key column is hidden.
enum OpenLabColumn {
    kOpenLabKeyColumn = 0,
    kOpenLabReferenceColumn = 1,
    kOpenLabClientColumn = 2,
    kOpenLabProjectColumn = 3,
    kOpenLabSampleNumberColumn = 4,
    kOpenLabParametersColumn = 5,
    kOpenLabDateColumn = 6,
    kOpenLabColumnCount = 7,
};

// Client names by client ID; when several clients share an ID, the last of
// them in list order.
QHash<int, QString> ClientNamesById(const TCompanies& clients);

class OpenLabModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit OpenLabModel(QObject* parent = nullptr);

    // Lists the catalogue, which must outlive the model or the next Show. An
    // empty catalogue leaves the rows as they were (at first one empty row).
    void Show(const LabResultList& catalogue, const TCompanies& clients, const QLocale& locale = QLocale());

    // The text of a cell; empty outside the rows.
    QString Cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QString Heading(int column);

private:
    const LabResultList* m_catalogue = nullptr;
    QHash<int, QString> m_clientNames;
    QLocale m_locale;
    QString m_dateFormat;
};

}  // namespace orvo
