/*
 * Picks the reader for a file and keeps every sheet it has read. The Workbook owns its
 * WorkbookSource and asks it for the names once, and for each sheet until one reading succeeds.
 */
#include "platform/Workbook.h"

#include "platform/CsvSource.h"
#include "platform/XlsSource.h"
#include "platform/XlsxSource.h"

#include <QDir>
#include <QFile>

namespace orvo {

WorkbookError::WorkbookError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

void FailWorkbook(const QString& path, const QString& reason)
{
    throw WorkbookError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason));
}

// m_names is declared before m_source, so sheetNames() is called while source still holds the
// reader.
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

Workbook Workbook::openExcel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailWorkbook(path, file.errorString());
    const QByteArray magic = file.read(8);
    file.close();
    // Only the first eight bytes decide: the ZIP signature means .xlsx, the other signature means
    // .xls, and a shorter or different file is refused.
    if (magic.startsWith("PK\x03\x04"))
        return Workbook(path, OpenXlsxSource(path));
    if (magic.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Workbook(path, OpenXlsSource(path));
    FailWorkbook(path, QStringLiteral("it is not an Excel workbook."));
}

Workbook Workbook::openCsv(const QString& path)
{
    return Workbook(path, OpenCsvSource(path));
}

const Sheet& Workbook::sheet(int index)
{
    // Never filled, so an out-of-range index gets a reference that stays valid.
    static const Sheet none;
    if (index < 0 || index >= sheetCount())
        return none;
    auto& slot = m_sheets[std::size_t(index)];
    if (!slot)
        slot = std::make_unique<Sheet>(m_source->readSheet(index));
    return *slot;
}

}  // namespace orvo
