/*
 * Applies the concentration rules to a cell entry. takes defers to the shared concentration reader
 * with the configured non-detect text, and refusal picks the message for the first reason that
 * matches.
 */
#include "lab/CellValidators.h"

#include "lab/ResultCells.h"
#include "platform/NumberText.h"

namespace orvo {

ConcentrationValidator::ConcentrationValidator(QString nonDetect, QObject* parent)
    : CellEntryValidator(parent)
    , m_nonDetect(std::move(nonDetect))
{
}

bool ConcentrationValidator::takes(const QString& text) const
{
    return ConcentrationEntryAccepted(text, m_nonDetect);
}

QString ConcentrationValidator::refusal(const QString& text) const
{
    // The missing-result mark is checked first, so it gets its own message rather than the general
    // one.
    if (IsMissingResultMark(text))
        return QStringLiteral(
                   "'%1' cannot be typed as a concentration: -1 marks a missing result. To leave the result "
                   "missing, leave the cell empty.")
            .arg(text);
    // The grouping check runs on the number part that ConcentrationNumberText takes from the text.
    if (IsLocaleGroupedNumber(ConcentrationNumberText(text)))
        return GroupedNumberRefusal(text);
    const QString example = NumberExample();
    QString message = QStringLiteral(
                          "'%1' is not a valid concentration. Write a number like %2 or 1500 (no thousands "
                          "separators), or <%2 for a result below detection")
                          .arg(text, example);
    // The non-detect text is offered as an alternative only when one is configured.
    if (!m_nonDetect.isEmpty())
        message += QStringLiteral(", or %1").arg(m_nonDetect);
    return message + QLatin1Char('.');
}

QString ConcentrationValidator::refusalCaption() const
{
    return QStringLiteral("Invalid Concentration");
}

}  // namespace orvo
