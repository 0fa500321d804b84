// The view of a range grid of the import dialog: the range cell is typed
// into, and the "Select" cell is a button, pressed with the mouse or with
// Space or Enter, that starts picking the row's range on the sheet.
#pragma once

#include "lab/EditorGridView.h"

namespace orvo {

class RangeGridView : public EditorGridView {
    Q_OBJECT

public:
    explicit RangeGridView(QWidget* parent = nullptr);

signals:
    // The button of the row was pressed.
    void selectRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvo
