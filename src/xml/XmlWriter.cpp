/*
 * Writes a ZEMOXmlParser tree out as indented XML text with CRLF line ends, passing it through a
 * byte buffer in XmlWriter. SaveToFileWithProgress opens a QSaveFile and runs the writer. Then it
 * either commits the result or cancels it. Run writes the declaration and then each root. Write
 * recurses through children and emits each element through WriteTags, which builds it in place in
 * the buffer, or WriteTagsPiecewise when that cannot fit. A failed file write sets m_failed, after
 * which nothing more is written and Run reports failure; the progress callback can cancel before
 * each element.
 */
#include "XmlWriter.h"

#include <QSaveFile>

#include <memory>

namespace orvo {

namespace {

constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char LineEnd[] = "\r\n";

}  // namespace

bool ZEMOXmlParser::SaveToFile(QString fileName)
{
    return SaveToFileWithProgress(std::move(fileName), XmlProgressCallback());
}

bool ZEMOXmlParser::SaveToFileWithProgress(QString fileName, XmlProgressCallback progress)
{
    // The text goes to a temporary file beside the target, which replaces the
    // target only once everything is written: a failed, refused or cancelled
    // save leaves an earlier file of that name as it was.
    QSaveFile file(fileName);
    // The writer fills its own large buffer; a second one in the file would only copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Set once the file opens, so it changes even when the save later fails or is cancelled.
    m_fileName = fileName;
    // The writer keeps a large buffer; it lives on the heap, not the stack.
    auto writer = std::make_unique<XmlWriter>(*this, file, progress);
    // cancelWriting drops the temporary file, so the target keeps its earlier contents.
    if (!writer->Run()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

XmlWriter::XmlWriter(const ZEMOXmlParser& document, QIODevice& file, const XmlProgressCallback& progress)
    : m_document(document)
    , m_file(file)
    , m_progress(progress)
{
}

bool XmlWriter::Run()
{
    Put(Declaration, sizeof Declaration - 1);
    Put(LineEnd, 2);
    // Phase 0 reports the element total once; its Cancel answer is ignored, so only phase-1
    // reports can stop the save.
    if (m_progress)
        Report(&m_document, 0, m_document.CountAllElements());
    for (const ZEMOXmlParser::Element* root : m_document.m_roots) {
        // Each root gets a phase-1 report with the document as object, then another from Write
        // with the root itself.
        if (m_progress && !Report(&m_document, 1, 0))
            return false;
        if (!Write(*root, 0))
            return false;
    }
    Flush();
    return !m_failed;
}

bool XmlWriter::Report(const void* object, int phase, int total)
{
    SXmlProgress record;
    record.Object = object;
    record.Phase = phase;
    record.Total = total;
    // The first argument is always nullptr; a nonzero Cancel set by the callback stops the save.
    m_progress(nullptr, &record);
    return record.Cancel == 0;
}

bool XmlWriter::Write(const ZEMOXmlParser::Element& element, int depth)
{
    // Depth is bounded here, so the recursion is too.
    if (depth >= ZEMOXmlParser::MaxWriteDepth)
        return false;
    if (m_progress && !Report(&element, 1, 0))
        return false;
    if (m_failed)
        return false;

    const auto& children = element.Children();
    const bool hasChildren = children.Count() != 0;
    // WriteTags only refuses when the element's worst-case size exceeds the whole buffer.
    if (!WriteTags(element, depth, hasChildren))
        WriteTagsPiecewise(element, depth, hasChildren);
    if (!hasChildren)
        return true;
    for (std::uint32_t i = 0; i < children.Count(); ++i)
        if (!Write(*children.At(i), depth + 1))
            return false;
    // Only elements with children get a separate, indented end tag; childless ones close on their
    // own line.
    WriteIndent(depth);
    WriteEndTag(element);
    return true;
}

bool XmlWriter::WriteTags(const ZEMOXmlParser::Element& element, int depth, bool hasChildren)
{
    // Nearly every element is short: its text is built in place in the buffer
    // with no bounds check per piece, once its largest possible size is known
    // to fit.
    const XmlText& elementName = element.Name();
    const XmlText& elementValue = element.Value();
    const auto& attributes = element.Attributes();
    const size_t name = elementName.size;
    const size_t value = elementValue.size;
    // Worst case: tabs twice (tag and value lines), the name in both tags, 6 bytes per value byte
    // for escapes, 16 for fixed punctuation; each attribute adds a space, '=' and two quotes. E.g.
    // depth 2, name 4, value 3, one attribute 5+6: 4+8+18+16+15 = 61.
    size_t needed = 2 * size_t(depth) + 2 * name + 6 * value + 16;
    for (std::uint32_t i = 0; i < attributes.Count(); ++i)
        needed += size_t(attributes.At(i)->Name().size) + attributes.At(i)->Value().size + 4;
    if (needed > sizeof m_buffer)
        return false;
    // After a flush the buffer is empty, and needed already fits the whole buffer.
    if (needed > sizeof m_buffer - m_used)
        Flush();

    char* out = m_buffer + m_used;
    auto put = [&out](const XmlText& text) {
        if (text.size != 0)
            std::memcpy(out, text.data, text.size);
        out += text.size;
    };
    std::memset(out, '\t', size_t(depth));
    out += depth;
    *out++ = '<';
    put(elementName);
    for (std::uint32_t i = 0; i < attributes.Count(); ++i) {
        *out++ = ' ';
        put(attributes.At(i)->Name());
        *out++ = '=';
        *out++ = '"';
        put(attributes.At(i)->Value());
        *out++ = '"';
    }
    *out++ = '>';
    if (hasChildren) {
        *out++ = '\r';
        *out++ = '\n';
        // With children, a nonempty value gets its own indented line before them; without children
        // it follows the '>' directly.
        if (value != 0) {
            std::memset(out, '\t', size_t(depth));
            out += depth;
        }
    }
    const bool* escaped = m_document.m_escaped.data();
    for (std::uint32_t i = 0; i < elementValue.size; ++i) {
        const char c = elementValue.data[i];
        const auto byte = static_cast<unsigned char>(c);
        if (escaped[byte]) {
            const QByteArray& escape = m_document.m_escapes[byte];
            std::memcpy(out, escape.constData(), size_t(escape.size()));
            out += escape.size();
        } else {
            *out++ = c;
        }
    }
    // With children and no value, nothing more is written here: the first child starts on the new
    // line.
    if (!hasChildren || value != 0) {
        if (!hasChildren) {
            *out++ = '<';
            *out++ = '/';
            put(elementName);
            *out++ = '>';
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    // out has moved by the bytes actually written, which is at most needed.
    m_used = size_t(out - m_buffer);
    return true;
}

void XmlWriter::WriteTagsPiecewise(const ZEMOXmlParser::Element& element, int depth, bool hasChildren)
{
    WriteIndent(depth);
    Put('<');
    Put(element.Name());
    const auto& attributes = element.Attributes();
    for (std::uint32_t i = 0; i < attributes.Count(); ++i) {
        Put(' ');
        Put(attributes.At(i)->Name());
        Put("=\"", 2);
        Put(attributes.At(i)->Value());
        Put('"');
    }
    Put('>');
    if (hasChildren) {
        Put(LineEnd, 2);
        if (element.Value().size != 0) {
            WriteIndent(depth);
            WriteEscapedValue(element.Value());
            Put(LineEnd, 2);
        }
    } else {
        WriteEscapedValue(element.Value());
        WriteEndTag(element);
    }
}

void XmlWriter::WriteEndTag(const ZEMOXmlParser::Element& element)
{
    Put("</", 2);
    Put(element.Name());
    Put('>');
    Put(LineEnd, 2);
}

void XmlWriter::WriteIndent(int depth)
{
    for (int i = 0; i < depth; ++i)
        Put('\t');
}

void XmlWriter::WriteEscapedValue(const XmlText& value)
{
    const char* data = value.data;
    const char* end = data + value.size;
    const char* run = data;
    // Each run of unescaped bytes goes out in one Put; an escaped byte is replaced by its
    // m_escapes entry.
    for (const char* p = data; p < end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (!m_document.m_escaped[byte])
            continue;
        Put(run, size_t(p - run));
        Put(m_document.m_escapes[byte]);
        run = p + 1;
    }
    Put(run, size_t(end - run));
}

void XmlWriter::Flush()
{
    if (m_used == 0)
        return;
    WriteThrough(m_buffer, m_used);
    m_used = 0;
}

void XmlWriter::WriteThrough(const char* data, size_t size)
{
    if (m_failed)
        return;
    // A short write counts as failure too, and every later write is then skipped.
    if (m_file.write(data, qint64(size)) != qint64(size))
        m_failed = true;
}

}  // namespace orvo
