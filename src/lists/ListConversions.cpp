/*
 * Wraps the platform number readers so that a text which does not hold its number throws
 * ConversionError, with a message naming the text and the kind. The cell variants catch that error
 * and rethrow it as CellConversionError, which carries the grid row and column that StoreGridCells
 * reports. The text writers go the other way, from numbers back to cell texts.
 */
#include "lists/ListConversions.h"

#include "platform/NumberText.h"

#include <cmath>

namespace orvo {

namespace {

// For the text "abc" and the kind "integer", the message reads 'abc' is not a valid integer value.
// Being noreturn, it lets the callers return their value right after the check.
[[noreturn]] void Refuse(const QString& text, const char* kind)
{
    throw ConversionError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind)).toStdString());
}

}  // namespace

CellConversionError::CellConversionError(const ConversionError& error, int row, int column)
    : ConversionError(error)
    , row(row)
    , column(column)
{
}

int StrictInteger(const QString& text)
{
    bool ok = false;
    // The value is returned only when the reader set ok, so a failed read never produces a number.
    const int value = ReadInteger(text, &ok);
    if (!ok)
        Refuse(text, "integer");
    return value;
}

double StrictFloat(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = ReadEnteredNumber(text, &ok, locale);
    if (!ok)
        Refuse(text, "floating point");
    return value;
}

int StrictIntegerCell(const QStringList& texts, int row, int column)
{
    try {
        // QStringList::value gives empty text for a column past the row's end, so a short row is
        // read as an empty cell.
        return StrictInteger(texts.value(column));
    } catch (const ConversionError& e) {
        // Keeps the message and adds the position, so a handler that catches ConversionError still
        // catches this error.
        throw CellConversionError(e, row, column);
    }
}

double StrictFloatCell(const QStringList& texts, int row, int column, const QLocale& locale)
{
    try {
        return StrictFloat(texts.value(column), locale);
    } catch (const ConversionError& e) {
        throw CellConversionError(e, row, column);
    }
}

QString IntegerText(int value)
{
    return QString::number(value);
}

QString FloatText(double value, const QLocale& locale)
{
    return ScreenNumberText(value, locale);
}

}  // namespace orvo
