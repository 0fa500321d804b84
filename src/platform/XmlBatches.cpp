/*
 * Finds the container element in raw bytes with a small tag scanner, then cuts the buffered text
 * at record end tags into batches of at least kBatchBytes, or up to the container's end. Each cut
 * is parsed in place by pugixml as a fragment. Comments, CDATA sections and processing
 * instructions are skipped whole, so a '<' inside them is never taken for a tag.
 */
#include "platform/XmlBatches.h"

namespace orvo {

namespace {

bool isNameEnd(char c)
{
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view local(std::string_view name)
{
    // The last colon splits off the prefix: "x:row" gives "row", and a name without a prefix is
    // unchanged.
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

std::string_view LocalName(const char* name)
{
    return local(name);
}

XmlBatches::XmlBatches(PartReader reader, std::string_view container, std::string_view record)
    : m_reader(std::move(reader))
    , m_container(container)
    , m_record(record)
{
}

bool XmlBatches::more()
{
    if (m_eof)
        return false;
    // Once the reader has returned 0, it is never called again.
    if (m_reader(m_buffer, kBatchBytes) == 0)
        m_eof = true;
    return !m_eof;
}

XmlBatches::Token XmlBatches::token(std::size_t at, std::size_t* end) const
{
    const std::string_view rest = std::string_view(m_buffer).substr(at);
    auto through = [&](std::string_view close, std::size_t from) {
        const std::size_t found = rest.find(close, from);
        if (found == std::string_view::npos)
            return Token::NeedMore;
        *end = at + found + close.size();
        return Token::Other;
    };
    if (rest.size() < 2)
        return Token::NeedMore;
    if (rest[1] == '!') {
        // Nine bytes are needed to tell "<![CDATA[" apart; at the part's end, whatever is left is
        // judged as it is.
        if (rest.size() < 9 && !m_eof)
            return Token::NeedMore;
        if (rest.substr(0, 4) == "<!--")
            return through("-->", 4);
        if (rest.substr(0, 9) == "<![CDATA[")
            return through("]]>", 9);
        throw XmlBatchError{"it has a document type declaration"};
    }
    if (rest[1] == '?')
        return through("?>", 2);
    const bool endTag = rest[1] == '/';
    if (m_inside && !endTag) {
        *end = at + 1;  // inside the container only end tags matter
        return Token::Other;
    }
    std::size_t i = endTag ? 2 : 1;
    while (i < rest.size() && !isNameEnd(rest[i]))
        ++i;
    if (i == rest.size())
        return Token::NeedMore;
    const std::string_view name = local(rest.substr(endTag ? 2 : 1, i - (endTag ? 2 : 1)));
    if (endTag) {
        const Token found = through(">", i);
        if (found == Token::NeedMore)
            return found;
        return name == m_record ? Token::RecordEnd : name == m_container ? Token::ContainerEnd : Token::Other;
    }
    // A start tag ends at the first '>' outside its quoted attribute values.
    char quote = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *end = at + i + 1;
            if (name != m_container)
                return Token::Other;
            // A '/' just before the '>' marks an empty container, as in "<sheetData/>", which has
            // no records.
            return rest[i - 1] == '/' ? Token::ContainerStartEmpty : Token::ContainerStart;
        }
    }
    return Token::NeedMore;
}

bool XmlBatches::findContainer()
{
    for (;;) {
        const std::size_t lt = m_buffer.find('<', m_scan);
        if (lt == std::string::npos) {
            // Nothing before the container is kept: bytes without a '<' are dropped outright.
            m_buffer.clear();
            m_scan = 0;
            if (!more())
                return false;  // no container: no records
            continue;
        }
        std::size_t end = 0;
        const Token found = token(lt, &end);
        if (found == Token::NeedMore) {
            // Only the partial tag is kept, from its '<' on, so the buffer does not grow while
            // searching.
            m_buffer.erase(0, lt);
            m_scan = 0;
            if (!more())
                throw XmlBatchError{"it ends inside a tag"};
            continue;
        }
        m_scan = end;
        if (found == Token::ContainerStartEmpty)
            return false;
        if (found == Token::ContainerStart) {
            m_inside = true;
            // The buffer then starts right after the container's start tag, so the first batch
            // begins where the records do.
            m_buffer.erase(0, end);
            m_scan = 0;
            return true;
        }
    }
}

bool XmlBatches::next(pugi::xml_document& document)
{
    // Reset first, because the previous document points into the bytes that are about to be
    // erased.
    document.reset();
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
    // The batch runs from the buffer's start to the end of a record, or to
    // the container's end tag.
    std::size_t cut = 0;
    for (;;) {
        const std::size_t lt = m_buffer.find('<', m_scan);
        if (lt == std::string::npos) {
            m_scan = m_buffer.size();
            if (!more())
                throw XmlBatchError{"it ends before its " + m_container + " element does"};
            continue;
        }
        std::size_t end = 0;
        const Token found = token(lt, &end);
        if (found == Token::NeedMore) {
            m_scan = lt;
            if (!more())
                throw XmlBatchError{"it ends inside a tag"};
            continue;
        }
        m_scan = end;
        if (found == Token::ContainerEnd) {
            // The end tag itself is left out of the batch.
            cut = lt;
            m_done = true;
            break;
        }
        if (found == Token::RecordEnd) {
            cut = end;
            // A batch that is still small keeps reading. For example, with 300-byte records back
            // to back, the first batch ends after record 3496, the first end at or past 1,048,576
            // bytes.
            if (cut >= kBatchBytes)
                break;
        }
    }
    // After the container's end nothing more is parsed, so the whole buffer is dropped at the next
    // call.
    m_consumed = m_done ? m_buffer.size() : cut;
    // An empty container such as "<sheetData></sheetData>" ends here with no batch.
    if (cut == 0)
        return false;
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        m_buffer.data(), cut, kWorkbookParseFlags | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result)
        throw XmlBatchError{result.description()};
    return true;
}

}  // namespace orvo
