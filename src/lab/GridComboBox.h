// A drop-down list whose list is a small grid with headed columns (the lab
// editor's client, regulation and limit-set choices), opening as wide as its
// columns as every column drop-down does. The closed box shows the first
// column of the chosen row; the last column holds the row's ID and is
// hidden. Nothing can be typed into it.
#pragma once

#include "platform/ui/ColumnComboBox.h"

#include <QStringList>

#include <vector>

class QStandardItemModel;
class QTableView;

namespace orvo {

class GridComboBox : public ColumnComboBox {
    Q_OBJECT

public:
    explicit GridComboBox(const QStringList& headers, QWidget* parent = nullptr);

    // Replaces the rows; none is chosen afterwards. Sends no change signal.
    void setRows(const std::vector<QStringList>& rows);
    int rows() const;
    QString rowText(int row, int column) const;
    // The ID column of a row as a whole number (0 when it is none).
    int rowID(int row) const;
    // The chosen row, -1 for none.
    int selectedRow() const { return currentIndex(); }
    // Chooses a row from code (-1: none); sends no change signal.
    void selectRow(int row);

private:
    QStandardItemModel* m_model = nullptr;
    QTableView* m_view = nullptr;
};

}  // namespace orvo
