#include "lab/TimeValidator.h"

#include "platform/DateText.h"

namespace orvo {

bool TimeValidator::takes(const QString& text) const
{
    return ReadTimeText(text).isValid();
}

QString TimeValidator::refusal(const QString& text) const
{
    // The form the cell shows, and the 24-hour form where that is another.
    const QTime example(14, 5);
    const QString shown = ShortTimeText(example);
    const QString clock = example.toString(QStringLiteral("HH:mm"));
    return QStringLiteral("'%1' is not a valid time. Write times like %2.")
        .arg(text, shown == clock ? shown : QStringLiteral("%1 or %2").arg(shown, clock));
}

QString TimeValidator::refusalCaption() const
{
    return QStringLiteral("Invalid Time");
}

}  // namespace orvo
