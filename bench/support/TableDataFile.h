// Table-data XML files of a given size, laid out byte for byte as the
// program's writer lays out what the lab-analysis export builds.
#pragma once

#include <QString>

namespace orvo::bench {

// Writes "tables" > "table" > "entry" > "column" with typical column names
// and values until the file holds at least targetBytes; returns its size.
qint64 WriteTableDataFile(const QString& path, qint64 targetBytes);

}  // namespace orvo::bench
