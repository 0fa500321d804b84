/*
 * Builds the text of TZEMOExceptionBase so that what() holds the message, then the file, the
 * function and the line, each on its own line.
 */
#include "exchange/ZEMOException.h"

#include <string>

namespace orvo {

namespace {

std::string composeMessage(const QByteArray& message, unsigned line, const QByteArray& function, const QByteArray& file)
{
    const QByteArray text = message + "\nFile: " + file + "\nFunction: " + function
                            + "\nLine: " + QByteArray::number(line);
    // Copies by size, so a message holding a zero byte is kept whole.
    return std::string(text.constData(), size_t(text.size()));
}

}  // namespace

TZEMOExceptionBase::TZEMOExceptionBase(const QByteArray& message, unsigned line, const QByteArray& function,
                                       const QByteArray& file)
    : std::runtime_error(composeMessage(message, line, function, file))
{
}

}  // namespace orvo
