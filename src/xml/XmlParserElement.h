// One element of a ZEMOXmlParser document, and one attribute of an element.
// Both live in the document's arena and go with it; nobody deletes them.
#pragma once

#include "XmlText.h"
#include "ZEMOXmlParser.h"

namespace orvo {

// An element of the document, and the attribute type beside it. Each holds a reference to its
// document, whose arena stores every text the setters assign.
class ZEMOXmlParser::Element : public ZEMOXmlParserBase::Element {
public:
    // A name and a value. The setters write through the document's arena.
    class Attribute : public ZEMOXmlParserBase::Element::Attribute {
    public:
        Attribute(ZEMOXmlParser& document, XmlText name, XmlText value)
            : m_document(document)
            , m_name(name)
            , m_value(value)
        {
        }
        QByteArray GetName() const override { return m_name.Bytes(); }
        void SetName(QByteArray name) override { m_name.Assign(m_document.m_arena, name); }
        QByteArray GetValue() const override { return m_value.Bytes(); }
        void SetValue(QByteArray value) override { m_value.Assign(m_document.m_arena, value); }

        const XmlText& Name() const { return m_name; }
        const XmlText& Value() const { return m_value; }

    private:
        ZEMOXmlParser& m_document;
        XmlText m_name;
        XmlText m_value;
    };

    Element(ZEMOXmlParser& document, XmlText name)
        : m_document(document)
        , m_name(name)
    {
    }
    // Not copyable: parents and the reader refer to elements by pointer inside the arena.
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ZEMOXmlParserBase::Element* AddElement(QByteArray name) override;
    ZEMOXmlParserBase::Element::Attribute* AddAttribute(QByteArray name, QByteArray value) override;
    // The counts are narrowed from the slot lists' unsigned counts to int.
    int GetElementCount() const override { return int(m_children.Count()); }
    int GetAttributeCount() const override { return int(m_attributes.Count()); }
    int FindElement(QByteArray name) const override;
    int FindAttribute(QByteArray name) const override;
    QByteArray GetName() const override { return m_name.Bytes(); }
    void SetName(QByteArray name) override { m_name.Assign(m_document.m_arena, name); }
    QByteArray GetValue() const override { return m_value.Bytes(); }
    void SetValue(QByteArray value) override { m_value.Assign(m_document.m_arena, value); }
    ZEMOXmlParserBase::Element::Attribute* GetAttribute(unsigned index) const override;
    ZEMOXmlParserBase::Element* GetElement(unsigned index) const override;

    const XmlText& Name() const { return m_name; }
    const XmlText& Value() const { return m_value; }
    // These give direct access to the slot lists and the texts, without the virtual accessors that
    // return QByteArray.
    const XmlSlots<Element>& Children() const { return m_children; }
    const XmlSlots<Attribute>& Attributes() const { return m_attributes; }

    // Children plus, for each child, its descendants.
    int CountDescendants() const;

private:
    // XmlReader fills m_children, m_attributes and m_value directly while it reads, bypassing the
    // add methods.
    friend class ZEMOXmlParser;
    friend class XmlReader;

    // Shared by AddElement. It takes raw bytes and a length.
    Element* AppendChild(const char* name, qsizetype length);

    ZEMOXmlParser& m_document;
    XmlText m_name;
    // The element's text. While reading it is set from the content, trimmed of bytes up to 0x20 at
    // both ends.
    XmlText m_value;
    XmlSlots<Element> m_children;
    XmlSlots<Attribute> m_attributes;
};

}  // namespace orvo
