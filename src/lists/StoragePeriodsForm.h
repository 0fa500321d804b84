// The storage-period editor: a grid of periods with their units. Unlike the
// other grids it is never disabled; OK skips the rows without a period.
#pragma once

#include "lists/ListDialog.h"

class QTableWidget;

namespace orvo {

class TORVOStoragePeriodsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOStoragePeriodsForm(QWidget* parent = nullptr);
    ~TORVOStoragePeriodsForm() override;

    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QTableWidget* StorageGrid = nullptr;

    void AddBtnClick();
    void RemoveBtnClick();
    void OkBtnClick() override;
    // Drops what the dialog changed by reloading the list, then closes.
    void CancelBtnClick();
    int helpContext() const override { return 7490; }

protected:
    void fill() override;
};

// The dialog while it exists.
extern TORVOStoragePeriodsForm* ORVOStoragePeriodsForm;

}  // namespace orvo
