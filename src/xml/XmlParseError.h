// The errors a malformed or oversized XML file raises while it is being read.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>

namespace orvo {

class XmlParseError : public std::runtime_error {
public:
    explicit XmlParseError(const QByteArray& message)
        : std::runtime_error(std::string(message.constData(), size_t(message.size())))
        , m_bytes(message)
    {
    }
    // The message as written, bytes of the file included.
    QByteArray bytes() const { return m_bytes; }
    QString message() const { return QString::fromUtf8(m_bytes); }

private:
    QByteArray m_bytes;
};

// The file holds more bytes than the reader was allowed to read.
class XmlFileTooLarge : public XmlParseError {
public:
    XmlFileTooLarge()
        : XmlParseError("XML file larger than the reader may read")
    {
    }
};

}  // namespace orvo
