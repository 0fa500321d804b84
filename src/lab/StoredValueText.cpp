/*
 * Converts result-descriptor values between the stored text, which is free of the locale, and what
 * a cell shows. ReadStoredValue is the shared step: it parses a text according to its CellKind.
 * ShownValueText formats what that reads in the user's locale and falls back to the raw text when
 * nothing reads. StoredValueText writes the stored form from a value. Text and Choice kinds are
 * passed on as plain strings by all three.
 */
#include "lab/StoredValueText.h"

#include "platform/DateText.h"
#include "platform/NumberText.h"

namespace orvo {

bool IsTypedKind(CellKind kind)
{
    switch (kind) {
    case CellKind::Decimal:
    case CellKind::Integer:
    case CellKind::Date:
    case CellKind::Time:
        return true;
    // Text and Choice fall through to false.
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    return false;
}

QString StoredValueText(const QVariant& value, CellKind kind)
{
    switch (kind) {
    case CellKind::Decimal:
        // Decimals go through FileNumberText, not the screen form, so the stored text does not
        // depend on the locale.
        return FileNumberText(value.toDouble());
    case CellKind::Integer:
        return QString::number(value.toInt());
    case CellKind::Date:
        return FileDateText(value.toDate());
    case CellKind::Time:
        return FileTimeText(value.toTime());
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    // Text and Choice keep QVariant's own string conversion.
    return value.toString();
}

QVariant ReadStoredValue(const QString& text, CellKind kind, const QLocale& locale)
{
    bool ok = false;
    switch (kind) {
    case CellKind::Decimal: {
        // The stored form first: under a locale that groups with ".", "1.234"
        // is the number that was stored, not a thousand and more.
        double number = ReadNumber(text, &ok, QLocale::c());
        if (!ok)
            number = ReadNumber(text, &ok, locale);
        return ok ? QVariant(number) : QVariant();
    }
    case CellKind::Integer: {
        // Whole numbers are read with no locale at all.
        const int number = ReadInteger(text, &ok);
        return ok ? QVariant(number) : QVariant();
    }
    case CellKind::Date: {
        const QDate date = ReadDateText(text, locale);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case CellKind::Time: {
        const QTime time = ReadTimeText(text, locale);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    // Text and Choice kinds never give a value, so ShownValueText shows their text unchanged.
    return QVariant();
}

QString ShownValueText(const QString& text, CellKind kind, const QLocale& locale)
{
    const QVariant value = ReadStoredValue(text, kind, locale);
    // A text that reads as no value is shown exactly as stored, not blanked.
    if (!value.isValid())
        return text;
    switch (kind) {
    case CellKind::Decimal:
        return ScreenNumberText(value.toDouble(), locale);
    case CellKind::Date:
        return ShortDateText(value.toDate(), locale);
    case CellKind::Time:
        return ShortTimeText(value.toTime(), locale);
    case CellKind::Integer:
    case CellKind::Text:
    case CellKind::Choice:
        break;
    }
    // Whole numbers are shown in their stored form, without group separators.
    return StoredValueText(value, kind);
}

}  // namespace orvo
