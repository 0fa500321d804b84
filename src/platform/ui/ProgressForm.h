// The progress window: a small borderless window with a label and a bar, shown
// without blocking while a delivery keeps the user-interface thread busy.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvo {

class TORVOProgressForm : public QWidget {
    Q_OBJECT

public:
    explicit TORVOProgressForm(QWidget* parent = nullptr);

    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // Moves the bar to `position` (kept within 0..100) and paints the bar and
    // the label at once, since the event loop does not run during a delivery.
    void SetPosition(int position);
    // One step (1) forward, painted at once.
    void StepIt();

    // Shows the window above the window of `owner` (the window that started
    // the work, often modal) and keeps it there until it is hidden: a window
    // of its own would go under a modal window and the work would go on out
    // of sight. Returns once the window is on screen and painted, or after a
    // short wait for a window system that never says so.
    void ShowAbove(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The one progress window of the run, made at start-up.
extern TORVOProgressForm* ORVOProgressForm;

}  // namespace orvo
