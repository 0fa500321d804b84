/*
 * Parses and composes pH limit texts and reads numeric bounds from them, with numbers read the
 * same way under every locale. ReadPHLimit and ComposePHLimit are inverses over the four types.
 * PHLimitTypeTexts lists the types in the same order as the PHLimitType values, so a type can
 * serve as a radio-button id. ReadPHLimitBounds works on the raw text alone and does not go
 * through ReadPHLimit.
 */
#include "lists/pHLimit.h"

#include "platform/NumberText.h"

#include <QLocale>

namespace orvo {

QStringList PHLimitTypeTexts()
{
    return {QStringLiteral("Equal"), QStringLiteral("Between"), QStringLiteral("Less Than"),
            QStringLiteral("Greater Than")};
}

void ReadPHLimit(const QString& text, PHLimit& limit)
{
    // Blanks around the dash and after the sign belong to the text's form,
    // not to the values: kept, they would grow by one on every edit.
    const int dash = text.indexOf(QLatin1Char('-'));
    // The dash is checked before the signs, so "6.5 - 8.5" becomes Between with "6.5" and "8.5".
    // Value2 of the passed-in limit is replaced only on this branch.
    if (dash >= 0) {
        limit.Type = PHBetween;
        limit.Value1 = text.left(dash).trimmed();
        limit.Value2 = text.mid(dash + 1).trimmed();
        return;
    }
    for (const auto& [sign, type] :
         {std::pair{QLatin1Char('<'), PHLessThan}, std::pair{QLatin1Char('>'), PHGreaterThan}}) {
        const int at = text.indexOf(sign);
        if (at >= 0) {
            limit.Type = type;
            limit.Value1 = text.mid(at + 1).trimmed();
            return;
        }
    }
    // Any text with neither a dash nor a sign, including an empty text, is an Equal limit.
    limit.Type = PHEqual;
    limit.Value1 = text.trimmed();
}

// Value2 appears only in a Between text, so an Equal limit with an empty Value1 composes to an
// empty text.
QString ComposePHLimit(const PHLimit& limit)
{
    const QString value1 = limit.Value1.trimmed();
    switch (limit.Type) {
    case PHEqual:
        return value1;
    case PHBetween:
        return value1 + QStringLiteral(" - ") + limit.Value2.trimmed();
    case PHLessThan:
        return QStringLiteral("< ") + value1;
    default:
        return QStringLiteral("> ") + value1;
    }
}

QString PHValue1Label(int type)
{
    switch (type) {
    case PHBetween:
    case PHGreaterThan:
        return QStringLiteral("Lower Value:");
    case PHLessThan:
        return QStringLiteral("Upper Value:");
    // Equal, and any index outside 1 to 3, falls here.
    default:
        return QStringLiteral("Value:");
    }
}

double ReadPHLimitValue(const QString& text, bool* ok)
{
    // A locale whose decimal separator is "," reads both separators.
    static const QLocale comma(QLocale::German, QLocale::Germany);
    return ReadNumber(text, ok, comma);
}

std::optional<PHLimitBounds> ReadPHLimitBounds(const QString& text)
{
    bool ok = false;
    const double plain = ReadPHLimitValue(text, &ok);
    // The whole text is tried as one number before any dash is tried as a separator, so a text
    // that reads as a number as it stands gets only a greatest value.
    if (ok)
        return PHLimitBounds{std::nullopt, plain};
    for (qsizetype dash = text.indexOf(QLatin1Char('-')); dash >= 0; dash = text.indexOf(QLatin1Char('-'), dash + 1)) {
        bool lowOk = false;
        bool highOk = false;
        const double low = ReadPHLimitValue(text.left(dash), &lowOk);
        const double high = ReadPHLimitValue(text.mid(dash + 1), &highOk);
        if (lowOk && highOk)
            return PHLimitBounds{low, high};
    }
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('>')) || trimmed.startsWith(QLatin1Char('<'))) {
        const double bound = ReadPHLimitValue(trimmed.mid(1), &ok);
        if (!ok)
            return std::nullopt;
        return trimmed.startsWith(QLatin1Char('>')) ? PHLimitBounds{bound, std::nullopt}
                                                    : PHLimitBounds{std::nullopt, bound};
    }
    return std::nullopt;
}

}  // namespace orvo
