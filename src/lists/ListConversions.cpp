#include "lists/ListConversions.h"

#include "platform/NumberText.h"

#include <cmath>

namespace orvo {

namespace {

QLocale StrictC()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

[[noreturn]] void Refuse(const QString& text, const char* kind)
{
    throw ConversionError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind)).toStdString());
}

}  // namespace

int StrictInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int value = trimmed.isEmpty() ? 0 : StrictC().toInt(trimmed, &ok);
    if (!ok)
        Refuse(text, "integer");
    return value;
}

double StrictFloat(const QString& text, const QLocale& locale)
{
    QString trimmed = text.trimmed();
    const QString decimal = locale.decimalPoint();
    // The locale's separator stands for the point only on its own: text that
    // mixes it with "." (such as "1.000,5") carries a group separator.
    if (decimal != QLatin1String(".") && trimmed.contains(decimal)) {
        if (trimmed.contains(QLatin1Char('.')) || trimmed.count(decimal) != 1)
            Refuse(text, "floating point");
        trimmed.replace(decimal, QStringLiteral("."));
    }
    bool ok = false;
    const double value = trimmed.isEmpty() ? 0 : StrictC().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        Refuse(text, "floating point");
    return value;
}

QString IntegerText(int value)
{
    return QString::number(value);
}

QString FloatText(double value, const QLocale& locale)
{
    return GeneralNumberText(value, locale.decimalPoint());
}

}  // namespace orvo
