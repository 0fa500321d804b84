// The model of the import dialog's two range grids: one row per field with
// its label ("Header"), its range text (editable) and a button cell
// ("Select") that starts picking the range on the sheet.
#pragma once

#include "sheetimport/ImportScripts.h"

#include <QAbstractTableModel>

#include <vector>

namespace orvo {

enum RangeGridColumn {
    kRangeHeaderColumn = 0,
    kRangeCellColumn = 1,
    kRangeSelectColumn = 2,
    kRangeColumnCount = 3,
};

class RangeRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `cellCaption` heads the range column ("Cell" or "Cell Range").
    explicit RangeRowsModel(const QString& cellCaption, QObject* parent = nullptr);

    // Rows with these labels; range texts already there stay with their rows.
    void setLabels(const QStringList& labels);
    // The rows of a script, replacing labels, ranges and the row count.
    void setRows(std::vector<SScriptRow> rows);
    const std::vector<SScriptRow>& rows() const { return m_rows; }
    QStringList labels() const;
    // Sets a range from code (a pick): it counts as a change of the mapping.
    void setRange(int row, const QString& range);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A range text changed, typed or picked.
    void rangeChanged(int row);

private:
    QString m_cellCaption;
    std::vector<SScriptRow> m_rows;
};

}  // namespace orvo
