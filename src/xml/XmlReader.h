// Reads one XML file into a ZEMOXmlParser document (used by LoadFromFile).
#pragma once

#include "ZEMOXmlParser.h"

#include <QByteArray>
#include <QSet>

#include <string>

class QIODevice;

namespace orvo {


class XmlReader {
public:
    // fileName is the name as given to LoadFromFile, used in the reports.
    XmlReader(ZEMOXmlParser& document, QIODevice& file, QByteArray fileName);

    // Reads to the end of the file, raising XmlParseError at the first fault.
    // False when the file could not be read.
    bool Run();

private:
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

    After Dispatch();
    After StartTag(int first);
    After Attributes();
    After Content();
    void EmptyClose();
    void EndTag();
    void Instruction();
    void Declaration();
    void Comment();
    void Open();

    QByteArray Intern(QSet<QByteArray>& pool, const char* data, int size);

    [[noreturn]] void NotWellFormed();
    [[noreturn]] void Unexpected(int byte);
    [[noreturn]] void Mismatch(const QByteArray& open, const QByteArray& read);
    [[noreturn]] void ExpectedGt(int byte);
    [[noreturn]] void Termination();
    [[noreturn]] void ContentOutside();

    ZEMOXmlParser& m_document;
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

    // Table data repeats the same few names and column names many thousand
    // times; sharing one copy of each saves an allocation per element.
    QSet<QByteArray> m_names;
    QSet<QByteArray> m_values;
};

}  // namespace orvo
