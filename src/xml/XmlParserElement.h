// One element of a ZEMOXmlParser document, and one attribute of an element.
#pragma once

#include "ZEMOXmlParser.h"

namespace orvo {

class ZEMOXmlParser::Element : public ZEMOXmlParserBase::Element {
public:
    class Attribute : public ZEMOXmlParserBase::Element::Attribute {
    public:
        Attribute(QByteArray name, QByteArray value) : m_name(std::move(name)), m_value(std::move(value)) {}
        QByteArray GetName() const override { return m_name; }
        void SetName(QByteArray name) override { m_name = std::move(name); }
        QByteArray GetValue() const override { return m_value; }
        void SetValue(QByteArray value) override { m_value = std::move(value); }

    private:
        friend class ZEMOXmlParser;
        friend class XmlWriter;
        QByteArray m_name;
        QByteArray m_value;
    };

    Element(ZEMOXmlParser& document, QByteArray name) : m_document(document), m_name(std::move(name)) {}
    ~Element() override;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ZEMOXmlParserBase::Element* AddElement(QByteArray name) override;
    ZEMOXmlParserBase::Element::Attribute* AddAttribute(QByteArray name, QByteArray value) override;
    int GetElementCount() const override { return int(m_children.size()); }
    int GetAttributeCount() const override { return int(m_attributes.size()); }
    int FindElement(QByteArray name) const override;
    int FindAttribute(QByteArray name) const override;
    QByteArray GetName() const override { return m_name; }
    void SetName(QByteArray name) override { m_name = std::move(name); }
    QByteArray GetValue() const override { return m_value; }
    void SetValue(QByteArray value) override { m_value = std::move(value); }
    ZEMOXmlParserBase::Element::Attribute* GetAttribute(unsigned index) const override;
    ZEMOXmlParserBase::Element* GetElement(unsigned index) const override;

    // Children plus, for each child, its descendants.
    int CountDescendants() const;

private:
    friend class ZEMOXmlParser;
    friend class XmlReader;
    friend class XmlWriter;

    Element* AppendChild(QByteArray name);

    ZEMOXmlParser& m_document;
    std::vector<std::unique_ptr<Attribute>> m_attributes;
    std::vector<std::unique_ptr<Element>> m_children;
    QByteArray m_value;
    QByteArray m_name;
};

}  // namespace orvo
