/*
 * Turns outside bytes into text, and screens text before it goes into a line.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace orvo {

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid sequence falls back to Windows-1252: the bytes c, a, f, 0xE9 give "café".
    // Latin-1 is used when Qt lacks that codec.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

QString Shown(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return shown;
}

}  // namespace orvo
