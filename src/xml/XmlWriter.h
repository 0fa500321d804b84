// Writes a ZEMOXmlParser document as XML text (used by the save operations).
#pragma once

#include "XmlParserElement.h"

#include <QByteArray>

#include <cstring>

class QIODevice;

namespace orvo {

class XmlWriter {
public:
    // progress may be empty (no reporting).
    XmlWriter(const ZEMOXmlParser& document, QIODevice& file, const XmlProgressCallback& progress);

    // Writes the declaration line and every root. False when the writing
    // stopped: an element too deep, a cancel from the callback, or a write error.
    bool Run();

private:
    bool Write(const ZEMOXmlParser::Element& element, int depth);
    // The element's tags, attributes and value, short of its children and
    // (when it has children) its end tag. WriteTags builds them in the buffer
    // and declines (false) when they might not fit; WriteTagsPiecewise copes
    // with any size.
    bool WriteTags(const ZEMOXmlParser::Element& element, int depth, bool hasChildren);
    void WriteTagsPiecewise(const ZEMOXmlParser::Element& element, int depth, bool hasChildren);
    void WriteEndTag(const ZEMOXmlParser::Element& element);
    void WriteEscapedValue(const XmlText& value);
    void WriteIndent(int depth);
    // Calls the callback; false when it asked to cancel.
    bool Report(const void* object, int phase, int total);

    void Put(const char* data, size_t size)
    {
        if (size == 0)
            return;
        if (size > sizeof m_buffer - m_used)
            Flush();
        if (size > sizeof m_buffer) {
            WriteThrough(data, size);
            return;
        }
        std::memcpy(m_buffer + m_used, data, size);
        m_used += size;
    }
    void Put(const QByteArray& bytes) { Put(bytes.constData(), size_t(bytes.size())); }
    void Put(const XmlText& text) { Put(text.data, text.size); }
    void Put(char c)
    {
        if (m_used == sizeof m_buffer)
            Flush();
        m_buffer[m_used++] = c;
    }
    void Flush();
    void WriteThrough(const char* data, size_t size);

    const ZEMOXmlParser& m_document;
    QIODevice& m_file;
    const XmlProgressCallback& m_progress;
    bool m_failed = false;
    size_t m_used = 0;
    char m_buffer[256 * 1024];
};

}  // namespace orvo
