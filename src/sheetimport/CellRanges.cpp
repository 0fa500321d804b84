/*
 * Converts spreadsheet column letters to and from numbers and reads cell-range texts such as
 * "[1]B7:C9*2". SplitCellRangeText cuts off a bracketed sheet number and everything after the
 * first operator. ParseCellReference reads the two corners with a small state machine, and
 * ParseCellRangeText joins the two steps and checks the sheet, column and row bounds. A text that
 * does not read raises CellRangeError, whose message names the range, an optional field and an
 * optional reason. When the text is a single cell, the reason shows how to write that cell as a
 * range.
 */
#include "sheetimport/CellRanges.h"

#include "sheets/Sheet.h"

namespace orvo {

QString ColumnNumberToLetters(int column)
{
    QString letters;
    // Bijective base 26: for 28, (27 % 26) gives 'B', then n becomes 1 and gives 'A', so the
    // result is "AB". Zero or a negative number gives an empty string.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int ColumnLettersToNumber(const QString& letters)
{
    int number = 0;
    for (const QChar c : letters) {
        // Dollar signs of absolute references are skipped wherever they stand, so "$A$B" reads as
        // 28.
        if (c == u'$')
            continue;
        const char16_t upper = c.toUpper().unicode();
        // Any other character makes the whole text 0, which no range accepts; an empty text gives
        // 0 as well.
        if (upper < u'A' || upper > u'Z')
            return 0;
        // Once the number passes kMaxSheetColumns it stops growing, so a long run of letters stays
        // above the limit instead of overflowing int.
        if (number <= kMaxSheetColumns)
            number = number * 26 + (upper - u'A' + 1);
    }
    return number;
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
    // The sheet number sits between the first character and the first ']', so "[2]A1:B3" gives 2
    // and "A1:B3". The opening bracket itself is not checked, and a number that does not read
    // leaves Sheet as it was.
    const qsizetype close = text.indexOf(u']');
    if (close >= 0) {
        bool ok = false;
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
            // For example, "A1:B3*2" keeps "A1:B3*": the operator stays at the end of the range,
            // where the reader's state machine stops on it.
            split.Range = rest.left(i + 1);
            break;
        }
    }
    return split;
}

namespace {

QString cellRangeMessage(const QString& range, const QString& reason, const QString& field)
{
    QString message = QStringLiteral("The cell range \"%1\"").arg(range);
    if (!field.isEmpty())
        message += QStringLiteral(" (%1)").arg(field);
    return message + QStringLiteral(" cannot be read")
           + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason);
}

}  // namespace

CellRangeError::CellRangeError(const QString& range, const QString& reason, const QString& field)
    : std::runtime_error(cellRangeMessage(range, reason, field).toStdString())
    , m_range(range)
    , m_reason(reason)
{
}

SCellReference ParseCellReference(const QString& range)
{
    // The states follow the text from left to right: letters, then digits, then one non-digit that
    // moves on to the last corner, then letters and digits again. For example, "$B$7:C12" gives B,
    // 7, C and 12, and a later non-digit ends the scan.
    enum { FirstColumn, FirstRow, LastColumn, LastRow, Done } state = FirstColumn;
    QString firstColumn, firstRow, lastColumn, lastRow;
    for (const QChar c : range) {
        if (c == u'$')
            continue;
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
    // Digits past the sheet (too many even for a number) can only mean the first row.
    if (!lastRow.isEmpty() && (!lastOk || reference.LastRow > kMaxSheetRows)) {
        reference.LastRow = reference.FirstRow;
        lastOk = firstOk;
    }
    auto inSheet = [](int column, int row) {
        return column >= 1 && column <= kMaxSheetColumns && row >= 1 && row <= kMaxSheetRows;
    };
    // Each part must read and both corners must lie in the sheet; the first corner is not required
    // to come before the last.
    if (!firstOk || !lastOk || !inSheet(reference.FirstColumn, reference.FirstRow)
        || !inSheet(reference.LastColumn, reference.LastRow))
        throw CellRangeError(range);
    return reference;
}

namespace {

// The range text with its one cell written as a range of that cell
// ("[1]B7" as "[1]B7:B7", "B7*2" as "B7:B7*2"), when its range part is a
// single cell that can be read, before an operator or none; else empty.
QString OneCellRangeText(const QString& text, const QString& range)
{
    qsizetype at = 0;
    const auto skip = [&](auto accepts) {
        const qsizetype from = at;
        while (at < range.size() && (range[at] == u'$' || accepts(range[at].unicode())))
            ++at;
        return at > from;
    };
    const bool letters = skip([](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
    const bool digits = skip([](char16_t c) { return c >= u'0' && c <= u'9'; });
    const QStringView after = QStringView(range).mid(at);
    const bool operatorOrNothing = after.isEmpty() || (after.size() == 1 && QStringLiteral("+-/*").contains(after[0]));
    if (!letters || !digits || !operatorOrNothing)
        return QString();
    const QString cell = range.left(at);
    try {
        // The cell is checked as a range to itself, so a column or row outside the sheet gives no
        // hint.
        ParseCellReference(cell + QLatin1Char(':') + cell);
    } catch (const CellRangeError&) {
        return QString();
    }
    // Without a sheet, indexOf gives -1 and end is just at. For "[1]B7", end is 3 + 2 = 5, which
    // gives "[1]B7:B7".
    const qsizetype end = text.indexOf(u']') + 1 + at;
    return text.left(end) + QLatin1Char(':') + cell + text.mid(end);
}

}  // namespace

SCellRange ParseCellRangeText(const QString& text)
{
    const SCellRangeText split = SplitCellRangeText(text);
    // The sheet is checked before the range, so a bad sheet number gives the plain message without
    // the one-cell hint.
    if (split.Sheet < 1 || split.Sheet > kMaxRangeSheet)
        throw CellRangeError(text);
    try {
        return {split.Sheet, ParseCellReference(split.Range)};
    } catch (const CellRangeError&) {
        // One cell is a range from that cell to itself: say so, in the
        // form that reads.
        const QString oneCell = OneCellRangeText(text, split.Range);
        if (!oneCell.isEmpty())
            throw CellRangeError(text, QStringLiteral("write one cell as %1.").arg(oneCell));
        throw CellRangeError(text);
    }
}

}  // namespace orvo
