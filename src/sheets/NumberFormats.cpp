/*
 * Answers whether a number format shows dates or times, either by a built-in format id or by
 * scanning a format code's text character by character for a date or time letter.
 */
#include "sheets/NumberFormats.h"

namespace orvo {

bool IsBuiltInDateFormat(int formatId)
{
    return (formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47);
}

// Stops at the first ';', so "0;[h]" is false, and it reports false for an unclosed quote or
// bracket. "[Red]0.00" skips the bracket and is false; "\"days\" h:mm" skips the quote and is true
// at 'h'.
bool IsDateFormatCode(std::string_view code)
{
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        switch (c) {
        case ';':
            return false;
        case '"': {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            break;
        }
        case '[': {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            break;
        }
        case '\\':
        case '_':
        case '*':
            ++i;  // the next character is shown or padded, not a field
            break;
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace orvo
