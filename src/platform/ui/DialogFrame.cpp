#include "platform/ui/DialogFrame.h"

#include "platform/Guarded.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/Help.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvo {

Qt::WindowFlags ResizableDialogFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
           | Qt::WindowCloseButtonHint;
}

DialogFrame::DialogFrame(QWidget* parent)
    : QDialog(parent)
{
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);

    ConnectGuarded(OkBtn, &QPushButton::clicked, this, &DialogFrame::OkBtnClick);
    // Cancel and Escape both go through reject(), which a dialog with its own
    // Cancel step overrides.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &DialogFrame::HelpBtnClick);
}

void DialogFrame::FormActivate()
{
    if (Activated)
        return;
    Activated = true;
    fill();
    putButtonsLastInTabOrder();
}

void DialogFrame::putButtonsLastInTabOrder()
{
    // The frame's buttons are made before the dialog's own controls, so Tab
    // would reach them first and the keyboard would start on OK. The
    // controls come first, in the order they were made; the row of OK,
    // Cancel and Help closes the round.
    const QList<QWidget*> buttons{OkBtn, CancelBtn, HelpBtn};
    QWidget* last = nullptr;
    QWidget* first = nullptr;
    QWidget* firstInBody = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (buttons.contains(w) || !isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->isEnabled() && w->isVisibleTo(this)) {
            if (first == nullptr)
                first = w;
            if (firstInBody == nullptr && m_body && (w == m_body || m_body->isAncestorOf(w)))
                firstInBody = w;
        }
        last = w;
    }
    // Above a list, Add and Remove come first in Tab's round, but the
    // keyboard starts in the list, where typing goes into the current cell.
    if (firstInBody != nullptr)
        first = firstInBody;
    if (last == nullptr)
        return;
    setTabOrder(last, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    // A dialog that chose where the keyboard starts keeps its choice.
    QWidget* chosen = focusWidget();
    if (first != nullptr && (chosen == nullptr || buttons.contains(chosen)))
        first->setFocus(Qt::TabFocusReason);
}

void DialogFrame::OkBtnClick()
{
    accept();
}

void DialogFrame::reject()
{
    if (m_cancelStep)
        GuardedUi([this] { (this->*m_cancelStep)(); });
    else
        QDialog::reject();
}

void DialogFrame::HelpBtnClick()
{
    const int context = helpContext();
    if (context != 0)
        ShowHelp(context);
}

QPushButton* DialogFrame::makeButton(const char* name, const QString& caption, const QString& hint,
                                     void (DialogFrame::*handler)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    ConnectGuarded(button, &QPushButton::clicked, this, handler);
    return button;
}

QHBoxLayout* DialogFrame::buttonRow()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    row->addWidget(HelpBtn);
    return row;
}

void DialogFrame::layOut(std::initializer_list<QPushButton*> topButtons, QWidget* body)
{
    m_body = body;
    auto* layout = new QVBoxLayout(this);
    if (topButtons.size() > 0) {
        auto* top = new QHBoxLayout;
        for (QPushButton* button : topButtons)
            top->addWidget(button);
        top->addStretch(1);
        layout->addLayout(top);
    }
    layout->addWidget(body, 1);
    layout->addLayout(buttonRow());
}

void DialogFrame::showEvent(QShowEvent* event)
{
    fitCaption();
    QDialog::showEvent(event);
    GuardedUi([this] { FormActivate(); });
}

void DialogFrame::fitCaption()
{
    // The title bar shows the caption whole beside the window manager's icon
    // and buttons, so a dialog with little in it is still wide enough for it.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int decoration = 6 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int needed = QFontMetrics(font).horizontalAdvance(windowTitle()) + decoration;
    // Done before the dialog is placed, so that it is placed at this width.
    if (width() < needed && maximumWidth() >= needed)
        setMinimumWidth(needed);
}

}  // namespace orvo
