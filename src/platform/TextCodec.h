// Text from outside: 8-bit text from files and mail (UTF-8 when the bytes are
// valid UTF-8, otherwise the Windows code page older files were written in),
// and the checks that keep it from breaking lines it is put into.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvo {

QString DecodeText(const QByteArray& bytes);

// A line break or a NUL: text that could start a new line of a protocol or file.
bool HasLineBreak(const QString& text);

// The text with control characters blanked, for quoting outside input in a message.
QString Shown(const QString& text);

}  // namespace orvo
