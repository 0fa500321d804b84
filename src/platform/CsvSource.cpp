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

// Adds one field: ASCII and valid UTF-8 as such, anything else as
// Windows-1252, field by field.
class FieldWriter {
public:
    explicit FieldWriter(Sheet* sheet)
        : m_sheet(sheet)
    {
    }
    void add(int column, int row, std::string_view field, bool ascii)
    {
        const QByteArrayView bytes(field.data(), qsizetype(field.size()));
        if (ascii || bytes.isValidUtf8())
            m_sheet->addUtf8Text(column, row, CellType::String, field);
        else
            m_sheet->addText(column, row, CellType::String,
                             m_cp1252.isValid() ? m_cp1252.decode(bytes) : QString::fromLatin1(bytes));
    }

private:
    Sheet* m_sheet;
    QStringDecoder m_cp1252{"windows-1252", QStringDecoder::Flag::Stateless};
};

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
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            FailWorkbook(path, file.errorString());
        ReadCsv(bytes, path, &m_sheet);
    }
    QStringList sheetNames() override { return {m_sheet.name()}; }
    Sheet readSheet(int) override { return std::move(m_sheet); }

private:
    Sheet m_sheet;
};

}  // namespace

void ReadCsv(QByteArrayView bytes, const QString& path, Sheet* sheet)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const char separator = guessSeparator(bytes);
    // Bytes that end a run of plain field text.
    bool special[256] = {};
    for (const unsigned char c : {(unsigned char)separator, (unsigned char)'"', (unsigned char)'\n', (unsigned char)'\r'})
        special[c] = true;
    // Room for every field the file could hold, so that nothing is copied
    // as the sheet grows: untouched room costs no memory.
    const auto breaks = std::count_if(bytes.begin(), bytes.end(), [&](char c) { return c == separator || c == '\n'; });
    sheet->reserve(std::size_t(breaks) + 1, std::size_t(bytes.size()));
    FieldWriter writer(sheet);
    std::string quotedField;  // a quoted field, its doubled quotes made single
    int row = 0;
    int column = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    auto endField = [&](std::string_view field, bool ascii) {
        if (!field.empty()) {
            if (column >= kMaxSheetColumns || row >= kMaxSheetRows)
                FailWorkbook(path, QStringLiteral("it has more than %1 rows or %2 columns.")
                                       .arg(kMaxSheetRows)
                                       .arg(kMaxSheetColumns));
            writer.add(column, row, field, ascii);
        }
        ++column;
    };
    while (at < end) {
        // One field, from its first byte to the separator or line end after it.
        std::string_view field;
        bool ascii = false;  // known to be ASCII: no check of its UTF-8
        if (*at == '"') {
            quotedField.clear();
            ++at;
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(at, '"', std::size_t(end - at)));
                if (!quote)
                    FailWorkbook(path, QStringLiteral("a quoted field is not closed."));
                quotedField.append(at, quote);
                at = quote + 1;
                if (at < end && *at == '"') {
                    quotedField += '"';
                    ++at;
                } else {
                    break;
                }
            }
            // Text after the closing quote belongs to the field as it stands.
            const char* run = at;
            while (at < end && !special[static_cast<unsigned char>(*at)])
                ++at;
            quotedField.append(run, at);
            field = quotedField;
        } else {
            const char* run = at;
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
            field = std::string_view(run, std::size_t(at - run));
        }
        endField(field, ascii);
        if (at == end)
            break;
        if (*at == separator) {
            ++at;
            if (at == end)
                endField({}, true);
            continue;
        }
        // A line end: \r\n, \n or \r.
        if (*at == '\r' && at + 1 < end && at[1] == '\n')
            ++at;
        ++at;
        ++row;
        column = 0;
    }
    sheet->finish();
}

std::unique_ptr<WorkbookSource> OpenCsvSource(const QString& path)
{
    return std::make_unique<CsvSource>(path);
}

}  // namespace orvo
