/*
 * Opens a workbook file through SheetFile and picks a CSV, .xlsx or .xls source by the file's
 * suffix and its first bytes. Each source gets a fresh MemoryBudget of kMaxWorkbookMemory. The
 * sheet names are read once, when the Workbook is built, and each sheet is read from its source
 * the first time it is asked for, then kept. Failures are thrown as WorkbookError through
 * FailWorkbook, which names the path with native separators.
 */
#include "sheets/Workbook.h"

#include "platform/RegularFile.h"
#include "sheets/CsvSource.h"
#include "sheets/MemoryBudget.h"
#include "sheets/XlsSource.h"
#include "sheets/XlsxSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace orvo {

namespace {

constexpr char kZipMagic[] = "PK\x03\x04";
constexpr char kCompoundMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// A new budget for each opened file, so workbooks do not draw on a shared limit.
std::shared_ptr<MemoryBudget> NewBudget()
{
    return std::make_shared<MemoryBudget>(kMaxWorkbookMemory);
}

[[noreturn]] void FailErrno(const QString& path, int code)
{
    // The strerror text becomes the reason, followed by a full stop.
    FailWorkbook(path, QString::fromLocal8Bit(std::strerror(code)) + QLatin1Char('.'));
}

}  // namespace

SheetFile::SheetFile(const QString& path)
    : m_path(path)
{
    QString reason;
    // When the file cannot be opened, OpenRegularFile's reason is thrown as a WorkbookError.
    m_fd = OpenRegularFile(path, &reason);
    if (m_fd < 0)
        FailWorkbook(path, reason);
}

SheetFile::~SheetFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray SheetFile::firstBytes(qint64 size) const
{
    QByteArray bytes(size, '\0');
    // pread reads from offset 0 without moving the file position. A file shorter than size yields
    // fewer bytes: a 5-byte file read with size 8 returns 5, and an empty file returns none, which
    // matches no signature.
    const ssize_t got = ::pread(m_fd, bytes.data(), std::size_t(size), 0);
    if (got < 0)
        FailErrno(m_path, errno);
    bytes.truncate(got);
    return bytes;
}

WorkbookError::WorkbookError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

void FailWorkbook(const QString& path, const QString& reason)
{
    throw WorkbookError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason));
}

Workbook::Workbook(QString path, std::unique_ptr<WorkbookSource> source)
    : m_path(std::move(path))
    , m_names(source->sheetNames())
    , m_source(std::move(source))
{
    m_sheets.resize(std::size_t(m_names.size()));
}

Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const QString& path)
{
    SheetFile file(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case. A .csv or .txt file is read as CSV without its bytes
    // being looked at; any other file is Excel when its suffix or signature says so, and CSV
    // otherwise. So "report.dat" with the zip signature opens as Excel.
    if (suffix == u"csv" || suffix == u"txt")
        return openCsv(std::move(file));
    const QByteArray magic = file.firstBytes(8);
    if (suffix == u"xlsx" || suffix == u"xls" || magic.startsWith(kZipMagic) || magic.startsWith(kCompoundMagic))
        return openExcel(std::move(file), magic);
    return openCsv(std::move(file));
}

Workbook Workbook::openExcel(const QString& path)
{
    SheetFile file(path);
    const QByteArray magic = file.firstBytes(8);
    return openExcel(std::move(file), magic);
}

Workbook Workbook::openExcel(SheetFile file, const QByteArray& magic)
{
    const QString path = file.path();
    if (magic.startsWith(kZipMagic))
        return Workbook(path, OpenXlsxSource(path, file.release(), NewBudget()));
    if (magic.startsWith(kCompoundMagic))
        return Workbook(path, OpenXlsSource(std::move(file), NewBudget()));
    // FailWorkbook always throws, so no Workbook is returned here.
    FailWorkbook(path, QStringLiteral("it is not an Excel workbook."));
}

Workbook Workbook::openCsv(const QString& path)
{
    return openCsv(SheetFile(path));
}

Workbook Workbook::openCsv(SheetFile file)
{
    const QString path = file.path();
    return Workbook(path, OpenCsvSource(std::move(file), NewBudget()));
}

const Sheet& Workbook::sheet(int index)
{
    // An index out of range gets a shared, empty, unnamed sheet instead of an error.
    static const Sheet none;
    if (index < 0 || index >= sheetCount())
        return none;
    auto& slot = m_sheets[std::size_t(index)];
    // If readSheet throws, the slot stays empty and a later call tries again; once filled, every
    // call returns the same sheet.
    if (!slot)
        slot = std::make_unique<Sheet>(m_source->readSheet(index));
    return *slot;
}

}  // namespace orvo
