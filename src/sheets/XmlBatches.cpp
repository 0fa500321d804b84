#include "sheets/XmlBatches.h"

#include "sheets/MemoryBudget.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace orvo {

namespace {

// pugixml builds each batch's document in pages of 32 KB and frees them when
// the next batch comes. While a reader runs, freed pages are kept for the
// next batch, so that the system is not asked for fresh, freshly zeroed
// memory for every batch: on a part of millions of tiny records that took
// most of the reading time. Once no reader runs, the pages are given back.
class PageShelf {
public:
    // Never destroyed: a document may be freed while the program ends.
    static PageShelf& instance()
    {
        static PageShelf& shelf = *new PageShelf;
        return shelf;
    }

    void* allocate(std::size_t size)
    {
        if (size == kPageBytes) {
            const std::lock_guard lock(m_mutex);
            if (!m_pages.empty()) {
                void* page = m_pages.back();
                m_pages.pop_back();
                return page;
            }
        }
        auto* head = static_cast<Head*>(std::malloc(sizeof(Head) + size));
        if (!head)
            return nullptr;
        head->size = size;
        return head + 1;
    }

    void deallocate(void* memory)
    {
        if (!memory)
            return;
        Head* head = static_cast<Head*>(memory) - 1;
        if (head->size == kPageBytes) {
            const std::lock_guard lock(m_mutex);
            if (m_readers > 0 && m_pages.size() < kMostPages) {
                m_pages.push_back(memory);
                return;
            }
        }
        std::free(head);
    }

    void open()
    {
        const std::lock_guard lock(m_mutex);
        ++m_readers;
    }

    void close()
    {
        const std::lock_guard lock(m_mutex);
        if (--m_readers > 0)
            return;
        for (void* page : m_pages)
            std::free(static_cast<Head*>(page) - 1);
        m_pages.clear();
        m_pages.shrink_to_fit();
    }

private:
    struct alignas(std::max_align_t) Head {
        std::size_t size;
    };
    static constexpr std::size_t kPageBytes = 32768;
    // A batch's document at the most, on the records of a bomb.
    static constexpr std::size_t kMostPages = 512;

    std::mutex m_mutex;
    std::vector<void*> m_pages;
    int m_readers = 0;
};

// Set before main, so that no document is ever freed by other functions than
// the ones that allocated it.
const bool g_pagesShelved = [] {
    pugi::set_memory_management_functions([](std::size_t size) { return PageShelf::instance().allocate(size); },
                                          [](void* memory) { PageShelf::instance().deallocate(memory); });
    return true;
}();

constexpr auto kNameEnds = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'>', '/', ' ', '\t', '\r', '\n'})
        ends[c] = true;
    return ends;
}();

bool isNameEnd(char c)
{
    return kNameEnds[static_cast<unsigned char>(c)];
}

// Whether a tag's name is `local`, with or without a namespace prefix.
bool named(std::string_view name, std::string_view local)
{
    if (name.size() < local.size() || name.substr(name.size() - local.size()) != local)
        return false;
    return name.size() == local.size() || name[name.size() - local.size() - 1] == ':';
}

std::string_view local(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Whether XML allows the character: tab, line feed, carriage return and
// the rest from the blank on, but surrogates, U+FFFE and U+FFFF.
bool allowedInXml(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character reference that starts with "&#" at `at`, if it is one that
// pugixml turns into a character, refused when XML does not allow that
// character: pugixml writes &#0; as a NUL that ends the text there, &#1; as
// that byte, a surrogate as bytes that are no UTF-8, and a number past the
// last character wrapped around, &#4294967361; as "A". What pugixml leaves
// as it stands (no digits, no ";") reads as the text it is.
void checkReference(std::string_view text, std::size_t at)
{
    std::size_t i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    const std::size_t digits = i;
    std::uint32_t value = 0;
    bool past = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        if (!past) {
            value = value * (hex ? 16 : 10) + std::uint32_t(digit);
            past = value > 0x10FFFF;
        }
    }
    if (i == digits || i == text.size() || text[i] != ';' || (!past && allowedInXml(value)))
        return;
    const std::string_view written = text.substr(at, i + 1 - at);
    throw XmlBatchError{"it holds the character reference "
                            + (written.size() <= 16 ? std::string(written)
                                                    : std::string(written.substr(0, 12)) + "...;")
                            + ", which XML does not allow",
                        true};
}

// Looks at every character reference of a batch before pugixml parses it:
// those in character data and in attribute values, not the text of
// comments, CDATA sections and processing instructions, where "&#0;" is
// only text. Markup is walked as pugixml walks it, a tag to its first '>'
// outside quotes, so that no '<' inside an attribute value hides what
// follows it.
void checkReferences(std::string_view text)
{
    if (text.find("&#") == std::string_view::npos)
        return;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find_first_of("<&", i);
        if (at == std::string_view::npos)
            return;
        const std::string_view rest = text.substr(at);
        if (rest[0] == '&') {
            if (rest.substr(0, 2) == "&#")
                checkReference(text, at);
            i = at + 1;
            continue;
        }
        const auto skipThrough = [&](std::string_view close, std::size_t from) {
            const std::size_t end = text.find(close, at + from);
            return end == std::string_view::npos ? text.size() : end + close.size();
        };
        if (rest.substr(0, 4) == "<!--") {
            i = skipThrough("-->", 4);
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            i = skipThrough("]]>", 9);
        } else if (rest.substr(0, 2) == "<?") {
            i = skipThrough("?>", 2);
        } else {
            char quote = 0;
            for (i = at + 1; i < text.size(); ++i) {
                const char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    else if (c == '&' && text.substr(i, 2) == "&#")
                        checkReference(text, i);
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            ++i;
        }
    }
}

}  // namespace

std::string_view LocalName(const char* name)
{
    return local(name);
}

XmlBatches::XmlBatches(PartReader reader, std::string_view container, std::string_view record, MemoryBudget* budget)
    : XmlBatches(std::move(reader), {{std::string(container), std::string(record)}}, budget)
{
}

XmlBatches::XmlBatches(PartReader reader, std::vector<XmlRecords> containers, MemoryBudget* budget)
    : m_reader(std::move(reader))
    , m_containers(std::move(containers))
    , m_budget(budget)
{
    PageShelf::instance().open();
}

XmlBatches::~XmlBatches()
{
    chargeBuffer(0);
    chargeBatch(0);
    PageShelf::instance().close();
}

namespace {

void Recharge(MemoryBudget* budget, std::size_t* charged, std::size_t bytes)
{
    if (!budget)
        return;
    if (bytes > *charged)
        budget->take(bytes - *charged);
    else
        budget->give(*charged - bytes);
    *charged = bytes;
}

// What pugixml may make of a batch at the most: a node of 64 bytes for each
// tag and one for the text after it, an attribute of 40 bytes for every 5
// bytes (' a=""'), and room for its pages.
std::size_t DocumentBytes(std::size_t bytes, std::size_t tags)
{
    return 128 * tags + 8 * bytes + (64 << 10);
}

}  // namespace

void XmlBatches::chargeBuffer(std::size_t bytes)
{
    Recharge(m_budget, &m_bufferCharge, bytes);
}

void XmlBatches::chargeBatch(std::size_t bytes)
{
    Recharge(m_budget, &m_batchCharge, bytes);
}

bool XmlBatches::more()
{
    if (m_eof)
        return false;
    // The buffer grows here, the old block counted while it moves.
    const std::size_t needed = m_buffer.size() + kBatchBytes;
    if (m_budget && needed > m_buffer.capacity()) {
        const std::size_t grown = std::max(needed, m_buffer.capacity() * 2);
        chargeBuffer(m_buffer.capacity() + grown);
        m_buffer.reserve(grown);
        chargeBuffer(m_buffer.capacity());
    }
    const std::size_t before = m_buffer.size();
    if (m_reader(m_buffer, kBatchBytes) == 0)
        m_eof = true;
    // pugixml ends a document at a NUL byte and says nothing of what follows
    // it, and no XML holds one: every byte read is looked at once, as it
    // comes, so that no part is read in part.
    if (std::memchr(m_buffer.data() + before, 0, m_buffer.size() - before))
        throw XmlBatchError{"it holds a NUL byte", true};
    return !m_eof;
}

XmlBatches::Token XmlBatches::token(std::size_t at, std::size_t* end)
{
    const std::string_view rest = std::string_view(m_buffer).substr(at);
    // Where the last look at this markup stopped, when the buffer's end cut
    // it short: the scan goes on from there.
    const TagScan resumed = std::exchange(m_tagScan, TagScan{});
    const std::size_t from = resumed.from;
    auto pass = [&](std::size_t past) {
        m_scanned += past - std::min(from, past);
        *end = at + past;
        return Token::Other;
    };
    auto needMore = [&](std::size_t scanned, std::size_t nameEnd = 0, char quote = 0) {
        m_scanned += scanned - std::min(from, scanned);
        m_tagScan = TagScan{scanned, nameEnd, quote};
        return Token::NeedMore;
    };
    // Inside the container only the ends of records matter: an end tag, or
    // a record's own start tag when it is an empty element. Most tags there
    // are cells and values, passed over by their first letter; attribute
    // values hold no '<', so the scan for the next one goes on from there.
    if (m_inside && rest.size() >= 4) {
        const char second = rest[1];
        if (second != m_recordTag[0] && second != '/' && second != '!' && second != '?')
            return pass(1);
        // The end of a cell or a value (</c>, </v>): a name of one letter,
        // when neither the record's nor the container's is one.
        if (second == '/' && rest[3] == '>' && m_longNames)
            return pass(4);
    }
    // Through the first `close` from `after` on; a part of it may end the
    // buffer.
    auto through = [&](std::string_view close, std::size_t after, std::size_t nameEnd = 0) {
        const std::size_t found = rest.find(close, std::max(after, from));
        if (found == std::string_view::npos)
            return needMore(std::max(after, rest.size() - std::min(rest.size(), close.size() - 1)), nameEnd);
        return pass(found + close.size());
    };
    if (rest.size() < 2)
        return needMore(0);
    if (rest[1] == '!') {
        if (rest.size() < 9 && !m_eof)
            return needMore(0);
        if (rest.substr(0, 4) == "<!--")
            return through("-->", 4);
        if (rest.substr(0, 9) == "<![CDATA[")
            return through("]]>", 9);
        throw XmlBatchError{"it has a document type declaration"};
    }
    if (rest[1] == '?')
        return through("?>", 2);
    const bool endTag = rest[1] == '/';
    const XmlRecords& current = m_containers[m_current];
    if (m_inside && !endTag) {
        const std::size_t size = m_recordTag.size();
        if (rest.size() < size + 2)
            return m_eof ? pass(1) : needMore(0);
        if (rest.substr(1, size) != m_recordTag || !isNameEnd(rest[size + 1]))
            return pass(1);
    }
    const std::size_t nameStart = endTag ? 2 : 1;
    std::size_t i = resumed.nameEnd;
    if (i == 0) {
        for (i = std::max(nameStart, from); i < rest.size() && !isNameEnd(rest[i]);)
            ++i;
        if (i == rest.size())
            return needMore(i);
    }
    const std::string_view name = rest.substr(nameStart, i - nameStart);
    if (endTag) {
        const Token found = through(">", i, i);
        if (found == Token::NeedMore || !m_inside)
            return found;
        return named(name, current.record)      ? Token::RecordEnd
               : named(name, current.container) ? Token::ContainerEnd
                                                : Token::Other;
    }
    // A start tag ends at the first '>' outside its quoted attribute values.
    const std::size_t nameEnd = i;
    char quote = resumed.quote;
    for (i = std::max(i, from); i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            pass(i + 1);
            const bool empty = rest[i - 1] == '/';
            if (m_inside)
                return empty ? Token::RecordEnd : Token::Other;
            for (std::size_t k = m_next; k < m_containers.size(); ++k) {
                if (named(name, m_containers[k].container)) {
                    m_current = k;
                    m_next = k + 1;
                    // Its records are taken to be written with its prefix.
                    m_recordTag = std::string(name.substr(0, name.size() - m_containers[k].container.size()))
                                  + m_containers[k].record;
                    m_longNames = m_containers[k].record.size() > 1 && m_containers[k].container.size() > 1;
                    return empty ? Token::ContainerStartEmpty : Token::ContainerStart;
                }
            }
            return Token::Other;
        }
    }
    return needMore(i, nameEnd, quote);
}

bool XmlBatches::findContainer()
{
    while (m_next < m_containers.size()) {
        const std::size_t lt = m_buffer.find('<', m_scan);
        m_scanned += (lt == std::string::npos ? m_buffer.size() : lt) - m_scan;
        if (lt == std::string::npos) {
            m_buffer.clear();
            m_scan = 0;
            if (!more())
                return false;  // no container: no records
            continue;
        }
        std::size_t end = 0;
        const Token found = token(lt, &end);
        if (found == Token::NeedMore) {
            m_buffer.erase(0, lt);
            m_scan = 0;
            // Nothing before the container is parsed: of the markup looked
            // at, only its start and name, and the bytes a closing sequence
            // may begin in, are kept while the rest of it comes.
            const bool nameless = m_buffer[1] == '!' || m_buffer[1] == '?';
            const std::size_t start = std::max<std::size_t>(m_tagScan.nameEnd, 9);
            if ((nameless || m_tagScan.nameEnd > 0) && m_tagScan.from > start + 2) {
                m_buffer.erase(start, m_tagScan.from - 2 - start);
                m_tagScan.from = start + 2;
            }
            if (!more())
                throw XmlBatchError{"it ends inside a tag"};
            continue;
        }
        m_scan = end;
        if (found == Token::ContainerStart) {
            m_inside = true;
            m_buffer.erase(0, end);
            m_scan = 0;
            return true;
        }
    }
    return false;
}

bool XmlBatches::next(pugi::xml_document& document)
{
    document.reset();
    chargeBatch(0);
    for (;;) {
        if (m_consumed > 0) {
            m_buffer.erase(0, m_consumed);
            m_scan -= m_consumed;
            m_consumed = 0;
        }
        if (m_done)
            return false;
        if (!m_inside && !findContainer()) {
            m_done = true;
            return false;
        }
        // The batch runs from the buffer's start to the end of a record, or
        // to the container's end tag. Until that end comes, what the batch
        // will need at the least is counted before more of the part is read,
        // so that a record too large to parse is refused as soon as its
        // bytes show it, not after hundreds of megabytes more.
        std::size_t cut = 0;
        bool ended = false;
        std::size_t tags = 0;
        for (;;) {
            const std::size_t lt = m_buffer.find('<', m_scan);
            m_scanned += (lt == std::string::npos ? m_buffer.size() : lt) - m_scan;
            if (lt == std::string::npos) {
                m_scan = m_buffer.size();
                chargeBatch(DocumentBytes(m_buffer.size(), tags));
                if (!more())
                    throw XmlBatchError{"it ends before its " + m_containers[m_current].container + " element does"};
                continue;
            }
            std::size_t end = 0;
            const Token found = token(lt, &end);
            if (found == Token::NeedMore) {
                m_scan = lt;
                chargeBatch(DocumentBytes(m_buffer.size(), tags));
                if (!more())
                    throw XmlBatchError{"it ends inside a tag"};
                continue;
            }
            m_scan = end;
            ++tags;
            if (found == Token::ContainerEnd) {
                cut = lt;
                ended = true;
                break;
            }
            if (found == Token::RecordEnd) {
                cut = end;
                if (cut >= kBatchBytes)
                    break;
            }
        }
        if (ended) {
            // What follows the container is looked at only for a later one.
            m_inside = false;
            m_done = m_next == m_containers.size();
            m_consumed = m_done ? m_buffer.size() : m_scan;
        } else {
            m_consumed = cut;
        }
        if (cut == 0)
            continue;
        chargeBatch(DocumentBytes(cut, tags));
        checkReferences(std::string_view(m_buffer).substr(0, cut));
        const pugi::xml_parse_result result = document.load_buffer_inplace(m_buffer.data(), cut,
                                                                           kWorkbookParseFlags | pugi::parse_fragment,
                                                                           pugi::encoding_utf8);
        if (!result)
            throw XmlBatchError{result.description()};
        return true;
    }
}

}  // namespace orvo
