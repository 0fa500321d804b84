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

protected:
    void showEvent(QShowEvent* event) override;
};

// The one progress window of the run, made at start-up.
extern TORVOProgressForm* ORVOProgressForm;

}  // namespace orvo
