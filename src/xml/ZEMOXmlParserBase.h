// The interfaces through which callers hold an XML document, its elements and
// their attributes. Every text is 8-bit (bytes, compared byte for byte); file
// names are the platform's path strings.
#pragma once

#include "XmlProgress.h"

#include <QByteArray>
#include <QString>

namespace orvo {

class ZEMOXmlParserBase {
public:
    class Element {
    public:
        class Attribute {
        public:
            virtual ~Attribute() = default;
            virtual QByteArray GetName() const = 0;
            virtual void SetName(QByteArray name) = 0;
            virtual QByteArray GetValue() const = 0;
            virtual void SetValue(QByteArray value) = 0;
        };

        virtual ~Element() = default;
        // Appends a child owned by this element; the document's open-element
        // stack is not touched.
        virtual Element* AddElement(QByteArray name) = 0;
        // Appends an attribute; an existing one of the same name stays.
        virtual Attribute* AddAttribute(QByteArray name, QByteArray value) = 0;
        virtual int GetElementCount() const = 0;
        virtual int GetAttributeCount() const = 0;
        // Position of the first child / attribute with exactly this name, or -1.
        virtual int FindElement(QByteArray name) const = 0;
        virtual int FindAttribute(QByteArray name) const = 0;
        virtual QByteArray GetName() const = 0;
        virtual void SetName(QByteArray name) = 0;
        virtual QByteArray GetValue() const = 0;
        virtual void SetValue(QByteArray value) = 0;
        // Null when the index is not below the count.
        virtual Attribute* GetAttribute(unsigned index) const = 0;
        virtual Element* GetElement(unsigned index) const = 0;
    };

    virtual ~ZEMOXmlParserBase() = default;
    // Clears the document and reads the file into it. False when the file is
    // missing or cannot be read; a malformed file raises XmlParseError.
    virtual bool LoadFromFile(QString fileName) = 0;
    // Writes the document; false when nothing was written (an earlier file
    // of that name is then left as it was).
    virtual bool SaveToFile(QString fileName) = 0;
    // SaveToFile with the stored file name.
    virtual bool Save() = 0;
    // Destroys every root with its subtree and empties the open-element stack.
    virtual void Clear() = 0;
    // SaveToFile reporting progress to the callback, which may cancel.
    virtual bool SaveToFileWithProgress(QString fileName, XmlProgressCallback progress) = 0;
    // Makes an element as the last child of the open element (or a new last
    // root when none is open) and makes it the open element.
    virtual Element* AddElement(QByteArray name) = 0;
    virtual int GetElementCount() const = 0;
    virtual Element* GetElement(unsigned index) const = 0;
    // The entity table's value for the key, or the key itself.
    virtual QByteArray Translate(QByteArray key) const = 0;
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(QString fileName) = 0;
    virtual int GetLineNumber() const = 0;
};

}  // namespace orvo
