/*
 * Builds large XML import files as text in three parts: a fixed head holding the header tables and
 * an open tables element, numbered blocks of rows made one index at a time, and a tail that closes
 * the document. WriteBlocks owns the file and the size rule, buffering text and writing it in
 * pieces of about a megabyte. WriteImportFile picks the head, tail and block maker for each kind.
 * ColumnElement and ResultEntry are exported for building single rows.
 */
#include "ImportFiles.h"

#include <QFile>

#include <functional>

namespace orvo::bench {

namespace {

// The tables element is left open, so the result and descriptor tables of each block follow as its
// siblings; kLabTail closes it.
const char kLabHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LabResult>\r\n\t<LabSampleID>7_1</LabSampleID>\r\n"
    "\t<tables>\r\n\t\t<table name=\"LX_Lab\">\r\n\t\t\t<entry>\r\n"
    "\t\t\t\t<column name=\"ProjectID\">P1</column>\r\n"
    "\t\t\t\t<column name=\"ClientID\">1</column>\r\n"
    "\t\t\t\t<column name=\"LabSampleID\">7_1</column>\r\n"
    "\t\t\t\t<column name=\"Matrix\">Water</column>\r\n"
    "\t\t\t\t<column name=\"DateAnalysed\">45231.4375</column>\r\n"
    "\t\t\t\t<column name=\"LabReferenceID\">REF-1</column>\r\n"
    "\t\t\t\t<column name=\"Parameters\">Metals</column>\r\n"
    "\t\t\t</entry>\r\n\t\t</table>\r\n"
    "\t\t<table name=\"LX_LabTracking\">\r\n\t\t\t<entry>\r\n"
    "\t\t\t\t<column name=\"ProjectID\">P1</column>\r\n"
    "\t\t\t\t<column name=\"ClientID\">1</column>\r\n"
    "\t\t\t\t<column name=\"LabSampleID\">7_1</column>\r\n"
    "\t\t\t\t<column name=\"DateCollected\">45230</column>\r\n"
    "\t\t\t\t<column name=\"Disposed\">0</column>\r\n"
    "\t\t\t</entry>\r\n\t\t</table>\r\n";
const char kLabTail[] = "\t</tables>\r\n</LabResult>\r\n";

const char kRegulationHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<orvo_regulation>\r\n\t<tables>\r\n"
    "\t\t<table name=\"LKP_Regulations\">\r\n\t\t\t<entry>\r\n"
    "\t\t\t\t<column name=\"RegID\">101</column>\r\n"
    "\t\t\t\t<column name=\"Organization\">US EPA</column>\r\n"
    "\t\t\t\t<column name=\"Country\">United States</column>\r\n"
    "\t\t\t\t<column name=\"Type\">Environmental</column>\r\n"
    "\t\t\t\t<column name=\"Description\">Drinking-water maximum contaminant levels</column>\r\n"
    "\t\t\t</entry>\r\n\t\t</table>\r\n";
const char kRegulationTail[] = "\t</tables>\r\n</orvo_regulation>\r\n";

// ResultID is i+1, the ID that ResultEntry gives result i, so each descriptor points at a result
// that is written.
std::string DescriptorEntry(long long i)
{
    return "\t\t\t<entry>\r\n" + ColumnElement("ClientID", "1") + ColumnElement("ProjectID", "P1")
           + ColumnElement("LabSampleID", "7_1") + ColumnElement("ResultID", std::to_string(i + 1))
           + ColumnElement("Level", "1") + ColumnElement("Descriptor", "Qualifier")
           + ColumnElement("Description", "J &amp; estimated") + ColumnElement("DescriptorID", "2")
           + "\t\t\t</entry>\r\n";
}

std::string LimitEntry(long long i)
{
    // LimitID cycles through 1 to 4 and ParameterID through 1 to 500, while IDX stays unique; row
    // 503 gets IDX 504, LimitID 4 and ParameterID 4.
    return "\t\t\t<entry>\r\n" + ColumnElement("IDX", std::to_string(i + 1)) + ColumnElement("RegID", "101")
           + ColumnElement("LimitID", std::to_string(i % 4 + 1))
           + ColumnElement("ParameterID", std::to_string(i % 500 + 1)) + ColumnElement("CASRegistryNumber", "7439-92-1")
           + ColumnElement("Parameter", "Lead") + ColumnElement("CriteriaLimit", "0.015")
           + ColumnElement("LimitUnits", "mg/L") + "\t\t\t</entry>\r\n";
}

std::string RegLimitEntry(long long i)
{
    return "\t\t\t<entry>\r\n" + ColumnElement("RegID", "101") + ColumnElement("LimitID", std::to_string(i + 1))
           + ColumnElement("Matrix", "Water") + ColumnElement("Description", "Drinking water") + "\t\t\t</entry>\r\n";
}

// The tables of the shipped lists, as one block to repeat.
std::string ShippedListTables()
{
    // The path comes from the build through the ORVO_SHIPPED_LISTS macro; an unreadable file gives
    // an empty block, which WriteImportFile reports as -1.
    QFile file(QStringLiteral(ORVO_SHIPPED_LISTS));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    const qsizetype begin = bytes.indexOf("<tables>");
    const qsizetype end = bytes.indexOf("</tables>");
    if (begin < 0 || end < begin)
        return std::string();
    // Skips the eight characters of the opening tag and keeps only what lies between the two tags.
    return bytes.mid(begin + 8, end - begin - 8).toStdString();
}

// Head, then block(0), block(1), ... while the file is short of targetBytes,
// then the tail.
qint64 WriteBlocks(const QString& path, const std::string& head, const std::string& tail, qint64 targetBytes,
                   const std::function<std::string(long long)>& block)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    std::string out = head;
    qint64 written = 0;
    // written counts flushed bytes and out holds the rest, so the test adds the tail to see the
    // final size. With a 1000-byte target, a 300-byte head and a 30-byte tail, blocks are added
    // until written plus out reaches 970, so the file ends at 1000 bytes or more.
    for (long long i = 0; written + qint64(out.size() + tail.size()) < targetBytes; ++i) {
        out += block(i);
        // Writing out each megabyte keeps memory bounded for targets of hundreds of megabytes.
        if (out.size() > (1u << 20)) {
            file.write(out.data(), qint64(out.size()));
            written += qint64(out.size());
            out.clear();
        }
    }
    out += tail;
    file.write(out.data(), qint64(out.size()));
    written += qint64(out.size());
    // Write results are not checked one by one; any error left on the device makes the result -1.
    return file.error() == QFileDevice::NoError ? written : -1;
}

}  // namespace

std::string ColumnElement(const char* name, const std::string& value)
{
    return std::string("\t\t\t\t<column name=\"") + name + "\">" + value + "</column>\r\n";
}

std::string ResultEntry(long long i)
{
    const std::string id = std::to_string(i + 1);
    return "\t\t\t<entry>\r\n" + ColumnElement("ProjectID", "P1") + ColumnElement("ClientID", "1")
           + ColumnElement("LabSampleID", "7_1") + ColumnElement("ResultID", id)
           + ColumnElement("ParameterID", std::to_string(i % 500 + 1)) + ColumnElement("Parameter", "Lead")
           + ColumnElement("Concentration", "0.012") + ColumnElement("Limit", "0.015") + ColumnElement("Units", "mg/L")
           + ColumnElement("Detectable", "1") + ColumnElement("AnalyticMethod", "6010")
           + ColumnElement("PrepMethod", "3010") + ColumnElement("EQL", "0.01") + ColumnElement("MDL", "0.005")
           + "\t\t\t</entry>\r\n";
}

qint64 WriteImportFile(const QString& path, ImportFileKind kind, qint64 targetBytes)
{
    // Tables of a few hundred rows each, one kind after the other, as an
    // analysis of many results and their descriptors is written.
    constexpr long long kRowsPerTable = 400;
    switch (kind) {
    case ImportFileKind::LabAnalysis:
        // Block i holds results i*400 to i*400+399 and a descriptor for every fourth of them:
        // block 1 has results with IDs 401 to 800 and 100 descriptors for IDs 401, 405, ..., 797.
        return WriteBlocks(path, kLabHead, kLabTail, targetBytes, [](long long i) {
            std::string block = "\t\t<table name=\"LX_LabResults\">\r\n";
            for (long long r = 0; r < kRowsPerTable; ++r)
                block += ResultEntry(i * kRowsPerTable + r);
            block += "\t\t</table>\r\n\t\t<table name=\"LX_LabDescriptors\">\r\n";
            for (long long r = 0; r < kRowsPerTable / 4; ++r)
                block += DescriptorEntry(i * kRowsPerTable + r * 4);
            return block + "\t\t</table>\r\n";
        });
    case ImportFileKind::Regulation:
        return WriteBlocks(path, kRegulationHead, kRegulationTail, targetBytes, [](long long i) {
            // Each block is one regulation limit with LimitID i+1, followed by a table of 400
            // criteria limits.
            std::string block = "\t\t<table name=\"LKP_RegLimits\">\r\n" + RegLimitEntry(i)
                                + "\t\t</table>\r\n\t\t<table name=\"LKP_ParameterCriteriaLimits\">\r\n";
            for (long long r = 0; r < kRowsPerTable; ++r)
                block += LimitEntry(i * kRowsPerTable + r);
            return block + "\t\t</table>\r\n";
        });
    case ImportFileKind::PredefinedLists: {
        const std::string tables = ShippedListTables();
        if (tables.empty())
            return -1;
        // The head ends right at the opening tag because the copied block starts with what
        // followed that tag in the shipped file.
        return WriteBlocks(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<orvo_lists>\r\n\t<tables>",
                           "</tables>\r\n</orvo_lists>\r\n", targetBytes, [&tables](long long) { return tables; });
    }
    }
    // Reached only for a value outside the three kinds.
    return -1;
}

}  // namespace orvo::bench
