// The criteria-limit editor: the limits of the parameters in one limit set of
// one regulation, chosen with two drop-downs and edited in a grid. The limit
// of a pH parameter is a text composed in the pH limit dialog.
#pragma once

#include "lists/ListDialog.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace orvo {

class TORVOCriteriaLimitsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOCriteriaLimitsForm(QWidget* parent = nullptr);
    ~TORVOCriteriaLimitsForm() override;

    // The regulation and the limit set shown; LimitID is -1 when the
    // regulation has no limit sets.
    int RegID = 0;
    int LimitID = -1;

    QComboBox* RegComboBox = nullptr;    // Organization, Description, Date Issued, RegID (hidden)
    QComboBox* LimitComboBox = nullptr;  // the combined text (hidden), Description .. Depths, LimitID (hidden)
    QTableWidget* LimitGrid = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QLabel* FooterLabel = nullptr;

    void FillLimitSets();
    void FillLimitGrid();
    // Writes the grid back into the list as the shown pair's elements, at the
    // end of the list. A row that does not convert leaves the list unchanged.
    void StoreGrid();
    void RegComboBoxChange();
    void LimitComboBoxChange();
    // A name or CAS number picked in the grid fills the rest of the parameter.
    void LimitGridComboChange(int column, int row, const QString& text);
    // False when the cell may not be selected; a pH parameter's limit cell
    // is edited in the pH limit dialog.
    bool LimitGridSelectCell(int column, int row);
    void AddBtnClick();
    void RemoveBtnClick();
    // Stores the grid and saves the list; a row that does not convert keeps
    // the dialog open (after the error box) and saves nothing.
    void OkBtnClick() override;
    // Drops what the dialog changed by reloading the list, then closes.
    void CancelBtnClick();
    int helpContext() const override { return 7437; }

protected:
    // FillForm: regulations, limit sets, the grid's drop-down lists, the grid.
    void fill() override;

private:
    void updateRowFlags(int row);
    void selectRowOf(QComboBox* box, int column, int id);
    void limitGridCurrentChanged(int row, int column, int previousRow, int previousColumn);
};

// The dialog while it exists.
extern TORVOCriteriaLimitsForm* ORVOCriteriaLimitsForm;

}  // namespace orvo
