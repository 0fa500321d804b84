// 8-bit text from files and mail: UTF-8 when the bytes are valid UTF-8,
// otherwise the Windows code page that older files were written in.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvo {

QString DecodeText(const QByteArray& bytes);

}  // namespace orvo
