// The data layer's error box: one modal box per failed load or save.
#pragma once

#include <QString>

#include <exception>

namespace orvo {

class DatabaseError;

// "Error in method <method>\n\n MESSAGE: <message>", caption "ZovuvOvodora Class Error".
void ShowMethodError(const QString& method, const DatabaseError& error);
void ShowMethodError(const QString& method, const std::exception& error);
void ShowMethodError(const QString& method, const QString& message);

QString MethodErrorText(const QString& method, const QString& message);
extern const char* const kMethodErrorCaption;

}  // namespace orvo
