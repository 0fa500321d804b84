#include "platform/ui/ProgressForm.h"

#include "platform/ui/ScreenPlacement.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace orvo {

TORVOProgressForm* ORVOProgressForm = nullptr;

namespace {

constexpr int kStep = 1;
// How long showing waits for the window system to put the window on screen.
constexpr int kMostExposeWaitMs = 1000;

// Ends a wait once its window is on screen.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow& window, QEventLoop& wait)
        : m_window(window)
        , m_wait(wait)
    {
        m_window.installEventFilter(this);
    }
    ~ExposeWatch() override { m_window.removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Expose)
            QTimer::singleShot(0, &m_wait, [this] {
                if (m_window.isExposed())
                    m_wait.quit();
            });
        return false;
    }

private:
    QWindow& m_window;
    QEventLoop& m_wait;
};

}  // namespace

TORVOProgressForm::TORVOProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ORVOProgressForm"));
    ProgressLabel = new QLabel(QStringLiteral("Progress"), this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar);
    resize(320, 70);
}

void TORVOProgressForm::SetPosition(int position)
{
    ProgressBar->setValue(std::clamp(position, ProgressBar->minimum(), ProgressBar->maximum()));
    if (isVisible()) {
        ProgressBar->repaint();
        ProgressLabel->repaint();
    }
}

void TORVOProgressForm::StepIt()
{
    SetPosition(ProgressBar->value() + kStep);
}

void TORVOProgressForm::ShowAbove(QWidget* owner)
{
    // Made now, so that its owner is known to the window manager before the
    // window is mapped.
    winId();
    QWindow* window = windowHandle();
    window->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    show();
    raise();
    // The work that follows keeps the event loop from running: the window
    // must be on screen and painted before it starts, or it would stay an
    // empty frame. Only the window system's events run meanwhile, no input.
    if (!window->isExposed()) {
        QEventLoop wait;
        const ExposeWatch watch(*window, wait);
        QTimer::singleShot(kMostExposeWaitMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TORVOProgressForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CenterOnScreen(*this);
}

void TORVOProgressForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Until the next showing it belongs to no window: its owner may go.
    if (QWindow* window = windowHandle())
        window->setTransientParent(nullptr);
}

}  // namespace orvo
