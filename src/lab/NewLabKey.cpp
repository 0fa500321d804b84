/*
 * Builds the key of a new lab analysis as decimal text. NextSequenceNumber reads the digits after
 * the first underscore of the last key. incremented steps those digits as a string with carries.
 * NewLabSampleID keeps stepping until the key with its prefix is not in the catalogue.
 */
#include "lab/NewLabKey.h"

#include "data/LabResult.h"

#include <QSet>

namespace orvo {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Adds one to a string of decimal digits without leading zeros; a number too
// long for any integer type still steps correctly.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    // Reached only when every digit was 9 and has become 0: "99" turns into "00" and then "100".
    return QLatin1Char('1') + digits;
}

}  // namespace

QString NextSequenceNumber(const QString& lastKey)
{
    const qsizetype underscore = lastKey.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return QStringLiteral("1");
    qsizetype start = underscore + 1;
    qsizetype end = start;
    while (end < lastKey.size() && isAsciiDigit(lastKey[end]))
        ++end;
    // The leading zeros are dropped because incremented expects none. For "12_007x" the digit run
    // is "007", which is trimmed to "7" and gives "8". "12_000" trims to nothing and gives "1".
    while (start < end && lastKey[start] == QLatin1Char('0'))
        ++start;
    const QString digits = lastKey.mid(start, end - start);
    return digits.isEmpty() ? QStringLiteral("1") : incremented(digits);
}

QString NewLabSampleID(const QStringList& keys, int labID)
{
    QString number = keys.isEmpty() ? QStringLiteral("1") : NextSequenceNumber(keys.last());
    const QString prefix = QString::number(labID) + QLatin1Char('_');
    const QSet<QString> taken(keys.begin(), keys.end());
    // The loop handles a last key whose number is already taken, for example when the keys are out
    // of order.
    while (taken.contains(prefix + number))
        number = incremented(number);
    return prefix + number;
}

QString NewLabSampleID(const LabResultList& catalogue, int labID)
{
    QStringList keys;
    keys.reserve(catalogue.Count());
    for (int i = 0; i < catalogue.Count(); ++i)
        keys.append(catalogue[i].GetLabSampleID());
    return NewLabSampleID(keys, labID);
}

}  // namespace orvo
