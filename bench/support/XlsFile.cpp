/*
 * Builds an .xls file in memory. workbookStream lays out the workbook's records: the globals with
 * formats, the sheet entry and shared strings, then the sheet's cells. WriteXlsFile wraps that
 * stream in a compound file of 512-byte sectors, adds a header, an allocation table and one
 * directory sector, and writes it in one call. The put helpers write every multi-byte value low
 * byte first.
 */
#include "XlsFile.h"

#include <QFile>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvo::bench {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v));
    put16(out, std::uint16_t(v >> 16));
}

void putDouble(Bytes& out, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put32(out, std::uint32_t(bits));
    put32(out, std::uint32_t(bits >> 32));
}

// Each record is its type, the body's length in 16 bits, and the body, so a body must stay under
// 64 KiB.
void record(Bytes& out, std::uint16_t type, const Bytes& body)
{
    put16(out, type);
    put16(out, std::uint16_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

Bytes bof(std::uint16_t kind)
{
    Bytes b;
    put16(b, 0x0600);  // BIFF8
    put16(b, kind);
    put16(b, 0x0DBB);  // build
    put16(b, 0x07CC);  // year
    put32(b, 0);
    put32(b, 0x0006);
    return b;
}

// A text as BIFF8 writes it: 8-bit characters, after `lengthBytes` of length.
void putText(Bytes& out, const std::string& text, int lengthBytes)
{
    // The caller picks one length byte (the sheet name) or two (shared strings); the zero flag
    // marks 8-bit characters.
    if (lengthBytes == 1)
        out.push_back(std::uint8_t(text.size()));
    else
        put16(out, std::uint16_t(text.size()));
    out.push_back(0);  // not 16-bit
    out.insert(out.end(), text.begin(), text.end());
}

const char* const kNames[] = {"Arsenic", "Lead", "Zinc", "Cadmium", "Benzo(a)pyrene", "Mercury", "Nickel", "pH"};
constexpr std::uint32_t kNameCount = sizeof kNames / sizeof *kNames;
// These are indexes into the 17 format records written in workbookStream: 15 is the first cell
// format and 16 the date one.
constexpr std::uint16_t kCellFormat = 15;
constexpr std::uint16_t kDateFormat = 16;

std::string sampleText(int row)
{
    return "Sample 7_" + std::to_string(row + 1) + " " + kNames[row % kNameCount];
}

Bytes workbookStream(int rows, int columns)
{
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    Bytes codepage;
    put16(codepage, 1252);
    record(globals, 0x0042, codepage);
    // The fifteen style formats and one cell format every workbook carries,
    // and a cell format for dates (built-in number format 14).
    for (int i = 0; i < 17; ++i) {
        Bytes xf(20, 0);
        xf[2] = i == kDateFormat ? 14 : 0;
        xf[4] = i < 15 ? 0xF5 : 0x01;
        xf[5] = i < 15 ? 0xFF : 0x00;
        record(globals, 0x00E0, xf);
    }
    // The record header takes 4 bytes, so this is where the sheet's 32-bit offset will sit in the
    // body; it is filled in once the globals are complete.
    const std::size_t sheetOffsetAt = globals.size() + 4;
    Bytes sheetEntry;
    put32(sheetEntry, 0);  // set below, once the globals' size is known
    put16(sheetEntry, 0);
    putText(sheetEntry, "Results", 1);
    record(globals, 0x0085, sheetEntry);
    // The shared strings: the parameter names, then a sample text per row.
    // A record holds at most 8224 bytes; the rest follows in CONTINUE
    // records, each starting with a whole string.
    std::vector<std::string> strings(std::begin(kNames), std::end(kNames));
    for (int r = 0; r < rows; ++r)
        strings.push_back(sampleText(r));
    Bytes sst;
    // The first count is the string cells in the sheet, two per row (columns 0 and 1). The second
    // is the distinct strings: 8 names plus one per row.
    put32(sst, std::uint32_t(rows) * 2);
    put32(sst, std::uint32_t(strings.size()));
    std::uint16_t type = 0x00FC;
    for (const std::string& text : strings) {
        // Each string takes a 2-byte length, a flag byte and its characters; a string that would
        // push the record past 8224 bytes starts the next continuation record.
        if (sst.size() + 3 + text.size() > 8224) {
            record(globals, type, sst);
            sst.clear();
            type = 0x003C;
        }
        putText(sst, text, 2);
    }
    record(globals, type, sst);
    record(globals, 0x000A, {});

    const std::uint32_t sheetAt = std::uint32_t(globals.size());
    std::memcpy(&globals[sheetOffsetAt], &sheetAt, 4);  // little-endian, as this machine is
    Bytes sheet;
    record(sheet, 0x0809, bof(0x0010));
    Bytes dimensions;
    put32(dimensions, 0);
    put32(dimensions, std::uint32_t(rows));
    put16(dimensions, 0);
    put16(dimensions, std::uint16_t(columns));
    put16(dimensions, 0);
    record(sheet, 0x0200, dimensions);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Bytes cell;
            put16(cell, std::uint16_t(r));
            put16(cell, std::uint16_t(c));
            const bool date = c == 2 || c == 3;
            put16(cell, date ? kDateFormat : kCellFormat);
            if (c < 2) {
                // Column 0 refers to name r mod 8; column 1 refers to string 8+r, the row's sample
                // text after the names.
                put32(cell, c == 0 ? std::uint32_t(r) % kNameCount : kNameCount + std::uint32_t(r));
                record(sheet, 0x00FD, cell);
            } else {
                // Row 5 gets 45005 and 45006 in its date columns; other numbers are r*0.25+c, so
                // row 4, column 5 holds 6.
                putDouble(cell, date ? 45000 + r % 3000 + (c - 2) : r * 0.25 + c);
                record(sheet, 0x0203, cell);
            }
        }
    }
    record(sheet, 0x000A, {});
    globals.insert(globals.end(), sheet.begin(), sheet.end());
    return globals;
}

constexpr std::uint32_t kSector = 512;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

void putName(Bytes& entry, const char* name)
{
    // Writes 32 UTF-16 units, each name byte widened and the rest zero, then the name's size in
    // bytes with its terminator: "Workbook" gives 18.
    const std::size_t length = std::strlen(name);
    for (std::size_t i = 0; i < 32; ++i)
        put16(entry, i < length ? std::uint16_t(name[i]) : 0);
    put16(entry, std::uint16_t((length + 1) * 2));
}

Bytes directoryEntry(const char* name, std::uint8_t type, std::uint32_t child, std::uint32_t start, std::uint32_t size)
{
    Bytes e;
    // Without a name, the first 66 bytes are zero and type 0 marks the entry unused. Every entry
    // comes to 128 bytes, so four fill one sector.
    if (name)
        putName(e, name);
    else
        e.assign(66, 0);
    e.push_back(type);
    e.push_back(name ? 1 : 0);  // black
    put32(e, kFree);            // left sibling
    put32(e, kFree);            // right sibling
    put32(e, child);
    e.resize(e.size() + 16 + 4 + 16, 0);  // class, state, times
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

}  // namespace

bool WriteXlsFile(const QString& path, int rows, int columns)
{
    Bytes stream = workbookStream(rows, columns);
    // The compound file: its header, the allocation table, one directory
    // sector, then the stream (at least 4096 bytes, so not a mini stream).
    if (stream.size() < 4096)
        stream.resize(4096, 0);
    const auto streamSectors = std::uint32_t((stream.size() + kSector - 1) / kSector);
    std::uint32_t fatSectors = 1;
    // Each table sector holds 128 entries, and the table must cover its own sectors, the directory
    // and the stream. For example, 300 stream sectors need 3 table sectors, since 256 < 303 but
    // 384 >= 304.
    while (fatSectors * (kSector / 4) < fatSectors + 1 + streamSectors)
        ++fatSectors;
    // The header has room for 109 table-sector numbers, written in the loop below.
    if (fatSectors > 109)
        return false;  // would need a further allocation-table index
    const std::uint32_t directory = fatSectors;
    const std::uint32_t first = directory + 1;

    Bytes out{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.resize(24, 0);
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9);  // 512-byte sectors
    put16(out, 6);  // 64-byte mini sectors
    out.resize(out.size() + 6 + 4, 0);
    put32(out, fatSectors);
    put32(out, directory);
    put32(out, 0);
    put32(out, 4096);
    put32(out, kEndOfChain);  // no mini allocation table
    put32(out, 0);
    put32(out, kEndOfChain);  // no further index of the table
    put32(out, 0);
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(out, i < fatSectors ? i : kFree);

    // Sectors 0 to fatSectors-1 are marked as table. The directory sector ends its own chain, each
    // stream sector points to the next, and the last one ends the chain.
    for (std::uint32_t s = 0; s < fatSectors * (kSector / 4); ++s) {
        if (s < fatSectors)
            put32(out, kFatSector);
        else if (s == directory)
            put32(out, kEndOfChain);
        else if (s >= first && s < first + streamSectors)
            put32(out, s + 1 == first + streamSectors ? kEndOfChain : s + 1);
        else
            put32(out, kFree);
    }
    const Bytes root = directoryEntry("Root Entry", 5, 1, kEndOfChain, 0);
    const Bytes book = directoryEntry("Workbook", 2, kFree, first, std::uint32_t(stream.size()));
    const Bytes none = directoryEntry(nullptr, 0, kFree, 0, 0);
    for (const Bytes* e : {&root, &book, &none, &none})
        out.insert(out.end(), e->begin(), e->end());
    out.insert(out.end(), stream.begin(), stream.end());
    // The 512-byte header counts as one sector before sector 0, so this pads the stream's last
    // sector to full length.
    out.resize(kSector * (1 + first + streamSectors), 0);

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) == qint64(out.size());
}

}  // namespace orvo::bench
