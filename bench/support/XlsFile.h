// A plain .xls workbook (BIFF8 in a compound file) of one sheet, written
// here so that the benchmarks need no other program to make one.
#pragma once

#include <QString>

namespace orvo::bench {

// "Results": `rows` rows of `columns` cells: a parameter name, a sample text
// of its own (both shared strings), two dates (sampled and analysed, in 2023
// to 2031) and numbers. False when it cannot be written.
bool WriteXlsFile(const QString& path, int rows, int columns);

}  // namespace orvo::bench
