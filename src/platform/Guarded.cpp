/*
 * Runs a handler and turns anything it throws into the general error box: a std::exception's own
 * text, or a fixed sentence for any other thrown value.
 */
#include "platform/Guarded.h"

#include "platform/Prompt.h"

#include <exception>

namespace orvo {

void ShowGeneralError(const QString& message)
{
    ShowMessage(message, QStringLiteral("ORVO Lab"), PromptIcon::Error);
}

void GuardedUi(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowGeneralError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowGeneralError(QStringLiteral("An unexpected error occurred."));
    }
}

}  // namespace orvo
