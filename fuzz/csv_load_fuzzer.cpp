// libFuzzer target of the CSV reader: any bytes give text cells or a
// WorkbookError, never a crash, a hang or a sanitizer report, and never more
// cells or characters than the input had bytes.
#include "sheets/CsvSource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo::Sheet sheet;
    try {
        orvo::ReadCsv(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz.csv"), &sheet);
    } catch (const orvo::WorkbookError&) {
        return 0;
    }
    std::size_t chars = 0;
    for (std::size_t n = 0; n < sheet.cellCount(); ++n) {
        const orvo::SheetCell cell = sheet.cellAt(n);
        if (cell.Type != orvo::CellType::String || cell.Text.isEmpty())
            __builtin_trap();
        chars += std::size_t(cell.Text.size());
    }
    if (sheet.cellCount() > size || chars > size)
        __builtin_trap();
    return 0;
}
