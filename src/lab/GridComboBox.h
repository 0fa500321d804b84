// A drop-down list whose list is a small grid with headed columns (the lab
// editor's client, regulation and limit-set choices). The closed box shows
// the first column of the chosen row; the last column holds the row's ID
// and is hidden. Nothing can be typed into it.
#pragma once

#include <QComboBox>
#include <QStringList>

#include <vector>

class QStandardItemModel;
class QTableView;

namespace orvo {

class GridComboBox : public QComboBox {
    Q_OBJECT

public:
    // One width per column; 0 hides the column, -1 fits it to its texts.
    GridComboBox(const QStringList& headers, const QList<int>& widths, QWidget* parent = nullptr);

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

    void showPopup() override;

private:
    QStandardItemModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QList<int> m_widths;
};

}  // namespace orvo
