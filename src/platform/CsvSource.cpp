#include "platform/CsvSource.h"

#include "platform/MemoryBudget.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

// The separator of the first record: ';' when it has more semicolons than
// commas outside quotes, else ','.
char guessSeparator(QByteArrayView bytes)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"')
            quoted = !quoted;  // a doubled quote toggles twice
        else if (quoted)
            continue;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\n' || c == '\r')
            break;
    }
    return semicolons > commas ? ';' : ',';
}

// A text sheet that starts with a UTF-16 byte-order mark, as UTF-8, in
// pieces so that the decoded text is never held beside it whole.
SheetBytes FromUtf16(const SheetBytes& bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
    SheetBytes utf8(bytes.get_allocator());
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 2; at < bytes.size(); at += kPiece) {
        const std::size_t size = std::min(kPiece, bytes.size() - at);
        const QString text = decoder.decode(QByteArrayView(bytes.data() + at, qsizetype(size)));
        const QByteArray piece = text.toUtf8();
        utf8.append(piece.constData(), std::size_t(piece.size()));
    }
    return utf8;
}

class CsvSource : public WorkbookSource {
public:
    CsvSource(SheetFile file, std::shared_ptr<MemoryBudget> budget)
        : m_sheet(QFileInfo(file.path()).fileName(), budget)
    {
        const QString& path = file.path();
        const QString tooLarge = QStringLiteral("it is larger than %1 MB.").arg(kMaxCsvBytes / (1024 * 1024));
        struct stat info {};
        if (::fstat(file.fd(), &info) != 0)
            FailWorkbook(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (info.st_size > kMaxCsvBytes)
            FailWorkbook(path, tooLarge);
        auto readSome = [&](char* into, std::size_t size) {
            for (;;) {
                const ssize_t got = ::read(file.fd(), into, size);
                if (got >= 0)
                    return std::size_t(got);
                if (errno != EINTR)
                    FailWorkbook(path, QString::fromLocal8Bit(std::strerror(errno)));
            }
        };
        try {
            // Read straight into the buffer that becomes the sheet's texts.
            SheetBytes bytes{BudgetAllocator<char>(budget)};
            bytes.resize(std::size_t(info.st_size));
            std::size_t held = 0;
            while (held < bytes.size()) {
                const std::size_t got = readSome(bytes.data() + held, bytes.size() - held);
                if (got == 0)
                    break;
                held += got;
            }
            bytes.resize(held);
            // A file that grew while it was read is read on to its end within
            // the limit.
            std::vector<char> chunk(64 * 1024);
            while (const std::size_t got = readSome(chunk.data(), chunk.size())) {
                if (qint64(bytes.size() + got) > kMaxCsvBytes)
                    FailWorkbook(path, tooLarge);
                bytes.append(chunk.data(), got);
            }
            ReadCsv(std::move(bytes), path, &m_sheet);
        } catch (const MemoryBudgetExceeded&) {
            FailWorkbook(path, QStringLiteral("it needs more memory than a workbook may use (%1 MB).")
                                   .arg(kMaxWorkbookMemory / (1024 * 1024)));
        }
    }
    QStringList sheetNames() override { return {m_sheet.name()}; }
    Sheet readSheet(int) override { return std::move(m_sheet); }

private:
    Sheet m_sheet;
};

}  // namespace

void ReadCsv(QByteArrayView bytes, const QString& path, Sheet* sheet)
{
    ReadCsv(SheetBytes(bytes.data(), std::size_t(bytes.size())), path, sheet);
}

void ReadCsv(SheetBytes buffer, const QString& path, Sheet* sheet)
{
    const std::string_view mark(buffer.data(), std::min<std::size_t>(buffer.size(), 2));
    if (mark == "\xFF\xFE" || mark == "\xFE\xFF")
        buffer = FromUtf16(buffer, mark == "\xFE\xFF");
    // A NUL would cut a field short without a word: such a file is no text.
    if (std::memchr(buffer.data(), 0, buffer.size()))
        FailWorkbook(path, QStringLiteral("it is not a text file (it holds a NUL byte)."));
    char* const base = buffer.data();
    char* at = base;
    char* const end = base + buffer.size();
    if (buffer.size() >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0)
        at += 3;
    const QByteArrayView bytes(at, end - at);
    const char separator = guessSeparator(bytes);
    // Bytes that end a run of plain field text.
    bool special[256] = {};
    for (const unsigned char c : {(unsigned char)separator, (unsigned char)'"', (unsigned char)'\n', (unsigned char)'\r'})
        special[c] = true;
    // Room for every field the file could hold, so that nothing is copied
    // as the sheet grows: untouched room costs no memory. Within a budget it
    // is room for as many as the budget has left.
    const auto breaks = std::count_if(bytes.begin(), bytes.end(), [&](char c) { return c == separator || c == '\n'; });
    std::size_t room = std::size_t(breaks) + 1;
    if (const std::shared_ptr<MemoryBudget> budget = buffer.get_allocator().budget())
        room = std::min(room, (budget->limit() - budget->held()) / Sheet::kCellBytes);
    sheet->reserve(room, 0);
    // The fields stay where they are in the buffer, which becomes the sheet's
    // texts; only a field that is not UTF-8 is decoded, as Windows-1252, into
    // texts of its own.
    std::shared_ptr<SheetTexts> decoded;
    QStringDecoder cp1252{"windows-1252", QStringDecoder::Flag::Stateless};
    int row = 0;
    int column = 0;
    auto endField = [&](const char* first, const char* last, bool ascii) {
        if (first != last) {
            if (column >= kMaxSheetColumns || row >= kMaxSheetRows)
                FailWorkbook(path, QStringLiteral("it has more than %1 rows or %2 columns.")
                                       .arg(kMaxSheetRows)
                                       .arg(kMaxSheetColumns));
            const QByteArrayView field(first, last - first);
            if (ascii || field.isValidUtf8()) {
                sheet->addPooledText(column, row, CellType::String, std::uint32_t(first - base),
                                     std::uint32_t(last - first));
            } else {
                if (!decoded) {
                    decoded = std::make_shared<SheetTexts>(buffer.get_allocator().budget());
                    sheet->setSharedTexts(decoded);
                }
                const QByteArray utf8 = (cp1252.isValid() ? cp1252.decode(field) : QString::fromLatin1(field)).toUtf8();
                sheet->addSharedText(column, row, CellType::String,
                                     decoded->add(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
            }
        }
        ++column;
    };
    while (at < end) {
        // One field, from its first byte to the separator or line end after it.
        const char* first = at;
        const char* last = at;
        bool ascii = false;  // known to be ASCII: no check of its UTF-8
        if (*at == '"') {
            // Unquoted in place: the field's text is never longer than the
            // bytes it was written in, so it is moved down over its quotes.
            char* out = at;
            ++at;
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(at, '"', std::size_t(end - at)));
                if (!quote)
                    FailWorkbook(path, QStringLiteral("a quoted field is not closed."));
                std::memmove(out, at, std::size_t(quote - at));
                out += quote - at;
                at += quote - at + 1;
                if (at < end && *at == '"') {
                    *out++ = '"';
                    ++at;
                } else {
                    break;
                }
            }
            // Text after the closing quote belongs to the field as it stands.
            while (at < end && !special[static_cast<unsigned char>(*at)])
                *out++ = *at++;
            last = out;
        } else {
            unsigned char high = 0;
            while (at < end && !special[static_cast<unsigned char>(*at)])
                high |= static_cast<unsigned char>(*at++);
            ascii = high < 0x80;
            if (at < end && *at == '"') {
                ascii = false;
                // A quote inside an unquoted field is kept as it stands.
                while (at < end && (*at == '"' || !special[static_cast<unsigned char>(*at)]))
                    ++at;
            }
            last = at;
        }
        endField(first, last, ascii);
        if (at == end)
            break;
        if (*at == separator) {
            ++at;
            if (at == end)
                endField(at, at, true);
            continue;
        }
        // A line end: \r\n, \n or \r.
        if (*at == '\r' && at + 1 < end && at[1] == '\n')
            ++at;
        ++at;
        ++row;
        column = 0;
    }
    sheet->adoptTextPool(std::move(buffer));
    sheet->finish();
}

std::unique_ptr<WorkbookSource> OpenCsvSource(SheetFile file, std::shared_ptr<MemoryBudget> budget)
{
    return std::make_unique<CsvSource>(std::move(file), std::move(budget));
}

}  // namespace orvo
