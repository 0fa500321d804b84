// The editor of the analysis methods (MethodType 1) and the preparation
// methods (MethodType 2): a grid of codes and method texts. Only OK writes
// the list; Cancel just closes.
#pragma once

#include "lists/ListDialog.h"

class QTableWidget;

namespace orvo {

class TORVOMethodsForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOMethodsForm(QWidget* parent = nullptr);
    ~TORVOMethodsForm() override;

    // Set by the creator: 1 analysis methods, 2 preparation methods.
    int MethodType = 0;

    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QTableWidget* TypeGrid = nullptr;

    void AddBtnClick();
    // Deletes the current row, also the last one: the grid may end with no rows.
    void RemoveBtnClick();
    // Insert adds a row, Delete removes the current one.
    void TypeGridKeyDown(int key);
    void OkBtnClick() override;
    int helpContext() const override;

protected:
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog while it exists.
extern TORVOMethodsForm* ORVOMethodsForm;

}  // namespace orvo
