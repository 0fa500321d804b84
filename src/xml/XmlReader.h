// Reads one XML file into a ZEMOXmlParser document (used by LoadFromFile).
#pragma once

#include "XmlInternPool.h"
#include "XmlParserElement.h"

#include <QByteArray>

#include <string>
#include <vector>

class QIODevice;

namespace orvo {

class XmlReader {
public:
    // fileName is the name as given to LoadFromFile, used in the reports.
    // Reading more than maxBytes of the file raises XmlFileTooLarge.
    XmlReader(ZEMOXmlParser& document, QIODevice& file, QByteArray fileName, qint64 maxBytes);

    // Reads to the end of the file, raising XmlParseError at the first fault.
    // False when the file could not be read. Either way, what was read so far
    // stays in the document.
    bool Run();

private:
    using Element = ZEMOXmlParser::Element;
    using Attribute = ZEMOXmlParser::Element::Attribute;
    enum class After { Done, TagFollows };

    // -1 at the end of the file.
    int Get()
    {
        if (m_pos == m_end && !Fill())
            return -1;
        return static_cast<unsigned char>(*m_pos++);
    }
    // A byte that must be there: the end of the file here means an element,
    // tag, comment or instruction is left open.
    int Need()
    {
        const int c = Get();
        if (c < 0)
            Termination();
        return c;
    }
    bool Fill();
    // Reads up to size bytes into the buffer at at; counts them against the limit.
    qint64 ReadSome(char* at, qint64 size);
    void SkipByteOrderMark();

    bool ReadDocument();
    After Dispatch();
    After StartTag(int first);
    After Attributes();
    After Content();
    void EmptyClose();
    void EndTag();
    void Instruction();
    void Declaration();
    void Comment();

    // Appends the run of name bytes (letters and "_") at the read position to
    // the name being read ("_" only where underscore says so).
    void TakeNameRun(bool underscore);
    // Open, Close, StoreAttributes, QuickAttribute and SetText run for every
    // element: they are kept inline in their callers.

    // Makes the element and opens it.
    void Open(XmlText name);
    void Close();
    // An attribute of the plain form name="value" lying whole in the buffer,
    // taken in one go; false (nothing read) for anything else.
    bool QuickAttribute();
    // The open element's text: the bytes with those of 0x20 and below taken
    // off both ends. inBuffer: the bytes lie in the read buffer.
    void SetText(const char* begin, const char* end, bool inBuffer);
    void StoreAttributes();
    // Hands everything read so far to the tree: the attributes of a start tag
    // being read and the children of the elements still open.
    void Settle();

    [[noreturn]] void NotWellFormed();
    [[noreturn]] void Unexpected(int byte);
    [[noreturn]] void Mismatch(const XmlText& open, const QByteArray& read);
    [[noreturn]] void ExpectedGt(int byte);
    [[noreturn]] void Termination();
    [[noreturn]] void ContentOutside();

    ZEMOXmlParser& m_document;
    XmlArena& m_arena;
    QIODevice& m_file;
    QByteArray m_fileName;
    qint64 m_bytesLeft;
    bool m_readFailed = false;

    // The bytes read, followed by room that the scans (a block at a time)
    // and the name pool may read past the end of what was read.
    static constexpr std::size_t BufferSize = 64 * 1024;
    static constexpr std::size_t BufferSlack = 16;
    static_assert(BufferSlack >= XmlInternPool::Padding);
    char m_buffer[BufferSize + BufferSlack] = {};
    const char* m_pos = m_buffer;
    const char* m_end = m_buffer;

    // Names and attribute values are bounded, so they live in fixed buffers;
    // element text has no bound.
    char m_name[ZEMOXmlParser::MaxNameLength + XmlInternPool::Padding] = {};
    int m_nameLength = 0;
    char m_value[ZEMOXmlParser::MaxNameLength + XmlInternPool::Padding] = {};
    int m_valueLength = 0;
    std::string m_text;

    // The attributes of the start tag being read, and the children of the
    // open elements (those of m_open[i] from m_firstChild[i] on): each
    // element gets its lists, exactly sized, once they are complete.
    std::vector<Attribute*> m_attributes;
    std::vector<Element*> m_children;
    std::vector<std::size_t> m_firstChild;

    // Element names, attribute names and attribute values each have their
    // own pool: a pool's guess of what comes next then has the right kind of bytes.
    XmlInternPool m_elementNames;
    XmlInternPool m_attributeNames;
    XmlInternPool m_values;
};

}  // namespace orvo
