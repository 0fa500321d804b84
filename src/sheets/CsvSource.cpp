#include "sheets/CsvSource.h"

#include "sheets/MemoryBudget.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The bytes that end a run of plain field text: the separator, the quote
// and the two line-end bytes. Sixteen bytes are looked at together where the
// machine can: a field is a few bytes long, and a loop per byte made reading
// a sheet cost twice a pass over its bytes.
class FieldBytes {
public:
    explicit FieldBytes(char separator)
        : m_separator(separator)
    {
#ifdef __SSE2__
        m_separators = _mm_set1_epi8(separator);
        m_quotes = _mm_set1_epi8('"');
        m_newlines = _mm_set1_epi8('\n');
        m_returns = _mm_set1_epi8('\r');
#endif
    }

    bool special(char c) const
    {
        return c == m_separator || c == '"' || c == '\n' || c == '\r';
    }

    // The first special byte from `at` on, or `end`; *high gets the high
    // bits of the bytes before it (a byte of 0x80 or more: not ASCII).
    char* nextSpecial(char* at, const char* end, unsigned* high) const
    {
#ifdef __SSE2__
        for (; end - at >= 16; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const unsigned found = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, m_separators), _mm_cmpeq_epi8(bytes, m_quotes)),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, m_newlines), _mm_cmpeq_epi8(bytes, m_returns)))));
            const unsigned highBits = unsigned(_mm_movemask_epi8(bytes));
            if (found != 0) {
                const int n = __builtin_ctz(found);
                *high |= highBits & ((1u << n) - 1);
                return at + n;
            }
            *high |= highBits;
        }
#endif
        for (; at < end && !special(*at); ++at)
            *high |= static_cast<unsigned char>(*at) & 0x80;
        return at;
    }

    // How many separators and line feeds the bytes hold: one more than the
    // fields they can hold at the most.
    std::size_t breaks(const char* at, const char* end) const
    {
        std::size_t count = 0;
#ifdef __SSE2__
        // Each match subtracts one (0xFF) from its byte's tally; the tallies
        // are summed before any of them can pass 255.
        while (end - at >= 16) {
            __m128i tallies = _mm_setzero_si128();
            for (int block = 0; block < 255 && end - at >= 16; ++block, at += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                tallies = _mm_sub_epi8(tallies, _mm_or_si128(_mm_cmpeq_epi8(bytes, m_separators),
                                                             _mm_cmpeq_epi8(bytes, m_newlines)));
            }
            const __m128i sums = _mm_sad_epu8(tallies, _mm_setzero_si128());
            count += std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        }
#endif
        for (; at < end; ++at)
            count += *at == m_separator || *at == '\n';
        return count;
    }

private:
    char m_separator;
#ifdef __SSE2__
    __m128i m_separators, m_quotes, m_newlines, m_returns;
#endif
};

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
    if (mark == "\xFF\xFE" || mark == "\xFE\xFF") {
        // A last byte without its pair would be dropped without a word.
        if (buffer.size() % 2 != 0)
            FailWorkbook(path, QStringLiteral("it is not a text file (its UTF-16 text has an odd number of bytes)."));
        buffer = FromUtf16(buffer, mark == "\xFE\xFF");
    }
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
    const FieldBytes fieldBytes(separator);
    // Room for every field the file could hold, so that nothing is copied
    // as the sheet grows: untouched room costs no memory. Within a budget it
    // is room for as many as the budget has left.
    std::size_t room = fieldBytes.breaks(at, end) + 1;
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
    // The rare cases out of the way of the loop, which runs once a field.
    const auto tooLarge = [&]() __attribute__((noinline, noreturn))
    {
        FailWorkbook(
            path, QStringLiteral("it has more than %1 rows or %2 columns.").arg(kMaxSheetRows).arg(kMaxSheetColumns));
    };
    const auto addDecoded = [&](QByteArrayView field) __attribute__((noinline))
    {
        if (!decoded) {
            decoded = std::make_shared<SheetTexts>(buffer.get_allocator().budget());
            sheet->setSharedTexts(decoded);
        }
        const QByteArray utf8 = (cp1252.isValid() ? cp1252.decode(field) : QString::fromLatin1(field)).toUtf8();
        sheet->addSharedText(column, row, CellType::String,
                             decoded->add(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
    };
    auto endField = [&](const char* first, const char* last, bool ascii) {
        if (first != last) {
            if (column >= kMaxSheetColumns || row >= kMaxSheetRows) [[unlikely]]
                tooLarge();
            const QByteArrayView field(first, last - first);
            if (ascii || field.isValidUtf8()) [[likely]]
                sheet->addPooledText(column, row, CellType::String, std::uint32_t(first - base),
                                     std::uint32_t(last - first));
            else
                addDecoded(field);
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
            while (at < end && !fieldBytes.special(*at))
                *out++ = *at++;
            last = out;
        } else {
            unsigned high = 0;
            at = fieldBytes.nextSpecial(at, end, &high);
            ascii = high == 0;
            if (at < end && *at == '"') {
                ascii = false;
                // A quote inside an unquoted field is kept as it stands.
                while (at < end && (*at == '"' || !fieldBytes.special(*at)))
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
