#include "platform/CsvSource.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <string>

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

class CsvSource : public WorkbookSource {
public:
    explicit CsvSource(const QString& path)
        : m_sheet(QFileInfo(path).fileName())
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            FailWorkbook(path, file.errorString());
        if (file.size() > kMaxCsvBytes)
            FailWorkbook(path, QStringLiteral("it is larger than %1 MB.").arg(kMaxCsvBytes / (1024 * 1024)));
        // Read straight into the buffer that becomes the sheet's texts.
        std::vector<char> bytes(std::size_t(file.size()));
        std::size_t held = 0;
        while (held < bytes.size()) {
            const qint64 got = file.read(bytes.data() + held, qint64(bytes.size() - held));
            if (got < 0)
                FailWorkbook(path, file.errorString());
            if (got == 0)
                break;
            held += std::size_t(got);
        }
        bytes.resize(held);
        // A file that is no regular file, or grew while it was read, is read
        // on to its end within the limit.
        std::vector<char> chunk(64 * 1024);
        for (;;) {
            const qint64 got = file.read(chunk.data(), qint64(chunk.size()));
            if (got < 0)
                FailWorkbook(path, file.errorString());
            if (got == 0)
                break;
            if (qint64(bytes.size()) + got > kMaxCsvBytes)
                FailWorkbook(path, QStringLiteral("it is larger than %1 MB.").arg(kMaxCsvBytes / (1024 * 1024)));
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        }
        ReadCsv(std::move(bytes), path, &m_sheet);
    }
    QStringList sheetNames() override { return {m_sheet.name()}; }
    Sheet readSheet(int) override { return std::move(m_sheet); }

private:
    Sheet m_sheet;
};

}  // namespace

void ReadCsv(QByteArrayView bytes, const QString& path, Sheet* sheet)
{
    ReadCsv(std::vector<char>(bytes.begin(), bytes.end()), path, sheet);
}

void ReadCsv(std::vector<char> buffer, const QString& path, Sheet* sheet)
{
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
    // as the sheet grows: untouched room costs no memory.
    const auto breaks = std::count_if(bytes.begin(), bytes.end(), [&](char c) { return c == separator || c == '\n'; });
    sheet->reserve(std::size_t(breaks) + 1, 0);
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
                    decoded = std::make_shared<SheetTexts>();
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

std::unique_ptr<WorkbookSource> OpenCsvSource(const QString& path)
{
    return std::make_unique<CsvSource>(path);
}

}  // namespace orvo
