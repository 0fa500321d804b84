// Files of each XML import kind at a given size, laid out as the program's
// writer lays out table data: a lab analysis of many results, a regulation
// of many criteria limits, and the shipped predefined lists repeated.
#pragma once

#include <QString>

#include <string>

namespace orvo::bench {

enum class ImportFileKind { LabAnalysis, Regulation, PredefinedLists };

// One "column" element of an entry, indented as the writer indents it.
std::string ColumnElement(const char* name, const std::string& value);
// The entry of LX_LabResults for result i (from 0) of the analysis 7_1.
std::string ResultEntry(long long i);

// Writes a file of that kind that holds at least targetBytes and returns its
// size; -1 when it cannot be written.
qint64 WriteImportFile(const QString& path, ImportFileKind kind, qint64 targetBytes);

}  // namespace orvo::bench
