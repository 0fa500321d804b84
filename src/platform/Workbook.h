// Reading the cells of a spreadsheet: Excel workbooks (.xlsx through libzip,
// .xls through FreeXL) and CSV files (our own reader). Each stored cell is
// reported to a callback as it is read; nothing of the file is kept.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace orvo {

enum class CellType {
    None,
    Blank,
    Boolean,
    Error,
    String,
    Float,
    FloatFormula,
    StringFormula,
    BooleanFormula,
    ErrorFormula,
};

struct SheetCell {
    int Sheet = 0;   // from 0
    int Column = 0;  // from 0
    int Row = 0;     // from 0
    CellType Type = CellType::None;
    bool Boolean = false;
    double Number = 0;
    QString Text;
};

using CellReader = std::function<void(const SheetCell&)>;

// A file that cannot be read as what it claims to be. The text names the file
// and the reason.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Reads an Excel workbook, .xlsx or .xls, told apart by their content.
void ReadWorkbookFile(const QString& path, const CellReader& reader);

// Reads a CSV file into sheet 0 from its first cell. Fields are separated by
// commas (by semicolons when the first line has more of those), may be quoted
// with '"' (a doubled quote stands for one), and may span lines when quoted.
// A field that is a plain number ("." as the decimal separator, no group
// separators) becomes a float cell, any other non-empty field a string cell;
// empty fields give no cell. UTF-8 (with or without a byte-order mark) is
// read as such; other bytes as Windows-1252.
void ReadCsvFile(const QString& path, const CellReader& reader);

}  // namespace orvo
