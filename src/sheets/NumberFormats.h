// Whether a spreadsheet number format shows its number as a date or a time.
// Plain C++: the .xls reader's child process uses it too.
#pragma once

#include <string_view>

namespace orvo {

// Built-in formats 14 to 22 and 45 to 47 are dates and times.
bool IsBuiltInDateFormat(int formatId);

// A format code holding d, m, y, h or s (either case) outside quoted text,
// brackets ("[Red]", "[$-409]") and escaped or padding characters ("\d",
// "_d", "*d"). Only the first section counts: the one positive numbers use.
bool IsDateFormatCode(std::string_view code);

}  // namespace orvo
