// The regulation list. Removing a regulation takes its limit sets and
// criteria limits out of the lists at once; OK saves all three lists, and
// Cancel puts back what Remove took out.
#pragma once

#include "data/ListRecords.h"
#include "lists/ListDialog.h"

class QTableWidget;

namespace orvo {

class TORVORegulationsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVORegulationsForm(QWidget* parent = nullptr);
    ~TORVORegulationsForm() override;

    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QTableWidget* RegGrid = nullptr;

    void AddBtnClick();
    void RemoveBtnClick();
    void OkBtnClick() override;
    // Restores the regulations, limit sets and criteria limits as they were
    // when the dialog opened (an OK whose save failed has stored the
    // regulations), then closes.
    void CancelBtnClick();
    int helpContext() const override { return 7435; }

protected:
    void fill() override;

private:
    // The lists that Remove and a failed OK change, as they were at the first fill.
    TRegulations m_regulationsBefore;
    TRegLimits m_limitsBefore;
    TParameterCriteriaLimits m_criteriaBefore;
};

// The dialog while it exists.
extern TORVORegulationsForm* ORVORegulationsForm;

}  // namespace orvo
