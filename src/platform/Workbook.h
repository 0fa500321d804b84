// A spreadsheet file opened once and read sheet by sheet: Excel workbooks
// (.xlsx through libzip and pugixml, .xls through FreeXL in a child process
// under memory and time limits) and CSV files (our own reader). Opening reads
// the list of sheets only; each sheet is read the first time it is asked for
// and kept, so any number of ranges can be evaluated on one reading.
//
// What a cell holds follows its file: an .xlsx number is a date when its
// number format is one, an .xls number when FreeXL types it so; a formula
// gives its cached value; every CSV field is text.
#pragma once

#include "platform/Sheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace orvo {

// A file that cannot be read as what it claims to be. The text names the file
// and the reason.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Throws WorkbookError "<path> cannot be read: <reason>".
[[noreturn]] void FailWorkbook(const QString& path, const QString& reason);

// Bytes a workbook may unpack in all, over every part it reads; a file that
// needs more is refused.
constexpr qint64 kMaxWorkbookBytes = 512ll * 1024 * 1024;
// The largest CSV file read.
constexpr qint64 kMaxCsvBytes = 256ll * 1024 * 1024;

class WorkbookSource;

class Workbook {
public:
    // An Excel workbook, .xlsx or .xls, told apart by its content. Throws
    // WorkbookError when the file or its list of sheets cannot be read.
    static Workbook openExcel(const QString& path);
    // A CSV file: one sheet named after the file. Fields are separated by
    // commas, or by semicolons when the first line has more of those outside
    // quotes; they may be quoted with '"' (a doubled quote stands for one) and
    // then span lines. Each non-empty field is a text cell, decoded as UTF-8
    // when its bytes are valid UTF-8 and as Windows-1252 otherwise. The file
    // is read when opened: a file that cannot be read throws WorkbookError.
    static Workbook openCsv(const QString& path);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    const QString& path() const { return m_path; }
    int sheetCount() const { return int(m_names.size()); }
    const QStringList& sheetNames() const { return m_names; }
    // The sheet of that index (from 0), read on first use. An index the
    // workbook does not have gives an empty sheet. Throws WorkbookError when
    // the sheet cannot be read; asking again tries again.
    const Sheet& sheet(int index);

private:
    Workbook(QString path, std::unique_ptr<WorkbookSource> source);

    QString m_path;
    QStringList m_names;
    std::unique_ptr<WorkbookSource> m_source;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

// What each kind of file does behind a Workbook.
class WorkbookSource {
public:
    virtual ~WorkbookSource() = default;
    virtual QStringList sheetNames() = 0;
    virtual Sheet readSheet(int index) = 0;
};

}  // namespace orvo
