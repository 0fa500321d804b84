#include "XmlReader.h"

#include "XmlParseError.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <memory>

namespace orvo {

namespace {

enum ByteClass : unsigned char {
    Letter = 1,      // ASCII letters only; bytes from 0x80 are never letters
    Blank = 2,       // a line feed is not a blank: it is counted where the grammar says so
    TextStop = 4,    // bytes that end a run of element text
    ValueStop = 8,   // bytes that end a run of an attribute value
};

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] |= Letter;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] |= Letter;
    for (int c : {' ', '\r', '\t'})
        classes[c] |= Blank;
    for (int c : {'<', '&', '\n'})
        classes[c] |= TextStop;
    for (int c : {'"', '\\'})
        classes[c] |= ValueStop;
    return classes;
}

constexpr std::array<unsigned char, 256> Classes = MakeClasses();

inline bool Is(int c, ByteClass what)
{
    return (Classes[static_cast<unsigned char>(c)] & what) != 0;
}

inline bool IsLetter(int c)
{
    return Is(c, Letter);
}

inline bool IsBlank(int c)
{
    return Is(c, Blank);
}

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
    : m_document(document)
    , m_arena(document.m_arena)
    , m_file(file)
    , m_fileName(std::move(fileName))
    , m_names(document.m_arena)
    , m_values(document.m_arena)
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
    try {
        const bool read = ReadDocument();
        Settle();
        return read;
    } catch (...) {
        Settle();
        throw;
    }
}

bool XmlReader::ReadDocument()
{
    SkipByteOrderMark();
    for (;;) {
        // Blanks and line ends between tags, a run at a time.
        const char* p = m_pos;
        int lines = 0;
        for (; p < m_end; ++p) {
            if (*p == '\n')
                ++lines;
            else if (!IsBlank(*p))
                break;
        }
        m_document.m_line += lines;
        m_pos = p;
        const int c = Get();
        if (c < 0)
            break;
        if (c == '<') {
            // Text that ends at "<" hands on to the next tag here rather than
            // by recursion, so nesting never grows the call stack.
            while (Dispatch() == After::TagFollows) {
            }
        } else if (c == '\n') {
            ++m_document.m_line;
        } else if (!IsBlank(c)) {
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

void XmlReader::TakeNameRun(bool underscore)
{
    const char* p = m_pos;
    while (p < m_end && (IsLetter(*p) || (underscore && *p == '_')))
        ++p;
    const auto length = int(p - m_pos);
    if (length > ZEMOXmlParser::MaxNameLength - m_nameLength)
        NotWellFormed();
    std::memcpy(m_name + m_nameLength, m_pos, size_t(length));
    m_nameLength += length;
    m_pos = p;
}

XmlReader::After XmlReader::StartTag(int first)
{
    m_name[0] = char(first);
    m_nameLength = 1;
    for (;;) {
        TakeNameRun(true);
        const int c = Need();
        if (IsLetter(c) || c == '_') {
            // The first byte after a refill of the buffer.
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
    auto& open = m_document.m_open;
    if (int(open.size()) >= ZEMOXmlParser::MaxReadDepth)
        NotWellFormed();
    Element* element = m_arena.Make<Element>(m_document, m_names.Get(m_name, size_t(m_nameLength)));
    if (open.empty())
        m_document.m_roots.push_back(element);
    else
        m_children.push_back(element);
    open.push_back(element);
    m_firstChild.push_back(m_children.size());
}

void XmlReader::Close()
{
    Element* element = m_document.m_open.back();
    const std::size_t first = m_firstChild.back();
    element->m_children.Assign(m_arena, m_children.data() + first, std::uint32_t(m_children.size() - first));
    m_children.resize(first);
    m_firstChild.pop_back();
    m_document.m_open.pop_back();
}

void XmlReader::StoreAttributes()
{
    m_document.m_open.back()->m_attributes.Assign(m_arena, m_attributes.data(), std::uint32_t(m_attributes.size()));
    m_attributes.clear();
}

void XmlReader::Settle()
{
    if (!m_attributes.empty())
        StoreAttributes();
    auto& open = m_document.m_open;
    std::size_t end = m_children.size();
    for (std::size_t i = m_firstChild.size(); i-- > 0;) {
        const std::size_t first = m_firstChild[i];
        open[i]->m_children.Assign(m_arena, m_children.data() + first, std::uint32_t(end - first));
        end = first;
    }
    m_children.clear();
    m_firstChild.clear();
}

XmlReader::After XmlReader::Attributes()
{
    enum class State { Name, BeforeValue, Value, Escaped, AfterValue };
    State state = State::Name;
    m_nameLength = 0;
    m_valueLength = 0;
    for (;;) {
        if (state == State::Name) {
            TakeNameRun(false);
        } else if (state == State::Value) {
            const char* p = m_pos;
            while (p < m_end && !Is(*p, ValueStop))
                ++p;
            const auto length = int(p - m_pos);
            if (length > ZEMOXmlParser::MaxNameLength - m_valueLength)
                NotWellFormed();
            std::memcpy(m_value + m_valueLength, m_pos, size_t(length));
            m_valueLength += length;
            m_pos = p;
        }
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
                m_attributes.push_back(m_arena.Make<Attribute>(m_document, m_names.Get(m_name, size_t(m_nameLength)),
                                                               m_values.Get(m_value, size_t(m_valueLength))));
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
                StoreAttributes();
                return Content();
            } else if (c == '/') {
                StoreAttributes();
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
        Close();
        return;
    }
}

void XmlReader::SetText(const char* begin, const char* end)
{
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20)
        --end;
    m_document.m_open.back()->m_value = XmlText::Copy(m_arena, begin, size_t(end - begin));
}

XmlReader::After XmlReader::Content()
{
    if (m_document.m_open.empty())
        ContentOutside();
    // Most texts are short and lie whole in the buffer: they go from there
    // straight into the tree.
    const char* run = m_pos;
    while (run < m_end && !Is(*run, TextStop))
        ++run;
    if (run < m_end && *run == '<') {
        SetText(m_pos, run);
        m_pos = run + 1;
        return After::TagFollows;
    }

    m_text.clear();
    for (;;) {
        // Plain text is taken a run at a time; only "<", "&" and line feeds
        // need a decision.
        while (run < m_end && !Is(*run, TextStop))
            ++run;
        m_text.append(m_pos, size_t(run - m_pos));
        m_pos = run;
        if (m_text.size() > XmlMaxTextLength)
            NotWellFormed();

        const int c = Need();
        if (c == '<') {
            SetText(m_text.data(), m_text.data() + m_text.size());
            return After::TagFollows;
        }
        if (c == '&') {
            int length = 0;
            for (int e = Need(); e != ';'; e = Need()) {
                if (length == ZEMOXmlParser::MaxNameLength)
                    NotWellFormed();
                m_name[length++] = char(e);
            }
            const auto it = m_document.m_entities.constFind(QByteArray::fromRawData(m_name, length));
            if (it == m_document.m_entities.cend())
                m_text.append(m_name, size_t(length));  // an unknown name stands for itself
            else
                m_text.append(it->constData(), size_t(it->size()));
        } else if (c == '\n') {
            ++m_document.m_line;  // the lines of a text are joined without a separator
        } else {
            m_text.push_back(char(c));
        }
        run = m_pos;
    }
}

void XmlReader::EndTag()
{
    m_nameLength = 0;
    for (;;) {
        TakeNameRun(true);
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
    const Element* open = m_document.m_open.back();
    Close();
    if (!open->m_name.Equals(m_name, m_nameLength))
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

void XmlReader::NotWellFormed()
{
    throw XmlParseError("XML document is not well-formed");
}

void XmlReader::Unexpected(int byte)
{
    throw XmlParseError("[Parser Error]" + m_fileName + '(' + QByteArray::number(m_document.m_line)
                        + "): Unexpected '" + char(byte) + "' encountered.");
}

void XmlReader::Mismatch(const XmlText& open, const QByteArray& read)
{
    throw XmlParseError("[Parser Error]" + m_fileName + '(' + QByteArray::number(m_document.m_line)
                        + "): expected tag '" + open.Bytes() + "' got tag '" + read + "'");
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
