#include "XmlReader.h"

#include "XmlParseError.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <array>
#include <limits>
#include <memory>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo {

namespace {

enum ByteClass : unsigned char {
    Letter = 1,     // ASCII letters only; bytes from 0x80 are never letters
    Blank = 2,      // a line feed is not a blank: it is counted where the grammar says so
    TextStop = 4,   // bytes that end a run of element text
    ValueStop = 8,  // bytes that end a run of an attribute value
    NameByte = 16,  // letters and "_", of element names and end tags
};

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] |= Letter | NameByte;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] |= Letter | NameByte;
    classes['_'] |= NameByte;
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

// The first byte from p on that is one of a, b, c (or of class stop), or end
// when there is none before end. May read up to 15 bytes past end.
template <char A, char B, char C>
inline const char* FindFirst(const char* p, const char* end, [[maybe_unused]] ByteClass stop)
{
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(A);
    const __m128i b = _mm_set1_epi8(B);
    const __m128i c = _mm_set1_epi8(C);
    for (; p < end; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, b)),
                                          _mm_cmpeq_epi8(block, c));
        if (const int mask = _mm_movemask_epi8(hits)) {
            const char* hit = p + __builtin_ctz(unsigned(mask));
            return hit < end ? hit : end;
        }
    }
    return end;
#else
    while (p < end && !Is(*p, stop))
        ++p;
    return p;
#endif
}

inline int CountBits(unsigned bits)
{
    int count = 0;
    for (; bits != 0; bits &= bits - 1)
        ++count;
    return count;
}

// The first byte from p on that is neither a blank nor a line feed (or end),
// adding the line feeds passed to lines.
inline const char* SkipSpace(const char* p, const char* end, int& lines)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        const auto blanks = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, space), _mm_cmpeq_epi8(block, cr)),
                                           _mm_cmpeq_epi8(block, tab))));
        const unsigned other = ~(feeds | blanks) & 0xFFFFu;
        if (other != 0) {
            const unsigned offset = unsigned(__builtin_ctz(other));
            lines += CountBits(feeds & ((1u << offset) - 1));
            return p + offset;
        }
        lines += CountBits(feeds);
    }
#endif
    // What is left (fewer than a block's bytes), one byte at a time.
    for (; p < end; ++p) {
        if (*p == '\n')
            ++lines;
        else if (!IsBlank(*p))
            return p;
    }
    return end;
}

// Text runs until "<", "&" or a line feed; a value until a double quote or a backslash.
inline const char* TextEnd(const char* p, const char* end)
{
    return FindFirst<'<', '&', '\n'>(p, end, TextStop);
}

inline const char* ValueEnd(const char* p, const char* end)
{
    return FindFirst<'"', '\\', '"'>(p, end, ValueStop);
}

}  // namespace

bool ZEMOXmlParser::LoadFromFile(QString fileName)
{
    return LoadFromFile(std::move(fileName), std::numeric_limits<qint64>::max());
}

bool ZEMOXmlParser::LoadFromFile(QString fileName, qint64 maxBytes)
{
    Clear();
    m_openFailure.clear();
    // Only a regular file: a named pipe would keep the program waiting for a
    // writer, and a device could hand out bytes without end.
    const int fd = OpenRegularFile(fileName, &m_openFailure);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_openFailure = file.errorString();
        return false;
    }
    // The size of the file opened, not of whatever the name meant before.
    if (file.size() > maxBytes)
        throw XmlFileTooLarge();
    m_fileName = fileName;
    // The reader holds its read buffer; it lives on the heap, not the stack.
    auto reader = std::make_unique<XmlReader>(*this, file, QFile::encodeName(fileName), maxBytes);
    return reader->Run();
}

XmlReader::XmlReader(ZEMOXmlParser& document, QIODevice& file, QByteArray fileName, qint64 maxBytes)
    : m_document(document)
    , m_arena(document.m_arena)
    , m_file(file)
    , m_fileName(std::move(fileName))
    , m_bytesLeft(maxBytes)
    , m_elementNames(document.m_arena)
    , m_attributeNames(document.m_arena)
    , m_values(document.m_arena)
{
}

qint64 XmlReader::ReadSome(char* at, qint64 size)
{
    const qint64 got = m_file.read(at, size);
    if (got < 0)
        m_readFailed = true;
    if (got > 0) {
        if (got > m_bytesLeft)
            throw XmlFileTooLarge();
        m_bytesLeft -= got;
    }
    return got;
}

bool XmlReader::Fill()
{
    if (m_readFailed)
        return false;
    const qint64 got = ReadSome(m_buffer, BufferSize);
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
        const qint64 got = ReadSome(m_buffer + have, qint64(BufferSize) - have);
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
        m_pos = SkipSpace(m_pos, m_end, m_document.m_line);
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
    const ByteClass accepted = underscore ? NameByte : Letter;
    while (p < m_end && Is(*p, accepted))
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
    // Nearly always the whole name and the byte after it are in the buffer
    // (the first letter just before the read position): the name is taken
    // from there as it stands, and most often it is the one the pool expects.
    const char* start = m_pos - 1;
    const char* p = nullptr;
    XmlText name = m_elementNames.Expected();
    if (name.size != 0 && std::size_t(m_end - start) > name.size && XmlInternPool::Same(name.data, start, name.size)
        && !Is(start[name.size], NameByte)) {
        p = start + name.size;
    } else {
        name = XmlText();
        for (p = m_pos; p < m_end && Is(*p, NameByte);)
            ++p;
    }
    if (p < m_end && p - start <= ZEMOXmlParser::MaxNameLength) {
        const int c = static_cast<unsigned char>(*p);
        if (c == '>' || c == '/' || IsBlank(c)) {
            m_pos = p + 1;
            if (name.size != 0)
                m_elementNames.TakeExpected();
            else
                name = m_elementNames.Get(start, size_t(p - start));
            Open(name);
            if (c == '>')
                return Content();
            if (c == '/') {
                EmptyClose();
                return After::Done;
            }
            return Attributes();
        }
    }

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
            Open(m_elementNames.Get(m_name, size_t(m_nameLength)));
            return Attributes();
        } else if (c == '>') {
            Open(m_elementNames.Get(m_name, size_t(m_nameLength)));
            return Content();
        } else if (c == '/') {
            Open(m_elementNames.Get(m_name, size_t(m_nameLength)));
            EmptyClose();
            return After::Done;
        } else {
            Unexpected(c);
        }
    }
}

[[gnu::always_inline]] inline void XmlReader::Open(XmlText name)
{
    auto& open = m_document.m_open;
    if (int(open.size()) >= ZEMOXmlParser::MaxReadDepth)
        NotWellFormed();
    Element* element = m_arena.Make<Element>(m_document, name);
    if (open.empty())
        m_document.m_roots.push_back(element);
    else
        m_children.push_back(element);
    open.push_back(element);
    m_firstChild.push_back(m_children.size());
}

[[gnu::always_inline]] inline void XmlReader::Close()
{
    Element* element = m_document.m_open.back();
    const std::size_t first = m_firstChild.back();
    element->m_children.Assign(m_arena, m_children.data() + first, std::uint32_t(m_children.size() - first));
    m_children.resize(first);
    m_firstChild.pop_back();
    m_document.m_open.pop_back();
}

[[gnu::always_inline]] inline void XmlReader::StoreAttributes()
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
            if (m_nameLength == 0 && QuickAttribute()) {
                state = State::AfterValue;
                continue;
            }
            TakeNameRun(false);
        } else if (state == State::Value) {
            const char* p = ValueEnd(m_pos, m_end);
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
                m_attributes.push_back(m_arena.Make<Attribute>(m_document,
                                                               m_attributeNames.Get(m_name, size_t(m_nameLength)),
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

[[gnu::always_inline]] inline bool XmlReader::QuickAttribute()
{
    const char* name = m_pos;
    const char* p = nullptr;
    XmlText expected = m_attributeNames.Expected();
    if (expected.size != 0 && std::size_t(m_end - name) > expected.size
        && XmlInternPool::Same(expected.data, name, expected.size) && name[expected.size] == '=') {
        p = name + expected.size;
    } else {
        expected = XmlText();
        for (p = name; p < m_end && IsLetter(*p);)
            ++p;
    }
    const char* equals = p;
    if (m_end - equals < 2 || equals[0] != '=' || equals[1] != '"' || equals - name > ZEMOXmlParser::MaxNameLength)
        return false;
    const char* value = equals + 2;
    p = ValueEnd(value, m_end);
    if (p == m_end || *p != '"' || p - value > ZEMOXmlParser::MaxNameLength)
        return false;
    if (expected.size != 0)
        m_attributeNames.TakeExpected();
    else
        expected = m_attributeNames.Get(name, size_t(equals - name));
    m_attributes.push_back(m_arena.Make<Attribute>(m_document, expected, m_values.Get(value, size_t(p - value))));
    m_pos = p + 1;
    return true;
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

[[gnu::always_inline]] inline void XmlReader::SetText(const char* begin, const char* end, bool inBuffer)
{
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20)
        --end;
    const auto size = std::size_t(end - begin);
    XmlText& value = m_document.m_open.back()->m_value;
    if (!inBuffer || size > XmlMaxTextLength - 8) {
        value = XmlText::Copy(m_arena, begin, size);
        return;
    }
    // Text in the read buffer may be read past its end (the buffer has room
    // after it), so it is copied a word at a time into room rounded up to words.
    const std::size_t room = (size + 7) & ~std::size_t(7);
    char* copy = m_arena.AllocateBytes(room);
    for (std::size_t i = 0; i < room; i += 8)
        std::memcpy(copy + i, begin + i, 8);
    value.data = copy;
    value.size = std::uint32_t(size);
    value.capacity = std::uint32_t(room);
}

XmlReader::After XmlReader::Content()
{
    if (m_document.m_open.empty())
        ContentOutside();
    // Most texts are short and lie whole in the buffer: they go from there
    // straight into the tree.
    const char* run = TextEnd(m_pos, m_end);
    if (run < m_end && *run == '<') {
        SetText(m_pos, run, true);
        m_pos = run + 1;
        return After::TagFollows;
    }

    m_text.clear();
    for (;;) {
        // Plain text is taken a run at a time; only "<", "&" and line feeds
        // need a decision.
        run = TextEnd(run, m_end);
        m_text.append(m_pos, size_t(run - m_pos));
        m_pos = run;
        if (m_text.size() > XmlMaxTextLength)
            NotWellFormed();

        const int c = Need();
        if (c == '<') {
            SetText(m_text.data(), m_text.data() + m_text.size(), false);
            return After::TagFollows;
        }
        if (c == '&') {
            int length = 0;
            for (int e = Need(); e != ';'; e = Need()) {
                if (length == ZEMOXmlParser::MaxNameLength)
                    NotWellFormed();
                m_name[length++] = char(e);
            }
            if (const QByteArray* translated = m_document.FindEntity(m_name, length))
                m_text.append(translated->constData(), size_t(translated->size()));
            else
                m_text.append(m_name, size_t(length));  // an unknown name stands for itself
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
    // Nearly always the end tag names the open element and lies whole in
    // the buffer: then it only needs comparing.
    if (!m_document.m_open.empty()) {
        const XmlText& open = m_document.m_open.back()->m_name;
        if (std::size_t(m_end - m_pos) > open.size && m_pos[open.size] == '>'
            && (open.capacity == 0 ? XmlInternPool::Same(open.data, m_pos, open.size)
                                   : std::memcmp(open.data, m_pos, open.size) == 0)) {
            m_pos += open.size + 1;
            Close();
            return;
        }
    }
    // Otherwise the name is read as it stands, when it is whole in the buffer.
    const char* p = m_pos;
    while (p < m_end && Is(*p, NameByte))
        ++p;
    if (p < m_end && *p == '>' && p - m_pos <= ZEMOXmlParser::MaxNameLength && !m_document.m_open.empty()) {
        const char* name = m_pos;
        const auto length = int(p - name);
        m_pos = p + 1;
        const Element* open = m_document.m_open.back();
        Close();
        if (!open->m_name.Equals(name, length))
            Mismatch(open->m_name, QByteArray(name, length));
        return;
    }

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
    throw XmlParseError("[Parser Error]" + m_fileName + '(' + QByteArray::number(m_document.m_line) + "): Unexpected '"
                        + char(byte) + "' encountered.");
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
