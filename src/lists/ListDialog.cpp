#include "lists/ListDialog.h"

#include "platform/Guarded.h"
#include "platform/Help.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

Qt::WindowFlags ResizableDialogFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
         | Qt::WindowCloseButtonHint;
}

TORVOListDialog::TORVOListDialog(QWidget* parent)
    : QDialog(parent)
{
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    HelpBtn->setAutoDefault(false);

    connect(OkBtn, &QPushButton::clicked, this, [this] { GuardedUi([this] { OkBtnClick(); }); });
    // Cancel and Escape both go through reject(), which a dialog with its own
    // Cancel step overrides.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { GuardedUi([this] { HelpBtnClick(); }); });
}

ORVOLists* TORVOListDialog::lists() const
{
    return Lists;
}

void TORVOListDialog::FormActivate()
{
    if (Activated)
        return;
    Activated = true;
    fill();
}

void TORVOListDialog::OkBtnClick()
{
    accept();
}

void TORVOListDialog::HelpBtnClick()
{
    const int context = helpContext();
    if (context != 0)
        ShowHelp(context);
}

QPushButton* TORVOListDialog::makeButton(const char* name, const QString& caption, const QString& hint,
                                         void (TORVOListDialog::*handler)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, handler] { GuardedUi([this, handler] { (this->*handler)(); }); });
    return button;
}

void TORVOListDialog::layOut(std::initializer_list<QPushButton*> topButtons, QWidget* body)
{
    auto* layout = new QVBoxLayout(this);
    if (topButtons.size() > 0) {
        auto* top = new QHBoxLayout;
        for (QPushButton* button : topButtons)
            top->addWidget(button);
        top->addStretch(1);
        layout->addLayout(top);
    }
    layout->addWidget(body, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    bottom->addWidget(HelpBtn);
    layout->addLayout(bottom);
}

void TORVOListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    GuardedUi([this] { FormActivate(); });
}

}  // namespace orvo
