#include "XmlReader.h"

#include "XmlParseError.h"
#include "XmlParserElement.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace orvo {

namespace {

bool IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A line feed is not a blank: it is counted where the grammar says so.
bool IsBlank(int c)
{
    return c == ' ' || c == '\r' || c == '\t';
}

constexpr int InternPoolLimit = 4096;

}  // namespace

bool ZEMOXmlParser::LoadFromFile(QString fileName)
{
    Clear();
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir() || !info.isReadable())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_fileName = fileName;
    // The reader holds its read buffer; it lives on the heap, not the stack.
    auto reader = std::make_unique<XmlReader>(*this, file, QFile::encodeName(fileName));
    return reader->Run();
}

XmlReader::XmlReader(ZEMOXmlParser& document, QIODevice& file, QByteArray fileName)
    : m_document(document), m_file(file), m_fileName(std::move(fileName))
{
}

bool XmlReader::Fill()
{
    if (m_readFailed)
        return false;
    const qint64 got = m_file.read(m_buffer, sizeof m_buffer);
    if (got < 0)
        m_readFailed = true;
    if (got <= 0)
        return false;
    m_pos = m_buffer;
    m_end = m_buffer + got;
    return true;
}

void XmlReader::SkipByteOrderMark()
{
    // The first read of a plain file fills the buffer; a device that hands
    // out fewer bytes at a time is topped up until three are there.
    qint64 have = 0;
    while (have < 3) {
        const qint64 got = m_file.read(m_buffer + have, qint64(sizeof m_buffer) - have);
        if (got < 0)
            m_readFailed = true;
        if (got <= 0)
            break;
        have += got;
    }
    m_pos = m_buffer;
    m_end = m_buffer + have;
    if (have >= 3 && m_buffer[0] == '\xEF' && m_buffer[1] == '\xBB' && m_buffer[2] == '\xBF')
        m_pos += 3;
}

bool XmlReader::Run()
{
    SkipByteOrderMark();
    for (;;) {
        const int c = Get();
        if (c < 0)
            break;
        if (c == '\n') {
            ++m_document.m_line;
        } else if (IsBlank(c)) {
        } else if (c == '<') {
            // Text that ends at "<" hands on to the next tag here rather than
            // by recursion, so nesting never grows the call stack.
            while (Dispatch() == After::TagFollows) {
            }
        } else {
            Unexpected(c);
        }
    }
    if (m_readFailed)
        return false;
    if (!m_document.m_open.empty())
        Termination();
    return true;
}

XmlReader::After XmlReader::Dispatch()
{
    const int c = Need();
    if (IsLetter(c))
        return StartTag(c);
    switch (c) {
    case '!':
        Declaration();
        return After::Done;
    case '/':
        EndTag();
        return After::Done;
    case '?':
        Instruction();
        return After::Done;
    default:
        NotWellFormed();
    }
}

XmlReader::After XmlReader::StartTag(int first)
{
    m_name[0] = char(first);
    m_nameLength = 1;
    for (;;) {
        const int c = Need();
        if (IsLetter(c) || c == '_') {
            if (m_nameLength == ZEMOXmlParser::MaxNameLength)
                NotWellFormed();
            m_name[m_nameLength++] = char(c);
        } else if (c == '\n') {
            ++m_document.m_line;  // a line break inside a name joins its two parts
        } else if (IsBlank(c)) {
            Open();
            return Attributes();
        } else if (c == '>') {
            Open();
            return Content();
        } else if (c == '/') {
            Open();
            EmptyClose();
            return After::Done;
        } else {
            Unexpected(c);
        }
    }
}

void XmlReader::Open()
{
    if (int(m_document.m_open.size()) >= ZEMOXmlParser::MaxReadDepth)
        NotWellFormed();
    m_document.MakeElement(Intern(m_names, m_name, m_nameLength));
}

XmlReader::After XmlReader::Attributes()
{
    enum class State { Name, BeforeValue, Value, Escaped, AfterValue };
    State state = State::Name;
    m_nameLength = 0;
    m_valueLength = 0;
    for (;;) {
        const int c = Need();
        switch (state) {
        case State::Name:
            if (IsLetter(c)) {
                if (m_nameLength == ZEMOXmlParser::MaxNameLength)
                    NotWellFormed();
                m_name[m_nameLength++] = char(c);
            } else if (c == '=') {
                state = State::BeforeValue;
            } else if (c == '\n') {
                ++m_document.m_line;
            } else if (!IsBlank(c)) {
                Unexpected(c);
            }
            break;
        case State::BeforeValue:
            if (c == '"')
                state = State::Value;
            break;
        case State::Value:
            if (c == '\\') {
                state = State::Escaped;
            } else if (c == '"') {
                m_document.m_open.back()->AddAttribute(Intern(m_names, m_name, m_nameLength),
                                                      Intern(m_values, m_value, m_valueLength));
                m_nameLength = 0;
                m_valueLength = 0;
                state = State::AfterValue;
            } else {
                if (m_valueLength == ZEMOXmlParser::MaxNameLength)
                    NotWellFormed();
                m_value[m_valueLength++] = char(c);
            }
            break;
        case State::Escaped:
            if (m_valueLength == ZEMOXmlParser::MaxNameLength)
                NotWellFormed();
            m_value[m_valueLength++] = char(c);
            state = State::Value;
            break;
        case State::AfterValue:
            if (IsBlank(c)) {
                state = State::Name;
            } else if (c == '>') {
                return Content();
            } else if (c == '/') {
                EmptyClose();
                return After::Done;
            } else {
                if (c == '\n')
                    ++m_document.m_line;
                NotWellFormed();
            }
            break;
        }
    }
}

void XmlReader::EmptyClose()
{
    for (;;) {
        const int c = Need();
        if (IsBlank(c))
            continue;
        if (c != '>')
            Unexpected(c);
        m_document.m_open.pop_back();
        return;
    }
}

XmlReader::After XmlReader::Content()
{
    m_text.clear();
    for (;;) {
        // Plain text is taken a run at a time; only "<", "&" and line feeds
        // need a decision.
        const char* run = m_pos;
        while (run < m_end && *run != '<' && *run != '&' && *run != '\n')
            ++run;
        m_text.append(m_pos, size_t(run - m_pos));
        m_pos = run;

        const int c = Need();
        if (c == '<') {
            if (m_document.m_open.empty())
                ContentOutside();
            size_t begin = 0;
            size_t end = m_text.size();
            while (begin < end && static_cast<unsigned char>(m_text[begin]) <= 0x20)
                ++begin;
            while (end > begin && static_cast<unsigned char>(m_text[end - 1]) <= 0x20)
                --end;
            m_document.m_open.back()->m_value =
                begin == end ? QByteArray() : QByteArray(m_text.data() + begin, qsizetype(end - begin));
            return After::TagFollows;
        }
        if (c == '&') {
            int length = 0;
            for (int e = Need(); e != ';'; e = Need()) {
                if (length == ZEMOXmlParser::MaxNameLength)
                    NotWellFormed();
                m_name[length++] = char(e);
            }
            const QByteArray translated = m_document.Translate(QByteArray(m_name, length));
            m_text.append(translated.constData(), size_t(translated.size()));
        } else if (c == '\n') {
            ++m_document.m_line;  // the lines of a text are joined without a separator
        } else {
            m_text.push_back(char(c));
        }
    }
}

void XmlReader::EndTag()
{
    m_nameLength = 0;
    for (;;) {
        const int c = Need();
        if (c == '>')
            break;
        if (!IsLetter(c) && c != '_')
            Unexpected(c);
        if (m_nameLength == ZEMOXmlParser::MaxNameLength)
            NotWellFormed();
        m_name[m_nameLength++] = char(c);
    }
    if (m_document.m_open.empty())
        Unexpected('>');
    ZEMOXmlParser::Element* open = m_document.m_open.back();
    m_document.m_open.pop_back();
    const QByteArray read = QByteArray::fromRawData(m_name, m_nameLength);
    if (open->m_name != read)
        Mismatch(open->m_name, QByteArray(m_name, m_nameLength));
}

void XmlReader::Instruction()
{
    for (;;) {
        if (Need() != '?')
            continue;
        const int c = Need();
        if (c != '>')
            ExpectedGt(c);
        return;
    }
}

void XmlReader::Declaration()
{
    bool dash = false;
    for (;;) {
        const int c = Need();
        if (dash) {
            if (c == '-') {
                Comment();
                return;
            }
            dash = false;  // so "->" does not end a declaration
        } else if (c == '\n') {
            ++m_document.m_line;
        } else if (c == '-') {
            dash = true;
        } else if (c == '>') {
            return;
        }
    }
}

void XmlReader::Comment()
{
    int dashes = 0;
    for (;;) {
        const int c = Need();
        if (c != '-') {
            dashes = 0;
            continue;
        }
        if (++dashes == 2) {
            const int next = Need();
            if (next != '>')
                Unexpected(next);
            return;
        }
    }
}

QByteArray XmlReader::Intern(QSet<QByteArray>& pool, const char* data, int size)
{
    if (size == 0)
        return QByteArray();
    const auto it = pool.constFind(QByteArray::fromRawData(data, size));
    if (it != pool.cend())
        return *it;
    QByteArray copy(data, size);
    if (pool.size() < InternPoolLimit)
        pool.insert(copy);
    return copy;
}

void XmlReader::NotWellFormed()
{
    throw XmlParseError("XML document is not well-formed");
}

void XmlReader::Unexpected(int byte)
{
    throw XmlParseError("[Parser Error]" + m_fileName + '(' + QByteArray::number(m_document.m_line)
                        + "): Unexpected '" + char(byte) + "' encountered.");
}

void XmlReader::Mismatch(const QByteArray& open, const QByteArray& read)
{
    throw XmlParseError("[Parser Error]" + m_fileName + '(' + QByteArray::number(m_document.m_line)
                        + "): expected tag '" + open + "' got tag '" + read + "'");
}

void XmlReader::ExpectedGt(int byte)
{
    throw XmlParseError(QByteArray("Expected '>' got '") + char(byte) + '\'');
}

void XmlReader::Termination()
{
    throw XmlParseError("Unexpected file termination");
}

void XmlReader::ContentOutside()
{
    throw XmlParseError("Error: content declared outside of tag element");
}

}  // namespace orvo
