#include "lab/CellValidators.h"

#include "lab/ResultCells.h"
#include "platform/NumberText.h"

#include <QLocale>

namespace orvo {

namespace {

// Characters that a number being typed may hold.
bool MayBecomeNumber(const QString& text, bool whole)
{
    const QString point = QLocale().decimalPoint();
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(' '))
            continue;
        if (!whole && (c == QLatin1Char('.') || QString(c) == point || c == QLatin1Char('e') || c == QLatin1Char('E')))
            continue;
        return false;
    }
    return true;
}

}  // namespace

NumberValidator::NumberValidator(bool wholeNumber, QObject* parent)
    : QValidator(parent)
    , m_whole(wholeNumber)
{
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    if (input.trimmed().isEmpty())
        return Acceptable;
    bool ok = false;
    if (m_whole)
        ReadInteger(input, &ok);
    else
        ReadNumber(input, &ok);
    if (ok)
        return Acceptable;
    return MayBecomeNumber(input, m_whole) ? Intermediate : Invalid;
}

ConcentrationValidator::ConcentrationValidator(QString nonDetect, QObject* parent)
    : QValidator(parent)
    , m_nonDetect(std::move(nonDetect))
{
}

QValidator::State ConcentrationValidator::validate(QString& input, int&) const
{
    if (ConcentrationEntryAccepted(input, m_nonDetect))
        return Acceptable;
    if (!m_nonDetect.isEmpty() && m_nonDetect.startsWith(input))
        return Intermediate;
    const QString trimmed = input.trimmed();
    const QString number = trimmed.startsWith(QLatin1Char('<')) ? trimmed.mid(1) : trimmed;
    return MayBecomeNumber(number, false) ? Intermediate : Invalid;
}

}  // namespace orvo
