#include "platform/NumberText.h"

#include <cmath>

namespace orvo {

namespace {

QLocale strictC()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

}  // namespace

QString GeneralNumberText(double value, const QString& decimalPoint)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    return text.replace(QLatin1Char('.'), decimalPoint);
}

QString FileNumberText(double value)
{
    return GeneralNumberText(value);
}

QString ScreenNumberText(double value, const QLocale& locale)
{
    return GeneralNumberText(value, locale.decimalPoint());
}

double ReadNumber(const QString& text, bool* ok, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const QLocale c = strictC();
    bool read = false;
    double value = trimmed.isEmpty() ? 0 : c.toDouble(trimmed, &read);
    const QString point = locale.decimalPoint();
    if (!read && point != QLatin1String(".") && point.size() == 1 && trimmed.count(point) == 1
        && !trimmed.contains(QLatin1Char('.'))) {
        QString pointed = trimmed;
        pointed.replace(point, QStringLiteral("."));
        value = c.toDouble(pointed, &read);
    }
    if (read && !std::isfinite(value))
        read = false;
    if (ok)
        *ok = read;
    return read ? value : 0;
}

int ReadInteger(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    bool read = false;
    const int value = trimmed.isEmpty() ? 0 : strictC().toInt(trimmed, &read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

}  // namespace orvo
