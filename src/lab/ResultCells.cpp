#include "lab/ResultCells.h"

#include "platform/NumberText.h"

namespace orvo {

QString ConcentrationText(const SParameterResult& result, const QString& nonDetect, const QLocale& locale)
{
    if (!result.Detectable)
        return nonDetect;
    if (result.Concentration == -1.0)
        return QString();
    return ScreenNumberText(result.Concentration, locale);
}

QString DefaultUnits(const QString& matrix)
{
    return matrix == QLatin1String("Water") || matrix == QLatin1String("Fluid") ? QStringLiteral("mg/L")
                                                                                : QStringLiteral("mg/kg");
}

bool ConcentrationEntryAccepted(const QString& entry, const QString& nonDetect, const QLocale& locale)
{
    if (entry == nonDetect || entry.isEmpty() || entry.contains(QLatin1Char('<')))
        return true;
    bool ok = false;
    ReadNumber(entry, &ok, locale);
    return ok;
}

}  // namespace orvo
