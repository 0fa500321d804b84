// Reads the records of one element of a large XML part (the rows of a
// worksheet's sheetData, the strings of a shared-string table) in batches of
// about a megabyte, each parsed by pugixml, so that memory stays bounded
// whatever the size of the part. A record may be an element with an end tag
// or an empty one (<sheet .../>). A document type declaration is refused:
// workbook parts never carry one. So is a NUL byte in what is read, which no
// XML holds: pugixml would end the batch there without a word; and a
// character reference to a character that XML does not allow (&#0;, &#1;, a
// surrogate), which pugixml would turn into a cut, a control byte or bytes
// that are no text.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

class MemoryBudget;

// Appends up to `size` more bytes of the part to `buffer`; how many it
// appended, 0 at the part's end.
using PartReader = std::function<std::size_t(std::string& buffer, std::size_t size)>;

// Thrown for a part that is not well-formed, has a document type
// declaration, or is damaged (holds a NUL byte or a reference to a character
// that XML does not allow, or, found by the reader of its records, markup
// where a value's text should be); the text says why.
struct XmlBatchError {
    std::string reason;
    bool damaged = false;
};

// A container element and the name of its records.
struct XmlRecords {
    std::string container;
    std::string record;
};

class XmlBatches {
public:
    // The records of the first element named `container`. With a budget, the
    // bytes held and the most that pugixml can make of them are counted
    // against it: a record too large for it throws MemoryBudgetExceeded.
    XmlBatches(PartReader reader, std::string_view container, std::string_view record, MemoryBudget* budget = nullptr);
    // The records of several containers in one pass over the part, in the
    // order given: finding a later one gives up on those before it.
    XmlBatches(PartReader reader, std::vector<XmlRecords> containers, MemoryBudget* budget = nullptr);
    ~XmlBatches();
    XmlBatches(const XmlBatches&) = delete;
    XmlBatches& operator=(const XmlBatches&) = delete;

    // Parses the next batch of records as a fragment into `document` (the
    // records are its children); false when there are no more.
    bool next(pugi::xml_document& document);
    // The index of the container that the last batch came from.
    std::size_t container() const { return m_current; }
    // The bytes looked at so far in the search for tags and their ends:
    // about the part's size, however its tags fall across the blocks it is
    // read in.
    std::size_t scanned() const { return m_scanned; }

    static constexpr std::size_t kBatchBytes = 1 << 20;

private:
    enum class Token { NeedMore, Other, RecordEnd, ContainerStart, ContainerStartEmpty, ContainerEnd };

    bool more();
    // Counts `bytes` as what the reading holds besides the buffer.
    void chargeBatch(std::size_t bytes);
    void chargeBuffer(std::size_t bytes);
    bool findContainer();
    // The markup starting with '<' at `at`, and one past its end in *end.
    // Markup that the buffer's end cuts short is looked at again from where
    // the look stopped, once more of the part has come.
    Token token(std::size_t at, std::size_t* end);

    // How far the look at markup cut short had come, from its '<': an
    // attribute, name or comment of hundreds of megabytes is scanned once,
    // not once for every block it spans.
    struct TagScan {
        std::size_t from = 0;     // the first byte not yet looked at
        std::size_t nameEnd = 0;  // the end of its name, once found
        char quote = 0;           // the quote of an attribute value still open
    };

    PartReader m_reader;
    std::vector<XmlRecords> m_containers;
    std::size_t m_current = 0;  // the container being read
    std::size_t m_next = 0;     // the first container still looked for
    std::string m_recordTag;    // the records' name with the container's prefix
    bool m_longNames = false;   // neither the record's name nor the container's is one letter
    MemoryBudget* m_budget = nullptr;
    std::size_t m_bufferCharge = 0;
    std::size_t m_batchCharge = 0;
    std::string m_buffer;
    std::size_t m_scan = 0;  // next byte to look at
    TagScan m_tagScan;       // of the markup at m_scan, when it was cut short
    std::size_t m_scanned = 0;
    bool m_inside = false;  // the container's start tag has been passed
    bool m_done = false;
    bool m_eof = false;
    std::size_t m_consumed = 0;  // bytes of the last batch, dropped at the next
};

// Local name of an element or attribute: what follows a namespace prefix.
std::string_view LocalName(const char* name);

// pugixml's flags for workbook parts: entities and references expanded, line
// ends normalised, character data kept in its element. Blank character data
// is kept wherever it stands: between two comments or CDATA sections of a
// text it is part of the text.
constexpr unsigned kWorkbookParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol
                                         | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata;

}  // namespace orvo
