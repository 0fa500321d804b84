/*
 * Turns result values into grid texts and typed text back into values. ConcentrationKindOf
 * classifies a stored result. ConcentrationCellText and LimitCellText format a ResultRow for
 * display. ReadConcentrationEntry parses what the user types, and ConcentrationEntryAccepted
 * reduces that to yes or no. kNoConcentration is kept for missing results, so the readers reject
 * it when it is typed.
 */
#include "lab/ResultCells.h"

#include "lab/CriteriaLimits.h"
#include "platform/NumberText.h"

namespace orvo {

ConcentrationKind ConcentrationKindOf(const SParameterResult& result)
{
    // Detectable is checked first, so a result that was not detected is NonDetect even when its
    // Concentration is kNoConcentration.
    if (!result.Detectable)
        return ConcentrationKind::NonDetect;
    return result.Concentration == kNoConcentration ? ConcentrationKind::Empty : ConcentrationKind::Detected;
}

QString ConcentrationCellText(const ResultRow& row, const QString& nonDetect, const QLocale& locale)
{
    switch (row.Kind) {
    case ConcentrationKind::Detected:
        return ScreenNumberText(row.Concentration, locale);
    case ConcentrationKind::NonDetect:
        return nonDetect;
    case ConcentrationKind::Empty:
        break;
    }
    return QString();
}

QString LimitCellText(const ResultRow& row, const QLocale& locale)
{
    if (!row.HasLimit)
        return QString();
    if (RowNotCompared(row))
        return QString::fromLatin1(kNotComparedText);
    // When LimitText is set it wins over Limit, since a pH limit is text and the number does not
    // hold it.
    return row.LimitText.isEmpty() ? ScreenNumberText(row.Limit, locale) : row.LimitText;
}

QString DefaultUnits(const QString& matrix)
{
    return matrix == QLatin1String("Water") || matrix == QLatin1String("Fluid") ? QStringLiteral("mg/L")
                                                                                : QStringLiteral("mg/kg");
}

std::optional<ConcentrationEntry> ReadConcentrationEntry(const QString& entry, const QString& nonDetect,
                                                         const QLocale& locale)
{
    // Blanks alone read as an empty cell, as they do in the other number cells.
    if (entry.trimmed().isEmpty())
        return ConcentrationEntry{};
    // The non-detect text must match exactly and untrimmed; the same text with added blanks goes
    // on to be read as a number.
    if (entry == nonDetect)
        return ConcentrationEntry{ConcentrationKind::NonDetect, std::nullopt};
    bool ok = false;
    const QString trimmed = entry.trimmed();
    // -1 marks a missing result: typed, it would be stored as one.
    if (trimmed.startsWith(QLatin1Char('<'))) {
        const double limit = ReadEnteredNumber(trimmed.mid(1), &ok, locale);
        // For "<0.05" the value 0.05 is kept as the detection limit of a NonDetect entry; "<-1"
        // yields nothing.
        if (!ok || limit == kNoConcentration)
            return std::nullopt;
        return ConcentrationEntry{ConcentrationKind::NonDetect, limit};
    }
    const double value = ReadEnteredNumber(entry, &ok, locale);
    if (!ok || value == kNoConcentration)
        return std::nullopt;
    return ConcentrationEntry{ConcentrationKind::Detected, value};
}

QString ConcentrationNumberText(const QString& entry)
{
    QString number = entry.trimmed();
    if (number.startsWith(QLatin1Char('<')))
        number.remove(0, 1);
    return number;
}

bool IsMissingResultMark(const QString& entry, const QLocale& locale)
{
    bool ok = false;
    // Both conditions must hold, so unreadable text fails whatever number ReadNumber returns.
    return ReadNumber(ConcentrationNumberText(entry), &ok, locale) == kNoConcentration && ok;
}

bool ConcentrationEntryAccepted(const QString& entry, const QString& nonDetect, const QLocale& locale)
{
    return ReadConcentrationEntry(entry, nonDetect, locale).has_value();
}

}  // namespace orvo
