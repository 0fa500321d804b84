// The editor of the result-descriptor definitions: a grid of names and types,
// and beside it the lookup values of the selected "Lookup" row. The list in
// memory changes only on OK, which stores and saves it.
#pragma once

#include "lists/DescriptorRows.h"
#include "lists/ListDialog.h"

#include <vector>

class QListWidget;
class QTableWidget;

namespace orvo {

class TORVOLabResultDescriptorsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOLabResultDescriptorsForm(QWidget* parent = nullptr);
    ~TORVOLabResultDescriptorsForm() override;

    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* MoveUpBtn = nullptr;
    QPushButton* MoveDownBtn = nullptr;
    QTableWidget* DescriptorGrid = nullptr;
    QPushButton* AddLookupBtn = nullptr;
    QPushButton* RemoveLookupBtn = nullptr;
    QListWidget* LookupList = nullptr;

    // The lookup values of every grid row: Qt row r has entry r.
    std::vector<SValues> RowValues;

    void AddBtnClick();
    void RemoveBtnClick();
    void MoveUpBtnClick();
    void MoveDownBtnClick();
    // Stores and saves the list, then closes as confirmed.
    void OkBtnClick() override;
    // Reloads the list from its table, then closes.
    void CancelBtnClick();
    // Shows the lookup values of the row when it is a "Lookup" row.
    void DescriptorGridSelectCell(int column, int row);
    // A type chosen in a row's drop-down.
    void DescriptorGridComboChange(int column, int row, const QString& text);
    // The selected row's values become the list's items, in list order.
    void LookupListEditDone();
    void AddLookupBtnClick();
    void RemoveLookupBtnClick();
    // Copies the grid and the lookup values into the list.
    void StoreDescriptors();
    int helpContext() const override { return 7483; }

protected:
    void fill() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLookupValues(int row);
    void setLookupVisible(bool visible);
    void rebuildSelectedValues();
    void selectRow(int row);
    void exchangeRows(int row, int other);
};

// The dialog while it exists.
extern TORVOLabResultDescriptorsForm* ORVOLabResultDescriptorsForm;

}  // namespace orvo
