// Reads the records of one element of a large XML part (the rows of a
// worksheet's sheetData, the strings of a shared-string table) in batches of
// about a megabyte, each parsed by pugixml, so that memory stays bounded
// whatever the size of the part. A document type declaration is refused:
// workbook parts never carry one.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace orvo {

// Appends up to `size` more bytes of the part to `buffer`; how many it
// appended, 0 at the part's end.
using PartReader = std::function<std::size_t(std::string& buffer, std::size_t size)>;

// Thrown for a part that is not well-formed or has a document type
// declaration; the text says why.
struct XmlBatchError {
    std::string reason;
};

class XmlBatches {
public:
    XmlBatches(PartReader reader, std::string_view container, std::string_view record);
    // Parses the next batch of records as a fragment into `document` (the
    // records are its children); false when there are no more.
    bool next(pugi::xml_document& document);

    static constexpr std::size_t kBatchBytes = 1 << 20;

private:
    enum class Token { NeedMore, Other, RecordEnd, ContainerStart, ContainerStartEmpty, ContainerEnd };

    bool more();
    bool findContainer();
    // The markup starting with '<' at `at`, and one past its end in *end.
    Token token(std::size_t at, std::size_t* end) const;

    PartReader m_reader;
    std::string m_container;
    std::string m_record;
    std::string m_buffer;
    std::size_t m_scan = 0;  // next byte to look at
    bool m_inside = false;   // the container's start tag has been passed
    bool m_done = false;
    bool m_eof = false;
    std::size_t m_consumed = 0;  // bytes of the last batch, dropped at the next
};

// Local name of an element or attribute: what follows a namespace prefix.
std::string_view LocalName(const char* name);

// pugixml's flags for workbook parts: entities and references expanded, line
// ends normalised, character data kept in its element.
constexpr unsigned kWorkbookParseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

}  // namespace orvo
