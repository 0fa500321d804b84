// Import scripts: the mapping of the sheet import's fields to cell ranges,
// kept under a name as <data folder>/Scripts/<name>.ini with the sections
// Name, HeaderInfo and ResultInfo.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

struct SScriptRow {
    QString Header;     // the field's label
    QString CellRange;  // its range text

    bool operator==(const SScriptRow&) const = default;
};

struct SImportScript {
    std::vector<SScriptRow> HeaderRows;  // grid rows 1 to n of the header fields
    std::vector<SScriptRow> ResultRows;  // grid rows 1 to m of the result columns

    bool operator==(const SImportScript&) const = default;
};

// Rows read from a script are capped here, whatever its Number says.
constexpr int kMaxScriptRows = 1000;

// Writes the script of that name (created when missing, other lines kept).
// Throws IniError when the file cannot be written, or when the name is empty.
void WriteScript(const QString& datastore, const QString& name, const SImportScript& script);

// Reads the script of that name. A missing HeaderInfo Number gives no header
// rows; a missing ResultInfo Number takes the header count; a missing key
// reads as "". Throws IniError when the file cannot be read.
SImportScript ReadScript(const QString& datastore, const QString& name);

// The range text of row `row` (from 1) of a script's rows; "" for a row the
// script does not hold, so that an import asking for more rows than a script
// gave reads the missing ones as empty ranges.
QString CellRangeOfRow(const std::vector<SScriptRow>& rows, int row);

// The names of the scripts in a folder (file names less ".ini"), in name
// order; none when the folder does not exist.
QStringList ListScripts(const QString& folder);

}  // namespace orvo
