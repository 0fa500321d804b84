// The about box: the program's name, version, picture and maker, and a Close
// button.
#pragma once

#include <QDialog>

class QLabel;
class QPixmap;
class QPushButton;

namespace orvo {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Maker = nullptr;
    QPushButton* CloseBtn = nullptr;
};

// The picture of the about box: a laboratory flask, drawn at the given size.
QPixmap AboutPicture(int size);

// The one about box of the run, made at start-up.
extern TAboutBox* AboutBox;

}  // namespace orvo
