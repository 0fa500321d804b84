// The import dialog's picture of a sheet as a table model over the sheet
// grid: the column letters and row numbers are the headers, and a cell's text
// is made when the view paints it, so a sheet of a million rows costs the
// model nothing per row.
#pragma once

#include <QAbstractTableModel>

namespace orvo {

class SheetGrid;

class SheetGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SheetGridModel(const SheetGrid& grid, QObject* parent = nullptr);

    // The grid changed (a file loaded or emptied, another page shown).
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const SheetGrid& m_grid;
};

}  // namespace orvo
