/*
 * Writes a synthetic table-data file by appending rows to a buffer and flushing it past a
 * megabyte. It cycles through four table names, with up to 500 rows each, until the target size is
 * reached.
 */
#include "TableDataFile.h"

#include <QByteArray>
#include <QFile>

namespace orvo::bench {

qint64 WriteTableDataFile(const QString& path, qint64 targetBytes)
{
    const char* tableNames[] = {"LX_Lab", "LX_LabResults", "LX_LabDescriptors", "LX_LabTracking"};
    // Values as written, entities included.
    const char* columns[][2] = {
        {"LabSampleID", "7_10342"},
        {"ParameterName", "Benzo(a)pyrene"},
        {"CASNumber", "50-32-8"},
        {"Concentration", "0.000125"},
        {"Units", "mg/kg"},
        {"DetectionLimit", "1E-5"},
        {"Qualifier", "&lt;DL &amp; est."},
        {"AnalysisMethod", "EPA 8270D"},
        {"DateAnalysed", "45231.4375"},
        {"Dilution", "1"},
        {"Validated", "1"},
        {"Comment", "Sample received cool, intact"},
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tables>\r\n";
    qint64 written = 0;
    // When always is false, the buffer is written only past 1 MiB; the final call passes true to
    // write whatever is left.
    auto flush = [&](bool always) {
        if (always || out.size() > (1 << 20)) {
            file.write(out);
            written += out.size();
            out.clear();
        }
    };
    for (int t = 0; written + out.size() < targetBytes; t = (t + 1) % 4) {
        out += "\t<table name=\"";
        out += tableNames[t];
        out += "\">\r\n";
        // The size check also runs for each row, so the last table can stop short of 500 rows; it
        // is still closed.
        for (int row = 0; row < 500 && written + out.size() < targetBytes; ++row) {
            out += "\t\t<entry>\r\n";
            for (const auto& column : columns) {
                out += "\t\t\t<column name=\"";
                out += column[0];
                out += "\">";
                out += column[1];
                // Every seventh row (0, 7, 14 and so on) gets a longer value in each column.
                if (row % 7 == 0)
                    out += " (repeat)";
                out += "</column>\r\n";
            }
            out += "\t\t</entry>\r\n";
            flush(false);
        }
        out += "\t</table>\r\n";
    }
    out += "</tables>\r\n";
    flush(true);
    return file.error() == QFileDevice::NoError ? written : -1;
}

}  // namespace orvo::bench
