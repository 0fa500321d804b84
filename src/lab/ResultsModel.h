// The model of the lab editor's results grid: one row per parameter of the
// selection, with the concentration typed there, the criteria limit and the
// units; a concentration that fails its limit is filled with the highlight
// colour. A selection that gives no row leaves one placeholder row in a
// disabled grid.
#pragma once

#include "lab/ResultRows.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace orvo {

enum ResultColumn {
    kParameterColumn = 0,
    kConcentrationColumn = 1,
    kLimitColumn = 2,
    kUnitsColumn = 3,
    kParameterIDColumn = 4,
    kResultColumnCount = 5,
};

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultsModel(QObject* parent = nullptr);

    void setNonDetect(const QString& text) { m_nonDetect = text; }
    const QString& nonDetect() const { return m_nonDetect; }
    void setHighlightColor(const QColor& color) { m_highlight = color; }

    // Rows for an enabled grid; none gives the placeholder row of a disabled one.
    void setRows(std::vector<ResultRow> rows, const QString& matrix);
    const std::vector<ResultRow>& rows() const { return m_rows; }
    const ResultRow& row(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    bool gridEnabled() const { return m_enabled; }
    // Whether the row has a result to give QA/QC values to: one stored, or
    // one that a typed concentration makes.
    bool rowTakesQAQC(int row) const;
    // The QA/QC grid's values of a row, changed by somebody.
    void setQAQC(int row, const QAQCValues& values);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The Concentration column takes the non-detect text, "<x", a number or
    // nothing; any other text is refused and the cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void concentrationEdited(int row);

private:
    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }

    std::vector<ResultRow> m_rows;
    bool m_enabled = false;
    QString m_nonDetect;
    QColor m_highlight;
};

// The highlight setting: red in the lowest byte, then green, then blue.
QColor HighlightColorOf(int setting);

}  // namespace orvo
