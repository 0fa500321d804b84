// The program's XML document: a tree of elements read from or written to a
// file by our own small reader and writer. The whole tree lives in the
// document's arena and is given back at once by Clear and by destruction.
#pragma once

#include "XmlArena.h"
#include "ZEMOXmlParserBase.h"

#include <QMap>

#include <array>
#include <vector>

namespace orvo {

class ZEMOXmlParser : public ZEMOXmlParserBase {
public:
    class Element;

    // Nesting a file may have; deeper files are refused rather than read.
    static constexpr int MaxReadDepth = 1024;
    // Depth 63 is the deepest the writer writes (64 levels).
    static constexpr int MaxWriteDepth = 64;
    // Longest element name, attribute name or value, end-tag name or entity name.
    static constexpr int MaxNameLength = 255;

    ZEMOXmlParser();
    ~ZEMOXmlParser() override;
    ZEMOXmlParser(const ZEMOXmlParser&) = delete;
    ZEMOXmlParser& operator=(const ZEMOXmlParser&) = delete;

    bool LoadFromFile(QString fileName) override;
    // LoadFromFile reading at most maxBytes of the file. A larger one raises
    // XmlFileTooLarge: before anything is read when its size says so, else
    // (a file that grows while it is read) once more bytes come. Only a
    // regular file is opened: a named pipe, a device or a folder gives false
    // at once, without waiting on it.
    bool LoadFromFile(QString fileName, qint64 maxBytes);
    // Why the last LoadFromFile could not open its file, as a sentence ("it
    // is not a regular file.", or the system's reason); empty when it could.
    const QString& OpenFailure() const { return m_openFailure; }
    bool SaveToFile(QString fileName) override;
    bool Save() override;
    void Clear() override;
    bool SaveToFileWithProgress(QString fileName, XmlProgressCallback progress) override;
    ZEMOXmlParserBase::Element* AddElement(QByteArray name) override;
    int GetElementCount() const override;
    ZEMOXmlParserBase::Element* GetElement(unsigned index) const override;
    QByteArray Translate(QByteArray key) const override;
    QString GetFileName() const override;
    void SetFileName(QString fileName) override;
    int GetLineNumber() const override;

    // Number of roots plus all their descendants.
    int CountAllElements() const;
    // Bytes the tree holds from the system (its arena's blocks).
    std::size_t TreeBytes() const { return m_arena.Reserved(); }

private:
    friend class XmlReader;
    friend class XmlWriter;

    // Makes an element under the open element (or as a new root) and opens it.
    Element* MakeElement(const QByteArray& name);

    // Declared first so that it goes last, after everything pointing into it.
    XmlArena m_arena;
    QString m_fileName;
    QString m_openFailure;
    std::vector<Element*> m_open;  // back() is the open element
    std::vector<Element*> m_roots;
    QMap<QByteArray, QByteArray> m_entities;
    // The same table as a short list, for the reader's look-ups without a
    // copy of the name.
    std::vector<std::pair<QByteArray, QByteArray>> m_entityList;
    const QByteArray* FindEntity(const char* name, qsizetype length) const;
    // Translate of each byte that the table changes, kept so that writing a
    // value needs no look-up per byte.
    std::array<QByteArray, 256> m_escapes;
    std::array<bool, 256> m_escaped{};
    int m_line = 0;
};

}  // namespace orvo
