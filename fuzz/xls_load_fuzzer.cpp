// libFuzzer target of the .xls reader: the record scan of the child process
// in this process (so that it is instrumented), then the whole reader, child
// process included. The result is cells or a WorkbookError, never a crash or
// a hang of this process. Inputs that kill the child go to
// $ORVO_FUZZ_FINDINGS.
#include "FuzzFile.h"
#include "sheets/Workbook.h"
#include "sheets/xls/BiffScan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (const char* name : {"Results", "S0", "Forms", "Sheet1"})
        (void)orvo::xls::ScanBiffCells(bytes, name);
    static const uint8_t magic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size < 512 || std::memcmp(data, magic, sizeof magic) != 0)
        return 0;
    const QString path = orvo::fuzz::InputPath(QStringLiteral(".xls"));
    if (!orvo::fuzz::WriteInput(path, data, size))
        return 0;
    try {
        orvo::Workbook book = orvo::Workbook::openExcel(path);
        for (int i = 0; i < book.sheetCount() && i < 4; ++i) {
            const orvo::Sheet& sheet = book.sheet(i);
            for (std::size_t n = 0; n < sheet.cellCount(); ++n)
                (void)sheet.cellAt(n);
        }
    } catch (const orvo::WorkbookError& e) {
        orvo::fuzz::KeepFinding(e.message(), data, size);
    }
    return 0;
}
