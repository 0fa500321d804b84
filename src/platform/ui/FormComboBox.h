// The drop-down of a form, apart from the grids' cells: its list opens with
// the chosen item highlighted, or the first item when none is chosen yet, so
// that Enter takes the item in sight and the first Down the one after it.
#pragma once

#include <QComboBox>

namespace orvo {

// Highlights in the open list of `box` its chosen item, or its first item
// when none is chosen; the choice itself does not change.
void HighlightChosenOrFirst(QComboBox& box);

class FormComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit FormComboBox(QWidget* parent = nullptr);

    void showPopup() override;
};

}  // namespace orvo
