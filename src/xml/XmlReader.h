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
    XmlReader(ZEMOXmlParser& document, QIODevice& file, QByteArray fileName);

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
    void Open();
    void Close();
    void SetText(const char* begin, const char* end);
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
    bool m_readFailed = false;

    char m_buffer[64 * 1024];
    const char* m_pos = m_buffer;
    const char* m_end = m_buffer;

    // Names and attribute values are bounded, so they live in fixed buffers;
    // element text has no bound.
    char m_name[ZEMOXmlParser::MaxNameLength];
    int m_nameLength = 0;
    char m_value[ZEMOXmlParser::MaxNameLength];
    int m_valueLength = 0;
    std::string m_text;

    // The attributes of the start tag being read, and the children of the
    // open elements (those of m_open[i] from m_firstChild[i] on): each
    // element gets its lists, exactly sized, once they are complete.
    std::vector<Attribute*> m_attributes;
    std::vector<Element*> m_children;
    std::vector<std::size_t> m_firstChild;

    XmlInternPool m_names;
    XmlInternPool m_values;
};

}  // namespace orvo
