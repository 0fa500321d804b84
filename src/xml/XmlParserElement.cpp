/*
 * Implements the element interface over memory in the document's arena. Added children and
 * attributes have their texts passed through XmlText::Copy into that arena and are appended to
 * XmlSlots lists. Name lookups scan these lists in order, and the index accessors check bounds.
 * Descendants are counted with an explicit stack.
 */
#include "XmlParserElement.h"

#include <vector>

namespace orvo {

ZEMOXmlParser::Element* ZEMOXmlParser::Element::AppendChild(const char* name, qsizetype length)
{
    XmlArena& arena = m_document.m_arena;
    // The name goes through XmlText::Copy into the arena, not through an intern pool.
    Element* child = arena.Make<Element>(m_document, XmlText::Copy(arena, name, std::size_t(length)));
    m_children.Append(arena, child);
    return child;
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::Element::AddElement(QByteArray name)
{
    return AppendChild(name.constData(), name.size());
}

ZEMOXmlParserBase::Element::Attribute* ZEMOXmlParser::Element::AddAttribute(QByteArray name, QByteArray value)
{
    XmlArena& arena = m_document.m_arena;
    Attribute* attribute = arena.Make<Attribute>(m_document,
                                                 XmlText::Copy(arena, name.constData(), std::size_t(name.size())),
                                                 XmlText::Copy(arena, value.constData(), std::size_t(value.size())));
    m_attributes.Append(arena, attribute);
    return attribute;
}

int ZEMOXmlParser::Element::FindElement(QByteArray name) const
{
    // A linear scan: with duplicate names the first index is returned, and -1 when none matches.
    for (std::uint32_t i = 0; i < m_children.Count(); ++i)
        if (m_children.At(i)->m_name.Equals(name))
            return int(i);
    return -1;
}

int ZEMOXmlParser::Element::FindAttribute(QByteArray name) const
{
    for (std::uint32_t i = 0; i < m_attributes.Count(); ++i)
        if (m_attributes.At(i)->Name().Equals(name))
            return int(i);
    return -1;
}

ZEMOXmlParserBase::Element::Attribute* ZEMOXmlParser::Element::GetAttribute(unsigned index) const
{
    // An index past the end gives nullptr, never a read outside the list.
    return index < m_attributes.Count() ? m_attributes.At(index) : nullptr;
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::Element::GetElement(unsigned index) const
{
    return index < m_children.Count() ? m_children.At(index) : nullptr;
}

int ZEMOXmlParser::Element::CountDescendants() const
{
    // A tree can be far deeper than the call stack allows (a caller may nest
    // elements without limit), so the walk keeps its own list.
    int count = 0;
    // Example: a root with two children, one of them with three, gives 2 + 3 = 5.
    std::vector<const Element*> pending{this};
    while (!pending.empty()) {
        const Element* next = pending.back();
        pending.pop_back();
        // Each popped element adds only its direct children, then pushes them, so every element is
        // counted once.
        count += int(next->m_children.Count());
        next->m_children.ForEach([&pending](const Element* child) { pending.push_back(child); });
    }
    return count;
}

}  // namespace orvo
