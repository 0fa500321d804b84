#include "platform/ui/ProgressForm.h"

#include "platform/ui/ScreenPlacement.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

TORVOProgressForm* ORVOProgressForm = nullptr;

namespace {

constexpr int kStep = 1;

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

void TORVOProgressForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CenterOnScreen(*this);
}

}  // namespace orvo
