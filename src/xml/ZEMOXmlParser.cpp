/*
 * Holds an XML document as a tree of arena-allocated elements, together with the entity table used
 * to read and write its text. The constructor fills the table in both directions and then derives
 * two things from it: a flat list for FindEntity and a per-byte escape table built through
 * Translate. MakeElement, reached through AddElement, hangs a new element under the top of m_open
 * or adds it as a new root, then pushes it. Clear empties both stacks and releases the arena in
 * one step.
 */
#include "ZEMOXmlParser.h"

#include "XmlParserElement.h"

#include <cstring>

namespace orvo {

ZEMOXmlParser::ZEMOXmlParser()
{
    // Entity names to characters for the reader, characters to references for
    // the writer; both go through Translate.
    m_entities.insert("lt", "<");
    m_entities.insert("gt", ">");
    m_entities.insert("amp", "&");
    m_entities.insert("apos", "'");
    m_entities.insert("quot", "\"");
    m_entities.insert("<", "&lt;");
    m_entities.insert(">", "&gt;");
    m_entities.insert("&", "&amp;");
    m_entities.insert("'", "&apos;");
    m_entities.insert("\"", "&quot;");

    // QMap iterates in key order, so the list holds all ten pairs sorted by key, the reverse
    // entries included.
    for (auto it = m_entities.cbegin(); it != m_entities.cend(); ++it)
        m_entityList.emplace_back(it.key(), it.value());

    // Only five keys in the table are one byte long, so exactly '<', '>', '&', the apostrophe and
    // the double quote get marked. For example, '<' translates to "&lt;" and is marked, while 'a'
    // comes back as "a" and is not.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray key(1, char(byte));
        const QByteArray value = Translate(key);
        m_escaped[byte] = value != key;
        if (m_escaped[byte])
            m_escapes[byte] = value;
    }
}

ZEMOXmlParser::~ZEMOXmlParser()
{
    Clear();
}

void ZEMOXmlParser::Clear()
{
    // Elements and attributes own nothing outside the arena, so the whole
    // tree goes with its blocks, with no walk over it.
    std::vector<Element*>().swap(m_open);
    std::vector<Element*>().swap(m_roots);
    m_arena.Release();
}

ZEMOXmlParser::Element* ZEMOXmlParser::MakeElement(const QByteArray& name)
{
    Element* element;
    // With no open element the name is copied into the arena and the element becomes a new last
    // root; otherwise it becomes the last child of the open element.
    if (m_open.empty()) {
        element = m_arena.Make<Element>(*this, XmlText::Copy(m_arena, name.constData(), std::size_t(name.size())));
        m_roots.push_back(element);
    } else {
        element = m_open.back()->AppendChild(name.constData(), name.size());
    }
    // The new element stays the open one, so later calls nest under it until it is removed from
    // m_open.
    m_open.push_back(element);
    return element;
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::AddElement(QByteArray name)
{
    return MakeElement(name);
}

int ZEMOXmlParser::GetElementCount() const
{
    return int(m_roots.size());
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::GetElement(unsigned index) const
{
    // Any index at or past the root count gives null; being unsigned, it cannot be negative.
    return index < m_roots.size() ? m_roots[index] : nullptr;
}

QByteArray ZEMOXmlParser::Translate(QByteArray key) const
{
    const auto it = m_entities.constFind(key);
    return it == m_entities.cend() ? key : it.value();
}

const QByteArray* ZEMOXmlParser::FindEntity(const char* name, qsizetype length) const
{
    for (const auto& [key, value] : m_entityList)
        if (key.size() == length && std::memcmp(key.constData(), name, size_t(length)) == 0)
            return &value;
    return nullptr;
}

QString ZEMOXmlParser::GetFileName() const
{
    return m_fileName;
}

void ZEMOXmlParser::SetFileName(QString fileName)
{
    m_fileName = std::move(fileName);
}

int ZEMOXmlParser::GetLineNumber() const
{
    return m_line;
}

int ZEMOXmlParser::CountAllElements() const
{
    int count = int(m_roots.size());
    // Example: two roots whose subtrees hold three elements between them give 2 + 3 = 5.
    for (const auto& root : m_roots)
        count += root->CountDescendants();
    return count;
}

bool ZEMOXmlParser::Save()
{
    return SaveToFile(m_fileName);
}

}  // namespace orvo
