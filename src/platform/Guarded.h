// Runs a command, button or timer handler so that no exception escapes into
// the event loop: what it lets out is shown in the general error box (caption
// "ORVO Lab") and the program goes on.
#pragma once

#include <QString>

#include <functional>

namespace orvo {

void GuardedUi(const std::function<void()>& handler);

// The general error report for a failure that reached the top.
void ShowGeneralError(const QString& message);

}  // namespace orvo
