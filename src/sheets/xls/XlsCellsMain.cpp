// orvo-xls-cells <file> names | sheet <index> | names sheet <index>
// Reads an .xls file with FreeXL and writes the sheet names, the cells of one
// sheet, or both from one reading of the file (the names, then the mark that
// they are complete and the cells of that sheet follow, when the workbook has
// it), to standard output in the form of XlsCellStream.h. It limits its
// own memory and processor time, and confines itself to reading its one file
// and to writing its output, before it opens the file. The program hands it
// the file as a descriptor and names it /dev/fd/3.
#include "sheets/XlsCellStream.h"
#include "sheets/xls/BiffScan.h"
#include "sheets/xls/FileConfinement.h"
#include "sheets/xls/ReadOnlyFilter.h"

#include <freexl.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvo;

// What is written waits here and goes out in blocks: a cell is a few short
// fields, and passing each field on alone cost more than reading the cell.
std::string g_pending;
constexpr std::size_t kBlockBytes = 1 << 16;

void flushPending()
{
    if (!g_pending.empty() && std::fwrite(g_pending.data(), 1, g_pending.size(), stdout) != g_pending.size())
        std::_Exit(3);
    g_pending.clear();
}

// Sends everything written and gives the exit status.
int finish()
{
    flushPending();
    return std::fflush(stdout) == 0 ? 0 : 3;
}

void put(const void* data, std::size_t size)
{
    g_pending.append(static_cast<const char*>(data), size);
    if (g_pending.size() >= kBlockBytes)
        flushPending();
}

void putU8(std::uint8_t v)
{
    put(&v, 1);
}

void putU16(std::uint16_t v)
{
    const std::uint8_t b[] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    put(b, 2);
}

void putU32(std::uint32_t v)
{
    const std::uint8_t b[] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    put(b, 4);
}

void putText(const std::string& text)
{
    putU32(std::uint32_t(text.size()));
    put(text.data(), text.size());
}

void putDouble(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(bits >> (8 * i));
    put(b, sizeof b);
}

[[noreturn]] void fail(const std::string& reason)
{
    putU8(xlsstream::kError);
    putText(reason);
    finish();
    std::exit(1);
}

void cellHead(std::uint32_t row, std::uint16_t column, char kind)
{
    putU8(xlsstream::kCell);
    putU32(row);
    putU16(column);
    putU8(std::uint8_t(kind));
}

void limit(int resource, rlim_t value)
{
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

long daysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

// FreeXL's "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a day number
// (days from 30 December 1899, the time as a fraction).
double dayNumber(const char* text)
{
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    if (std::strlen(text) >= 10 && text[4] == '-') {
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    } else {
        std::sscanf(text, "%d:%d:%d", &h, &mi, &s);
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31)
        return 0;
    const long days = daysFromCivil(y, unsigned(mo), unsigned(d)) - daysFromCivil(1899, 12, 30);
    return double(days) + (h * 3600 + mi * 60 + s) / 86400.0;
}

std::vector<std::uint8_t> fileBytes(const char* path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        struct stat info {};
        if (::fstat(fileno(f), &info) == 0 && info.st_size > 0)
            bytes.reserve(std::size_t(info.st_size));
        std::uint8_t buffer[1 << 16];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    limit(RLIMIT_AS, xlsstream::kMemoryBytes);
    limit(RLIMIT_CPU, xlsstream::kCpuSeconds);
    limit(RLIMIT_FSIZE, 0);
    limit(RLIMIT_CORE, 0);
    const bool names = (argc == 3 || argc == 5) && std::strcmp(argv[2], "names") == 0;
    const char* const* sheetArgs = argv + (names ? 3 : 2);
    const bool sheet = argc == (names ? 5 : 4) && std::strcmp(sheetArgs[0], "sheet") == 0;
    if (!names && !sheet) {
        std::fprintf(stderr, "usage: orvo-xls-cells <file> names | sheet <index> | names sheet <index>\n");
        return 2;
    }
    xls::LoadCharacterSets();
    if (!xls::ConfineToFile(argv[1]) || !xls::InstallReadOnlyFilter())
        fail("its reader cannot be confined to reading.");
    const void* handle = nullptr;
    // freexl_open_info gives no handle for some valid files: the full open,
    // under the limits above, serves for the names too.
    const int opened = freexl_open(argv[1], &handle);
    // FreeXL allocates every sheet in full; when that fails under the limit it
    // may still answer OK, with no handle.
    if (opened == FREEXL_INSUFFICIENT_MEMORY || (opened == FREEXL_OK && !handle))
        fail("it needs more memory than a workbook may use.");
    if (opened != FREEXL_OK)
        fail("it is not a readable workbook.");
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        fail("its sheets cannot be read.");
    const long index = sheet ? std::strtol(sheetArgs[1], nullptr, 10) : -1;
    if (names) {
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || !name)
                fail("its sheets cannot be read.");
            putU8(xlsstream::kName);
            putText(name);
        }
        // Without a sheet asked for, or with one the workbook lacks, the
        // names are all.
        if (index < 0 || index >= long(count)) {
            putU8(xlsstream::kEnd);
            return finish();
        }
        putU8(xlsstream::kSheet);
    }
    if (index < 0 || index >= long(count))
        fail("it has no such sheet.");
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) != FREEXL_OK || !name
        || freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        fail("sheet " + std::to_string(index + 1) + " cannot be read.");
    const std::string sheetName = name;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                fail("a cell of sheet " + std::to_string(index + 1) + " cannot be read.");
            switch (value.type) {
            case FREEXL_CELL_INT:
                cellHead(row, column, 'f');
                putDouble(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cellHead(row, column, 'f');
                putDouble(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cellHead(row, column, 's');
                putText(value.value.text_value ? value.value.text_value : "");
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // FreeXL gives dates as texts; they go back to day numbers.
                cellHead(row, column, 'd');
                putDouble(value.value.text_value ? dayNumber(value.value.text_value) : 0);
                break;
            default:
                break;
            }
        }
    }
    freexl_close(handle);
    // Booleans, errors and formula values, which FreeXL does not give, from
    // the file's own records; they replace what FreeXL said of those cells.
    for (const xls::BiffCell& cell : xls::ScanBiffCells(fileBytes(argv[1]), sheetName)) {
        cellHead(cell.row, cell.column, cell.kind);
        switch (cell.kind) {
        case 'b':
        case 'e':
        case 'B':
        case 'X':
            putU8(cell.code);
            break;
        case 'S':
            putText(cell.text);
            break;
        default:
            putDouble(cell.number);
            break;
        }
    }
    putU8(xlsstream::kEnd);
    return finish();
}
