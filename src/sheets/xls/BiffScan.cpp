/*
 * Finds the workbook stream inside the compound-file container by following its allocation tables
 * (header, DIFAT, FAT, directory, mini stream), then walks the BIFF records twice. The first walk
 * goes through the globals and learns the text form, the named sheet's offset, the custom number
 * formats and each XF's format. The second starts at that sheet's BOF and collects booleans,
 * errors and cached formula values. A text formula's cell is held back until the STRING record
 * that follows it. Fields are read through a bounds-checked view, and every loop over a sector
 * chain is capped by a count, so damaged input gives fewer cells.
 */
#include "sheets/xls/BiffScan.h"

#include "sheets/NumberFormats.h"

#include <cctype>
#include <cstring>
#include <map>
#include <optional>

namespace orvo::xls {

namespace {

// Loops over chains stop at any sector number from kEndOfChain - 1 up, which covers this marker
// and the larger reserved values.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

// Bounds-checked little-endian reads: out of range reads as 0.
struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    std::uint8_t u8(std::size_t at) const { return at < size ? data[at] : 0; }
    // Bytes 0x34 0x12 read as 0x1234; a read that runs past the end keeps the in-range low byte
    // and takes 0 for the rest.
    std::uint16_t u16(std::size_t at) const { return std::uint16_t(u8(at) | u8(at + 1) << 8); }
    std::uint32_t u32(std::size_t at) const { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; }
};

void appendUtf8(std::string& out, std::uint32_t c)
{
    // Encodes one code point. For example, 0xE9 becomes 0xC3 0xA9. A lone surrogate half is
    // written as U+FFFD, so the output stays valid UTF-8.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;  // a lone surrogate half
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// An .xls text of `count` characters at `at`: 16-bit when the flag says so,
// else 8-bit (Latin-1). BIFF5 texts have no flag byte.
std::string readText(const Bytes& b, std::size_t at, std::size_t count, bool biff8)
{
    std::string out;
    bool wide = false;
    if (biff8) {
        // Bit 1 marks 16-bit characters. Bits 8 and 4 announce header fields that sit before the
        // characters and are skipped here.
        const std::uint8_t flags = b.u8(at++);
        wide = flags & 1;
        if (flags & 8)
            at += 2;  // rich-text run count
        if (flags & 4)
            at += 4;  // phonetic size
    }
    // A text cut short by its record's end ends there, with fewer characters than `count`.
    for (std::size_t i = 0; i < count && at < b.size; ++i) {
        if (wide) {
            std::uint32_t c = b.u16(at);
            at += 2;
            // A high half followed by a low half inside the body joins into one code point: D83D
            // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high half without a low half
            // is written alone, as U+FFFD.
            if (c >= 0xD800 && c <= 0xDBFF && at + 1 < b.size) {
                const std::uint32_t low = b.u16(at);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    at += 2;
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            appendUtf8(out, c);
        } else {
            appendUtf8(out, b.u8(at++));
        }
    }
    return out;
}

// The compound file's "Workbook" (or older "Book") stream.
std::optional<std::vector<std::uint8_t>> workbookStream(const std::vector<std::uint8_t>& file)
{
    const Bytes f{file.data(), file.size()};
    static const std::uint8_t magic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (file.size() < 512 || std::memcmp(file.data(), magic, 8) != 0)
        return std::nullopt;
    const unsigned shift = f.u16(0x1E);
    const unsigned miniShift = f.u16(0x20);
    // Only 512- or 4096-byte sectors are taken, and only 64-byte mini sectors, which the
    // mini-stream walk below assumes.
    if ((shift != 9 && shift != 12) || miniShift != 6)
        return std::nullopt;
    const std::size_t sectorSize = std::size_t(1) << shift;
    const std::size_t sectors = file.size() / sectorSize;  // an upper bound for every chain
    auto sectorAt = [&](std::uint32_t n) -> std::optional<std::size_t> {
        // The header fills the room of one sector, so sector n starts at (n + 1) * sectorSize:
        // with 512-byte sectors, sector 0 lies at 512.
        const std::size_t at = (std::size_t(n) + 1) * sectorSize;
        if (n >= sectors || at + sectorSize > file.size())
            return std::nullopt;
        return at;
    };

    std::vector<std::uint32_t> fatSectors;
    // The header holds the first 109 FAT sector numbers. Each DIFAT sector adds sectorSize / 4 - 1
    // more and names the next DIFAT sector in its last four bytes. The guard ends a DIFAT chain
    // that loops.
    for (std::size_t i = 0; i < 109; ++i)
        fatSectors.push_back(f.u32(0x4C + 4 * i));
    std::uint32_t difat = f.u32(0x44);
    for (std::size_t guard = 0; difat < kEndOfChain - 1 && guard < sectors; ++guard) {
        const auto at = sectorAt(difat);
        if (!at)
            break;
        for (std::size_t i = 0; i + 1 < sectorSize / 4; ++i)
            fatSectors.push_back(f.u32(*at + 4 * i));
        difat = f.u32(*at + sectorSize - 4);
    }
    std::vector<std::uint32_t> fat;
    for (const std::uint32_t s : fatSectors) {
        const auto at = sectorAt(s);
        // Numbers that name no sector in the file are skipped. So are further FAT sectors once the
        // table has more entries than the file has sectors.
        if (!at || fat.size() > sectors)
            continue;
        for (std::size_t i = 0; i < sectorSize / 4; ++i)
            fat.push_back(f.u32(*at + 4 * i));
    }
    auto chain = [&](std::uint32_t start, std::size_t limit) {
        // The chain's sectors first, so that its bytes are copied once into
        // room made for them all, not grown and copied again sector by sector.
        std::vector<std::size_t> at;
        // The walk stops once the sectors cover `limit` bytes, at a number beyond the FAT, or
        // after more sectors than the file holds, which ends a looping chain.
        for (std::uint32_t s = start; s < kEndOfChain - 1 && at.size() * sectorSize < limit;) {
            const auto sector = sectorAt(s);
            if (!sector || at.size() > sectors)
                break;
            at.push_back(*sector);
            s = s < fat.size() ? fat[s] : kEndOfChain;
        }
        std::vector<std::uint8_t> data;
        data.reserve(at.size() * sectorSize);
        for (const std::size_t sector : at)
            data.insert(data.end(), file.begin() + std::ptrdiff_t(sector),
                        file.begin() + std::ptrdiff_t(sector + sectorSize));
        if (data.size() > limit)
            data.resize(limit);
        return data;
    };

    const std::vector<std::uint8_t> directory = chain(f.u32(0x30), file.size());
    const Bytes d{directory.data(), directory.size()};
    std::optional<std::size_t> stream;
    std::size_t root = std::string::npos;
    // Directory entries are 128 bytes: type 5 is the root, type 2 a stream.
    for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
        const std::uint8_t type = d.u8(at + 0x42);
        if (type == 5)
            root = at;
        if (type != 2)
            continue;
        std::string name;
        // The name's length at 0x40 counts bytes, including the terminator, capped at 64. So
        // "Workbook" gives 18 bytes, nine units, and the eight before the terminator. Only low
        // bytes are kept, lowercased.
        const std::size_t length = std::min<std::size_t>(d.u16(at + 0x40), 64) / 2;
        for (std::size_t i = 0; i + 1 < length; ++i)
            name += char(std::tolower(d.u16(at + 2 * i) & 0xFF));
        // A "workbook" entry wins over "book" wherever it stands; of several "book" entries, the
        // first is kept.
        if (name == "workbook" || (name == "book" && !stream))
            stream = at;
    }
    if (!stream)
        return std::nullopt;
    const std::uint32_t start = d.u32(*stream + 0x74);
    const std::size_t size = std::min<std::size_t>(d.u32(*stream + 0x78), file.size());
    // Streams at least as large as the cutoff at header 0x38 lie in regular sectors, as do all
    // streams when there is no root entry.
    if (size >= f.u32(0x38) || root == std::string::npos)
        return chain(start, size);
    // A small stream lies in the mini stream, in 64-byte sectors.
    const std::vector<std::uint8_t> mini = chain(d.u32(root + 0x74), file.size());
    const std::vector<std::uint8_t> miniFatBytes = chain(f.u32(0x3C), file.size());
    const Bytes m{miniFatBytes.data(), miniFatBytes.size()};
    std::vector<std::uint8_t> data;
    // Mini sector s lies at s * 64 in the root's chain, and its successor is entry s of the mini
    // FAT. The guard caps the walk at the number of mini sectors.
    for (std::uint32_t s = start, guard = 0; s < kEndOfChain - 1 && data.size() < size && guard < mini.size() / 64;
         ++guard) {
        const std::size_t at = std::size_t(s) * 64;
        if (at + 64 > mini.size())
            break;
        data.insert(data.end(), mini.begin() + std::ptrdiff_t(at), mini.begin() + std::ptrdiff_t(at + 64));
        s = std::size_t(s) * 4 + 4 <= miniFatBytes.size() ? m.u32(std::size_t(s) * 4) : kEndOfChain;
    }
    if (data.size() > size)
        data.resize(size);
    return data;
}

// The body points into the stream and is valid only while that stream lives.
struct Record {
    std::uint16_t type;
    Bytes body;
};

// Walks the records from `at` on; `visit` returns false to stop.
template <typename Visit>
void walk(const std::vector<std::uint8_t>& stream, std::size_t at, Visit visit)
{
    const Bytes s{stream.data(), stream.size()};
    // Each record is a 16-bit type and a 16-bit length, then the body: a record at 0 with length
    // 16 puts the next one at 20. A record that runs past the stream's end ends the walk.
    while (at + 4 <= stream.size()) {
        const std::uint16_t type = s.u16(at);
        const std::size_t length = s.u16(at + 2);
        const std::size_t body = at + 4;
        if (body + length > stream.size())
            return;
        if (!visit(Record{type, Bytes{stream.data() + body, length}}))
            return;
        at = body + length;
    }
}

}  // namespace

std::vector<BiffCell> ScanBiffCells(const std::vector<std::uint8_t>& file, const std::string& sheetName)
{
    std::vector<BiffCell> cells;
    const auto stream = workbookStream(file);
    if (!stream)
        return cells;
    bool biff8 = false;
    std::optional<std::size_t> sheetStart;
    std::map<std::uint16_t, bool> dateFormats;  // custom format id -> is a date
    std::vector<std::uint16_t> xfFormats;
    walk(*stream, 0, [&](const Record& r) {
        switch (r.type) {
        case 0x0809:  // BOF
            // A BOF version of 0x0600 selects the flagged BIFF8 texts; any other selects the 8-bit
            // form without a flag.
            biff8 = r.body.u16(0) == 0x0600;
            break;
        case 0x0085: {  // BOUNDSHEET
            // The sheet's BOF offset is at 0 and the name's length at 6. The first sheet with the
            // name wins.
            const std::size_t count = r.body.u8(6);
            const std::string name = readText(r.body, 7, count, biff8);
            if (name == sheetName && !sheetStart)
                sheetStart = r.body.u32(0);
            break;
        }
        case 0x041E: {  // FORMAT
            // A later FORMAT with the same id replaces the earlier one's verdict.
            const std::size_t count = biff8 ? r.body.u16(2) : r.body.u8(2);
            const std::string code = readText(r.body, biff8 ? 4 : 3, count, biff8);
            dateFormats[r.body.u16(0)] = IsDateFormatCode(code);
            break;
        }
        case 0x00E0:  // XF
            // An XF's index is its position among the XF records, so they are kept in the order
            // met.
            xfFormats.push_back(r.body.u16(2));
            break;
        case 0x000A:  // EOF of the globals
            return false;
        }
        return true;
    });
    // An unnamed sheet, or an offset past the stream, gives no cells.
    if (!sheetStart || *sheetStart >= stream->size())
        return cells;
    // An XF outside the table is never a date. A custom format decides before the built-in list.
    auto isDate = [&](std::uint16_t xf) {
        if (xf >= xfFormats.size())
            return false;
        const std::uint16_t format = xfFormats[xf];
        const auto custom = dateFormats.find(format);
        return custom != dateFormats.end() ? custom->second : IsBuiltInDateFormat(format);
    };
    bool first = true;
    bool pendingString = false;  // a text formula whose STRING record is to come
    BiffCell pending;
    walk(*stream, *sheetStart, [&](const Record& r) {
        if (first) {
            first = false;
            return r.type == 0x0809;  // the sheet starts with its BOF
        }
        const Bytes& b = r.body;
        // Only a STRING that directly follows a text formula, or follows it past skipped formula
        // records, gives that cell its text.
        if (pendingString && r.type == 0x0207) {  // STRING: a formula's text
            const std::size_t count = b.u16(0);
            pending.text = readText(b, 2, count, biff8);
            cells.push_back(pending);
            pendingString = false;
            return true;
        }
        if (r.type == 0x0221 || r.type == 0x04BC || r.type == 0x0236)
            return true;  // array, shared and table formulas may come between
        // Any other record drops a pending text formula without a cell.
        pendingString = false;
        BiffCell cell;
        // Every cell record starts with its row and column.
        cell.row = b.u16(0);
        cell.column = b.u16(2);
        switch (r.type) {
        case 0x0205:  // BOOLERR
            // Byte 6 holds the value or error code; a non-zero byte 7 marks an error.
            cell.code = b.u8(6);
            cell.kind = b.u8(7) ? 'e' : 'b';
            cells.push_back(cell);
            break;
        case 0x0006:  // FORMULA
            // A FORMULA too short to hold its eight result bytes gives no cell.
            if (b.size < 14)
                break;
            // When the result's top two bytes are 0xFFFF, byte 6 tells the kind of result. Kinds
            // beyond 3 give no cell.
            if (b.u16(12) == 0xFFFF) {
                switch (b.u8(6)) {
                case 0:
                    cell.kind = 'S';
                    pending = cell;
                    pendingString = true;
                    return true;  // no STRING record: no cached value
                case 1:
                    cell.kind = 'B';
                    cell.code = b.u8(8);
                    break;
                case 2:
                    cell.kind = 'X';
                    cell.code = b.u8(8);
                    break;
                case 3:
                    cell.kind = 'S';  // an empty text
                    break;
                default:
                    return true;
                }
            } else {
                // Assembles bytes 6 to 13 little-endian, byte 13 highest, into the double's bits.
                // The XF at offset 4 decides between date and number.
                std::uint64_t bits = 0;
                for (int i = 7; i >= 0; --i)
                    bits = bits << 8 | b.u8(6 + std::size_t(i));
                std::memcpy(&cell.number, &bits, sizeof bits);
                cell.kind = isDate(b.u16(4)) ? 'D' : 'F';
            }
            cells.push_back(cell);
            break;
        // The sheet's own EOF ends the walk. Records of other types pass without a cell.
        case 0x000A:  // EOF
            return false;
        }
        return true;
    });
    return cells;
}

}  // namespace orvo::xls
