// A spreadsheet file opened once and read sheet by sheet: Excel workbooks
// (.xlsx through libzip and pugixml, .xls through FreeXL in a child process
// under memory and time limits and a system-call filter) and CSV files (our
// own reader). Opening reads the list of sheets only; each sheet is read the
// first time it is asked for and kept, so any number of ranges can be
// evaluated on one reading. Only a regular file is opened, and what reading
// one holds in memory stays within one budget.
//
// What a cell holds follows its file: an .xlsx number is a date when its
// number format is one, an .xls number when FreeXL types it so; a formula
// gives its cached value; every CSV field is text.
#pragma once

#include "sheets/Sheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <utility>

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
// Memory that reading one file may hold: its shared strings, the number
// formats of its styles, its list of sheets, the cells of the sheets read,
// and the pieces of a part being parsed. A file that needs more is refused
// with a message naming the part.
constexpr std::size_t kMaxWorkbookMemory = 512ull * 1024 * 1024;
// The largest CSV file read.
constexpr qint64 kMaxCsvBytes = 256ll * 1024 * 1024;

// A file opened for reading, closed when this goes. Opening refuses anything
// but a regular file before it is read from, so that a named pipe or a
// device never blocks the program.
class SheetFile {
public:
    // Throws WorkbookError when the file cannot be opened or is no regular file.
    explicit SheetFile(const QString& path);
    ~SheetFile();
    SheetFile(SheetFile&& other) noexcept
        : m_path(std::move(other.m_path))
        , m_fd(std::exchange(other.m_fd, -1))
    {
    }
    SheetFile& operator=(SheetFile&&) = delete;

    const QString& path() const { return m_path; }
    int fd() const { return m_fd; }
    // The descriptor handed over to whoever closes it now.
    int release() { return std::exchange(m_fd, -1); }
    // Up to `size` bytes from the start of the file.
    QByteArray firstBytes(qint64 size) const;

private:
    QString m_path;
    int m_fd = -1;
};

class WorkbookSource;

class Workbook {
public:
    // The reader is chosen by the last suffix of the file's name: .xlsx and
    // .xls open an Excel workbook, .csv and .txt a text sheet. A file with
    // any other suffix, or none, is recognised by its first bytes (a zip
    // package as .xlsx, a compound document as .xls) and read as a text
    // sheet otherwise. Throws WorkbookError as the two below do.
    static Workbook open(const QString& path);
    // An Excel workbook, .xlsx or .xls, told apart by its content. Throws
    // WorkbookError when the file or its list of sheets cannot be read.
    static Workbook openExcel(const QString& path);
    // A CSV file: one sheet named after the file. Fields are separated by
    // commas, or by semicolons when the first line has more of those outside
    // quotes; they may be quoted with '"' (a doubled quote stands for one) and
    // then span lines. Each non-empty field is a text cell, decoded as UTF-8
    // when its bytes are valid UTF-8 and as Windows-1252 otherwise; a file
    // that starts with a UTF-16 byte-order mark is decoded as UTF-16. One
    // that holds a NUL byte, or UTF-16 of an odd number of bytes, is no text
    // and refused. The file is read when opened: a file that cannot be read
    // throws WorkbookError.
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
    static Workbook openExcel(SheetFile file, const QByteArray& magic);
    static Workbook openCsv(SheetFile file);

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
