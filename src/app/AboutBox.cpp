/*
 * Builds the about dialog. AboutPicture draws a laboratory flask from vector paths laid out on a
 * 64-unit grid and scaled to the requested pixel size. The TAboutBox constructor places that
 * picture beside the product name, version and maker, with a centred Close button that accepts the
 * dialog. The global AboutBox pointer starts out null and is not set anywhere in this file.
 */
#include "app/AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

// Stays null until some other code assigns it; nothing here creates the box.
TAboutBox* AboutBox = nullptr;

QPixmap AboutPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size/64 keeps every coordinate below on the 64-unit grid: at size 64 the factor
    // is 1, and at size 32 each unit becomes half a pixel.
    painter.scale(size / 64.0, size / 64.0);

    // An Erlenmeyer flask on a 64 x 64 grid: neck, widening body, flat base.
    QPainterPath flask;
    flask.moveTo(26, 6);
    flask.lineTo(38, 6);
    flask.lineTo(38, 24);
    flask.lineTo(54, 56);
    flask.quadTo(55, 60, 50, 60);
    flask.lineTo(14, 60);
    flask.quadTo(9, 60, 10, 56);
    flask.lineTo(26, 24);
    flask.closeSubpath();

    // The liquid fills the body up to a level line.
    QPainterPath liquid;
    // The level at y 39 meets the walls. The right wall runs from (38,24) to (54,56), so x grows
    // by 0.5 per unit of y, giving 38 + 15 × 0.5 = 45.5; the left wall gives 26 − 7.5 = 18.5 in
    // the same way.
    liquid.moveTo(18.5, 39);
    liquid.lineTo(45.5, 39);
    liquid.lineTo(54, 56);
    liquid.quadTo(55, 60, 50, 60);
    liquid.lineTo(14, 60);
    liquid.quadTo(9, 60, 10, 56);
    liquid.closeSubpath();

    // Fills come first, then the bubbles, then the outline, so the stroke is drawn last and is not
    // covered by either fill.
    painter.fillPath(flask, QColor(235, 244, 250));
    painter.fillPath(liquid, QColor(46, 139, 87));
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(26, 50), 3, 3);
    painter.drawEllipse(QPointF(34, 45), 2, 2);
    painter.drawEllipse(QPointF(40, 53), 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(30, 60, 110), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(flask);
    // The rim runs from 23 to 41, which is wider than the neck's 26 to 38, so it reads as a lip on
    // top of the flask.
    painter.drawLine(QPointF(23, 6), QPointF(41, 6));
    return pixmap;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ORVO Lab"));

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(AboutPicture(64));

    ProductName = new QLabel(QStringLiteral("ORVO Lab"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont headingFont = ProductName->font();
    // The heading is twice the label's default point size, and bold.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 2);
    headingFont.setBold(true);
    ProductName->setFont(headingFont);

    Version = new QLabel(QStringLiteral("Version 1.00"), this);
    Version->setObjectName(QStringLiteral("Version"));
    Maker = new QLabel(QStringLiteral("ZEMO"), this);
    Maker->setObjectName(QStringLiteral("Maker"));

    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addStretch();
    texts->addWidget(Maker);
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(CloseBtn);
    closeRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(closeRow);
    // Fixes the dialog at the layout's natural height and at least 300 pixels wide, so short texts
    // do not make a narrow box.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

}  // namespace orvo
