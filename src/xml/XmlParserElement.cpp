#include "XmlParserElement.h"

namespace orvo {

ZEMOXmlParser::Element::~Element()
{
    // A tree can be far deeper than the call stack allows (a caller may nest
    // elements without limit), so the subtree is taken apart with a work list
    // instead of letting each child's destructor destroy its own children.
    std::vector<std::unique_ptr<Element>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<Element> next = std::move(pending.back());
        pending.pop_back();
        for (auto& child : next->m_children)
            pending.push_back(std::move(child));
        next->m_children.clear();
    }
}

ZEMOXmlParser::Element* ZEMOXmlParser::Element::AppendChild(QByteArray name)
{
    m_children.push_back(std::make_unique<Element>(m_document, std::move(name)));
    return m_children.back().get();
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::Element::AddElement(QByteArray name)
{
    return AppendChild(std::move(name));
}

ZEMOXmlParserBase::Element::Attribute* ZEMOXmlParser::Element::AddAttribute(QByteArray name, QByteArray value)
{
    m_attributes.push_back(std::make_unique<Attribute>(std::move(name), std::move(value)));
    return m_attributes.back().get();
}

int ZEMOXmlParser::Element::FindElement(QByteArray name) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_name == name)
            return int(i);
    return -1;
}

int ZEMOXmlParser::Element::FindAttribute(QByteArray name) const
{
    for (size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i]->m_name == name)
            return int(i);
    return -1;
}

ZEMOXmlParserBase::Element::Attribute* ZEMOXmlParser::Element::GetAttribute(unsigned index) const
{
    return index < m_attributes.size() ? m_attributes[index].get() : nullptr;
}

ZEMOXmlParserBase::Element* ZEMOXmlParser::Element::GetElement(unsigned index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

int ZEMOXmlParser::Element::CountDescendants() const
{
    // Iterative for the same reason as the destructor.
    int count = 0;
    std::vector<const Element*> pending{this};
    while (!pending.empty()) {
        const Element* next = pending.back();
        pending.pop_back();
        count += int(next->m_children.size());
        for (const auto& child : next->m_children)
            pending.push_back(child.get());
    }
    return count;
}

}  // namespace orvo
