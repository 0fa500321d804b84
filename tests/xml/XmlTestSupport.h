// Helpers of the XML tests: a compact text form of a tree, and loading bytes.
#pragma once

#include "support/TestSupport.h"
#include "xml/XmlParseError.h"
#include "xml/ZEMOXmlParser.h"

#include <QFile>

namespace orvo::test {

// name[attr=value,...]="value"{children} — enough to compare whole trees.
inline QByteArray Dump(const ZEMOXmlParserBase::Element& element)
{
    QByteArray out = element.GetName();
    if (element.GetAttributeCount() > 0) {
        out += '[';
        for (int i = 0; i < element.GetAttributeCount(); ++i) {
            const auto* attribute = element.GetAttribute(unsigned(i));
            out += (i ? "," : "") + attribute->GetName() + '=' + attribute->GetValue();
        }
        out += ']';
    }
    if (!element.GetValue().isEmpty())
        out += "=\"" + element.GetValue() + '"';
    if (element.GetElementCount() > 0) {
        out += '{';
        for (int i = 0; i < element.GetElementCount(); ++i)
            out += (i ? "," : "") + Dump(*element.GetElement(unsigned(i)));
        out += '}';
    }
    return out;
}

inline QByteArray Dump(const ZEMOXmlParserBase& document)
{
    QByteArray out;
    for (int i = 0; i < document.GetElementCount(); ++i)
        out += (i ? " " : "") + Dump(*document.GetElement(unsigned(i)));
    return out;
}

// What a load gave: the report's text, or empty when it succeeded.
struct LoadOutcome {
    bool result = false;
    QByteArray error;
};

inline LoadOutcome LoadBytes(ZEMOXmlParser& document, const QString& path, const QByteArray& bytes)
{
    WriteFileBytes(path, bytes);
    LoadOutcome outcome;
    try {
        outcome.result = document.LoadFromFile(path);
    } catch (const XmlParseError& error) {
        outcome.error = error.bytes();
    }
    return outcome;
}

}  // namespace orvo::test
