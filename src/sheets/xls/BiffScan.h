// What FreeXL leaves out of an .xls sheet: boolean cells (it reports them as
// the numbers 1 and 0) and the cached values of formulas. Read here from the
// file's BIFF records, found through its compound-file container.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::xls {

struct BiffCell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    char kind = 0;  // as in XlsCellStream.h
    double number = 0;
    std::uint8_t code = 0;  // boolean value or error code
    std::string text;       // UTF-8
};

// The boolean, error and formula cells of the worksheet named `sheetName`
// (UTF-8). Anything unreadable gives fewer cells, never a fault: the file has
// already been read by FreeXL, and this only adds to it.
std::vector<BiffCell> ScanBiffCells(const std::vector<std::uint8_t>& file, const std::string& sheetName);

}  // namespace orvo::xls
