// The limit sets of the regulations, one regulation at a time: a drop-down of
// the regulations above a grid of the chosen one's sets. Choosing another
// regulation stores the shown sets into the list; Cancel reloads it.
#pragma once

#include "data/ListRecords.h"
#include "lists/ListDialog.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace orvo {

class TORVORegLimitsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVORegLimitsForm(QWidget* parent = nullptr);
    ~TORVORegLimitsForm() override;

    // The regulation whose limit sets the grid shows.
    int RegID = 0;

    QLabel* RegLabel = nullptr;
    QComboBox* RegComboBox = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QTableWidget* LimitGrid = nullptr;

    // Stores the shown sets, then shows those of the chosen regulation.
    void RegComboBoxChange();
    void AddBtnClick();
    void RemoveBtnClick();
    void OkBtnClick() override;
    // Reloads the limit sets (dropping what was stored on switching), then closes.
    void CancelBtnClick();
    int helpContext() const override { return 7436; }

    // Fills the drop-down and shows the first regulation's sets.
    void InitializeForm();
    void FillLimitGrid();
    // Writes the grid's sets of RegID into the list, after the other sets.
    void StoreLimits();

protected:
    void fill() override;

private:
    // The limit sets at the first fill: those missing at OK were removed.
    TRegLimits m_limitsAtStart;
};

// The dialog while it exists.
extern TORVORegLimitsForm* ORVORegLimitsForm;

}  // namespace orvo
