// A drop-down whose open list is a table of headed columns (regulations,
// limit sets): the list opens as wide as its visible columns, each wide
// enough for its heading and its texts, however narrow the closed box is,
// on the chosen row or the first as every form drop-down does.
#pragma once

#include "platform/ui/FormComboBox.h"

namespace orvo {

class ColumnComboBox : public FormComboBox {
    Q_OBJECT

public:
    explicit ColumnComboBox(QWidget* parent = nullptr);

    void showPopup() override;

private:
    // The column the closed box shows when it is kept out of the list.
    int m_widthlessColumn = -1;
};

}  // namespace orvo
