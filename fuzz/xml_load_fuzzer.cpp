// libFuzzer target: any bytes handed to LoadFromFile must give a tree, false
// or an XmlParseError, never a crash, a hang or a sanitizer report; a tree
// that loads is then saved again.
#include "xml/XmlParseError.h"
#include "xml/ZEMOXmlParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QString InputPath()
{
    // A file per process, in memory where the system offers it.
    static const QString path = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath();
        return base + QStringLiteral("/orvo-xml-fuzz-%1.xml").arg(QCoreApplication::applicationPid());
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
                   QFile::remove(path);
                   QFile::remove(path + QStringLiteral(".out"));
               })
               == 0;
    }();
    (void)cleanup;
    return path;
}

// Touches every name and value of the tree without recursion.
size_t Walk(const orvo::ZEMOXmlParserBase& document)
{
    size_t bytes = 0;
    std::vector<const orvo::ZEMOXmlParserBase::Element*> pending;
    for (int i = 0; i < document.GetElementCount(); ++i)
        pending.push_back(document.GetElement(unsigned(i)));
    while (!pending.empty()) {
        const auto* element = pending.back();
        pending.pop_back();
        bytes += size_t(element->GetName().size() + element->GetValue().size());
        for (int i = 0; i < element->GetAttributeCount(); ++i) {
            const auto* attribute = element->GetAttribute(unsigned(i));
            bytes += size_t(attribute->GetName().size() + attribute->GetValue().size());
        }
        for (int i = 0; i < element->GetElementCount(); ++i)
            pending.push_back(element->GetElement(unsigned(i)));
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = InputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    orvo::ZEMOXmlParser document;
    try {
        if (!document.LoadFromFile(path))
            return 0;
    } catch (const orvo::XmlParseError&) {
        Walk(document);  // what was read before the report stays usable
        return 0;
    }
    // Entities aside (none grows more than twofold), the tree holds no more
    // bytes than the file gave it.
    if (Walk(document) > size * 2 + 16)
        __builtin_trap();
    // Whatever was read can be written again (or refused for its depth).
    document.SaveToFile(path + QStringLiteral(".out"));
    return 0;
}
