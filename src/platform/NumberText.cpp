#include "platform/NumberText.h"

namespace orvo {

QString GeneralNumberText(double value, const QString& decimalPoint)
{
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    return text.replace(QLatin1Char('.'), decimalPoint);
}

}  // namespace orvo
