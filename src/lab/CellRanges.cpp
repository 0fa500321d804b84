/*
 * Converts column numbers to letters and back, builds range texts, splits a range text into its
 * sheet and range part, and reads a range into its four numbers. SplitCellRangeText yields the
 * range part that ParseCellReference reads, and ParseCellReference throws CellRangeError when a
 * row number is missing.
 */
#include "lab/CellRanges.h"

namespace orvo {

QString ColumnNumberToLetters(int column)
{
    if (column >= 1 && column <= 26)
        return QString(QChar(u'A' + column - 1));
    if (column >= 27 && column <= 702)
        return QString(QChar(u'A' + (column - 1) / 26 - 1)) + QChar(u'A' + (column - 1) % 26);
    return QString();
}

int ColumnLettersToNumber(const QString& letters)
{
    if (letters.size() == 1)
        return letters[0].unicode() - 64;
    if (letters.size() == 2)
        return (letters[0].unicode() - 64) * 26 + (letters[1].unicode() - 64);
    return 0;
}

QString FormatCellRange(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    return ColumnNumberToLetters(firstColumn) + QString::number(firstRow) + QLatin1Char(':')
           + ColumnNumberToLetters(lastColumn) + QString::number(lastRow);
}

SCellRangeText SplitCellRangeText(const QString& text)
{
    SCellRangeText split;
    QString rest = text;
    const qsizetype close = text.indexOf(u']');
    if (close >= 0) {
        bool ok = false;
        // The sheet number is read from the text after the first character up to the ']':
        // "[2]A1:B9" gives sheet 2 and the rest "A1:B9".
        const int sheet = text.mid(1, close - 1).toInt(&ok);
        if (ok)
            split.Sheet = sheet;
        rest = text.mid(close + 1);
    }
    split.Range = rest;
    // The last character is not looked at: an operator there is no suffix.
    for (qsizetype i = 0; i + 1 < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'+' || c == u'-' || c == u'/' || c == u'*') {
            // Example: "A1:B9*2" finds '*' at index 5, so the range part is "A1:B9*", which keeps
            // the operator.
            split.Range = rest.left(i + 1);
            break;
        }
    }
    return split;
}

CellRangeError::CellRangeError(const QString& range)
    : std::runtime_error(QStringLiteral("The cell range \"%1\" cannot be read.").arg(range).toStdString())
{
}

SCellReference ParseCellReference(const QString& range)
{
    // The state moves forward each time the text switches between letters and digits, and it never
    // goes back.
    enum { FirstColumn, FirstRow, LastColumn, LastRow, Done } state = FirstColumn;
    QString firstColumn, firstRow, lastColumn, lastRow;
    for (const QChar c : range) {
        const bool digit = c >= u'0' && c <= u'9';
        switch (state) {
        case FirstColumn:
            if (digit) {
                firstRow += c;
                state = FirstRow;
            } else {
                firstColumn += c;
            }
            break;
        case FirstRow:
            if (digit)
                firstRow += c;
            else
                state = LastColumn;  // the ":" itself is dropped
            break;
        case LastColumn:
            if (digit) {
                lastRow += c;
                state = LastRow;
            } else {
                lastColumn += c;
            }
            break;
        case LastRow:
            if (digit)
                lastRow += c;
            else
                state = Done;
            break;
        case Done:
            break;
        }
        if (state == Done)
            break;
    }
    bool firstOk = false;
    bool lastOk = false;
    SCellReference reference;
    reference.FirstColumn = ColumnLettersToNumber(firstColumn);
    reference.LastColumn = ColumnLettersToNumber(lastColumn);
    reference.FirstRow = firstRow.toInt(&firstOk);
    reference.LastRow = lastRow.toInt(&lastOk);
    // A missing row leaves an empty string, whose toInt fails. Missing column letters give 0 and
    // throw nothing.
    if (!firstOk || !lastOk)
        throw CellRangeError(range);
    return reference;
}

}  // namespace orvo
