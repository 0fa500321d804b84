// What every dialog of the program shares: the bottom row of OK, Cancel and
// Help buttons, handlers that run guarded (no exception reaches the event
// loop), the one set-up when the dialog is first shown, and help by the
// dialog's context id.
#pragma once

#include <QDialog>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace orvo {

class DialogFrame : public QDialog {
    Q_OBJECT

public:
    explicit DialogFrame(QWidget* parent = nullptr);

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Set by the first set-up; later activations set up nothing.
    bool Activated = false;

    // Runs fill() on the first activation only.
    void FormActivate();
    // The dialog's own OK step; closing as confirmed is part of it.
    virtual void OkBtnClick();
    // Opens the help page of helpContext().
    virtual void HelpBtnClick();
    // The help context id of the dialog as it is now (0: none).
    virtual int helpContext() const { return 0; }
    // Cancel, Escape and the close button: the cancel step when the dialog
    // has one (setCancelStep), else closing at once.
    void reject() override;

protected:
    // Writes the dialog's data into its controls (first activation).
    virtual void fill() {}

    // A button with its caption, hint and handler, run guarded.
    QPushButton* makeButton(const char* name, const QString& caption, const QString& hint,
                            void (DialogFrame::*handler)());
    template <typename Dialog>
    QPushButton* makeButton(const char* name, const QString& caption, const QString& hint, void (Dialog::*handler)())
    {
        return makeButton(name, caption, hint, static_cast<void (DialogFrame::*)()>(handler));
    }
    // Makes Cancel, Escape and the close button run `step`, guarded, in place
    // of closing; the step closes the dialog itself (QDialog::reject).
    template <typename Dialog>
    void setCancelStep(void (Dialog::*step)())
    {
        m_cancelStep = static_cast<void (DialogFrame::*)()>(step);
    }
    // The bottom row: a stretch, then OK, Cancel and Help.
    QHBoxLayout* buttonRow();
    // The top panel (the given buttons, left-aligned), the main control and
    // the bottom button row, top to bottom.
    void layOut(std::initializer_list<QPushButton*> topButtons, QWidget* body);

    void showEvent(QShowEvent* event) override;

private:
    void (DialogFrame::*m_cancelStep)() = nullptr;
    // The main control that layOut placed; the keyboard starts in it.
    QWidget* m_body = nullptr;

    // Widens the dialog, when it is narrower, to show its caption whole.
    void fitCaption();
    // Tab goes through the dialog's controls before OK, Cancel and Help, and
    // the keyboard starts in the first control of the main control (else the
    // first control) unless fill() chose another.
    void putButtonsLastInTabOrder();
};

// Window flags of a dialog with minimize and maximize buttons.
Qt::WindowFlags ResizableDialogFlags();

}  // namespace orvo
