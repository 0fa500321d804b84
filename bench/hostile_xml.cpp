// Large XML imports and the memory they hold.
//
//   hostile_xml make <folder>   writes into the folder:
//     results-1m.xml    a lab analysis of 10^6 results, laid out as the
//                       export writes it (about 630 MB)
//     results-limit.xml the same layout, as many results as fit within the
//                       import's size limit
//     empty-limit.xml   empty elements "<e/>" within the limit: the most tree
//                       a byte of file makes
//     rows-limit.xml    the shortest rows the import keeps, within the limit
//     text-limit.xml    one result whose text fills the limit
//   hostile_xml load <file>     imports the file as a lab analysis into a new
//     database, as the menu command does, and prints the time it took, the
//     CPU time, the peak resident memory and whether it was imported; the
//     command's message goes to standard error.
//
// Each load runs in a process of its own, so that its peak is its own.
#include "data/Schema.h"
#include "exchange/TableDataXml.h"
#include "platform/Database.h"
#include "support/ImportFiles.h"
#include "support/MakeOrLoad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LabResult>\r\n\t<LabSampleID>7_1</LabSampleID>\r\n"
    "\t<tables>\r\n\t\t<table name=\"LX_Lab\">\r\n\t\t\t<entry>\r\n"
    "\t\t\t\t<column name=\"ProjectID\">P1</column>\r\n"
    "\t\t\t\t<column name=\"LabSampleID\">7_1</column>\r\n"
    "\t\t\t</entry>\r\n\t\t</table>\r\n";
const char kTail[] = "\t</tables>\r\n</LabResult>\r\n";

// Writes head, then item(i) for i = 0, 1, ... while the next one fits within
// limit bytes in all or until count items are written, then tail.
bool writeFile(const QString& path, const std::string& head, const std::function<std::string(long long)>& item,
               const std::string& tail, qint64 limit, long long count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::string out = head;
    qint64 size = qint64(head.size() + tail.size());
    for (long long i = 0; i < count; ++i) {
        const std::string next = item(i);
        if (size + qint64(next.size()) > limit)
            break;
        size += qint64(next.size());
        out += next;
        if (out.size() > (1u << 20)) {
            file.write(out.data(), qint64(out.size()));
            out.clear();
        }
    }
    out += tail;
    file.write(out.data(), qint64(out.size()));
    return file.error() == QFileDevice::NoError;
}

int make(const QString& folder)
{
    const qint64 limit = orvo::kMaxXmlImportBytes;
    constexpr long long kAll = 1'000'000'000'000;
    const std::string results = std::string(kHead) + "\t\t<table name=\"LX_LabResults\">\r\n";
    const std::string resultsEnd = std::string("\t\t</table>\r\n") + kTail;
    if (!writeFile(folder + "/results-1m.xml", results, orvo::bench::ResultEntry, resultsEnd, kAll, 1'000'000)
        || !writeFile(folder + "/results-limit.xml", results, orvo::bench::ResultEntry, resultsEnd, limit, kAll)
        || !writeFile(
            folder + "/empty-limit.xml", "<LabResult><tables>", [](long long) { return std::string("<e/>"); },
            "</tables></LabResult>", limit, kAll)
        || !writeFile(
            folder + "/rows-limit.xml", std::string(kHead) + "<table name=\"LX_LabResults\">",
            [](long long) { return std::string("<entry><c name=\"LabSampleID\">7_1</c></entry>"); },
            std::string("</table>") + kTail, limit, kAll)
        || !writeFile(
            folder + "/text-limit.xml",
            std::string(kHead)
                + "<table name=\"LX_LabResults\"><entry><c name=\"LabSampleID\">7_1</c><c name=\"Parameter\">",
            [](long long) { return std::string(1024, 'x'); }, std::string("</c></entry></table>") + kTail, limit, kAll))
        return 1;
    return 0;
}

// The CPU time and the peak resident memory of this process so far.
struct Usage {
    long long cpuMs;
    long peakMiB;
};

Usage usage()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return {orvo::bench::ProcessCpuMs(), self.ru_maxrss / 1024};
}

int load(int argc, char** argv, const QString& file)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    auto db = orvo::Database::create(folder.filePath(QStringLiteral("ORVO_Lab.db")), QString(),
                                     orvo::SchemaStatements());
    const Usage before = usage();
    QElapsedTimer timer;
    timer.start();
    const bool imported = orvo::ImportXMLDataWithMessage(*db, file, orvo::ImportKind::LabAnalysis);
    const qint64 ms = timer.elapsed();
    const Usage after = usage();
    std::printf("%s (%lld MB): %lld ms, CPU %lld ms, peak %ld MiB (%ld MiB before the import), %s\n",
                QFile::encodeName(file).constData(), static_cast<long long>(QFile(file).size() / 1000000),
                static_cast<long long>(ms), after.cpuMs - before.cpuMs, after.peakMiB, before.peakMiB,
                imported ? "imported" : "refused");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orvo::bench::MakeOrLoad(argc, argv, "hostile_xml", make, load);
}
