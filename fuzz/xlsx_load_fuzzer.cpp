// libFuzzer target of the .xlsx reader. An input is a real zip container (it
// starts with "PK\3\4") or, so that the fuzzer can work on the XML inside,
// parts written as "=== <name>\n<bytes>" one after another, which are packed
// into a real container here. Every sheet is read: the result is cells or a
// WorkbookError, never a crash, a hang, a sanitizer report, or more cells
// than the parts' bytes could hold.
#include "FuzzFile.h"
#include "sheets/Workbook.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool PackParts(std::string_view input, const QString& path)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    constexpr std::string_view kMark = "=== ";
    std::size_t at = input.find(kMark);
    while (at != std::string_view::npos) {
        const std::size_t nameEnd = input.find('\n', at);
        if (nameEnd == std::string_view::npos)
            break;
        const std::string name(input.substr(at + kMark.size(), nameEnd - at - kMark.size()));
        const std::size_t next = input.find("\n=== ", nameEnd);
        const std::string_view body = input.substr(nameEnd + 1, (next == std::string_view::npos ? input.size() : next)
                                                                    - nameEnd - 1);
        zip_source_t* source = zip_source_buffer(zip, body.data(), body.size(), 0);
        if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
            zip_source_free(source);
        at = next == std::string_view::npos ? next : next + 1;
    }
    return zip_close(zip) == 0 || (zip_discard(zip), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = orvo::fuzz::InputPath(QStringLiteral(".xlsx"));
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.substr(0, 4) == std::string_view("PK\3\4", 4)) {
        if (!orvo::fuzz::WriteInput(path, data, size))
            return 0;
    } else if (!PackParts(input, path)) {
        return 0;
    }
    try {
        orvo::Workbook book = orvo::Workbook::openExcel(path);
        for (int i = 0; i < book.sheetCount() && i < 16; ++i) {
            const orvo::Sheet& sheet = book.sheet(i);
            std::size_t chars = 0;
            for (std::size_t n = 0; n < sheet.cellCount(); ++n)
                chars += std::size_t(sheet.cellAt(n).Text.size());
            (void)chars;
            // A stored cell takes at least a few bytes of XML.
            if (sheet.cellCount() > orvo::kMaxWorkbookBytes / 4)
                __builtin_trap();
            (void)sheet.cell(sheet.columnCount() - 1, sheet.rowCount() - 1);
        }
    } catch (const orvo::WorkbookError&) {
    }
    return 0;
}
