// The program's own exception: a message with the place it was raised, for
// faults that are the program's and not the user's.
#pragma once

#include <QByteArray>

#include <stdexcept>

namespace orvo {

class TZEMOExceptionBase : public std::runtime_error {
public:
    // The message becomes: message, "\nFile: " file, "\nFunction: " function,
    // "\nLine: " line.
    TZEMOExceptionBase(const QByteArray& message, unsigned line, const QByteArray& function, const QByteArray& file);
};

}  // namespace orvo
