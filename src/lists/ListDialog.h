// What the reference-list dialogs share: the main-window and list pointers set
// by the creator, the single fill on first activation, the bottom row of Ok,
// Cancel and Help buttons, and help by the dialog's context id.
#pragma once

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace orvo {

class ORVOLists;
class TMainForm;

class TORVOListDialog : public QDialog {
    Q_OBJECT

public:
    explicit TORVOListDialog(QWidget* parent = nullptr);

    // Set by the creator before the dialog is shown: the main window, and its
    // lookup lists (MainForm->Lists), which are the only lists the dialog
    // edits. The dialogs never reach into the main window themselves, so
    // that they stay apart from the shell.
    TMainForm* MainForm = nullptr;
    ORVOLists* Lists = nullptr;
    // Set by the first fill; later activations fill nothing.
    bool Activated = false;

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Fills the controls from the lists on the first activation only.
    void FormActivate();
    // Each dialog's own OK step; closing as confirmed is part of it.
    virtual void OkBtnClick();
    // Opens the help page of helpContext().
    void HelpBtnClick();

    // The lists the dialog shows (`Lists`); nullptr when the creator set none.
    ORVOLists* lists() const;
    // The help context id of the dialog as it is now (0: none).
    virtual int helpContext() const = 0;

protected:
    // Writes the lists into the controls (first activation).
    virtual void fill() = 0;

    // A button of the top panel with its caption, hint and handler, run guarded.
    QPushButton* makeButton(const char* name, const QString& caption, const QString& hint,
                            void (TORVOListDialog::*handler)());
    template <typename Dialog>
    QPushButton* makeButton(const char* name, const QString& caption, const QString& hint, void (Dialog::*handler)())
    {
        return makeButton(name, caption, hint, static_cast<void (TORVOListDialog::*)()>(handler));
    }
    // The top panel (the given buttons, left-aligned), the main control and the
    // bottom button row, top to bottom.
    void layOut(std::initializer_list<QPushButton*> topButtons, QWidget* body);

    void showEvent(QShowEvent* event) override;
};

// Window flags of a dialog with minimize and maximize buttons.
Qt::WindowFlags ResizableDialogFlags();

}  // namespace orvo
