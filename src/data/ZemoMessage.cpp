/*
 * Builds the data layer's method error text and shows it in one modal box. The database and
 * standard-exception overloads reduce their error to a message and pass through the QString
 * overload, so every box gets the same text and caption.
 */
#include "data/ZemoMessage.h"

#include "platform/Database.h"
#include "platform/Prompt.h"

namespace orvo {

const char* const kMethodErrorCaption = "ZovuvOvodora Class Error";

QString MethodErrorText(const QString& method, const QString& message)
{
    return QStringLiteral("Error in method ") + method + QStringLiteral("\n\n") + QStringLiteral(" MESSAGE: ")
           + message;
}

void ShowMethodError(const QString& method, const QString& message)
{
    ShowMessage(MethodErrorText(method, message), QString::fromLatin1(kMethodErrorCaption));
}

void ShowMethodError(const QString& method, const DatabaseError& error)
{
    ShowMethodError(method, error.message());
}

void ShowMethodError(const QString& method, const std::exception& error)
{
    // what() is read as UTF-8, whatever type of exception it comes from.
    ShowMethodError(method, QString::fromUtf8(error.what()));
}

}  // namespace orvo
