// The stream in which the .xls reader's child process hands its findings to
// the program: little-endian records, each a kind byte and its fields.
//   'N' u32 length, UTF-8 bytes     a sheet name, in workbook order
//   'S'                             the names are complete; the cells of the
//                                   sheet asked for follow
//   'C' u32 row, u16 column, u8 kind, value
//                                   a cell; kinds and values below
//   'E' u32 length, UTF-8 bytes     why the file cannot be read
//   'Z'                             the end: everything was sent
// Cell kinds: 'f' number, 'd' date number (8-byte double); 'b' boolean,
// 'e' error (u8); 's' text (u32 length, UTF-8 bytes). The same letters in
// upper case are a formula's cached value of that kind, but for an error,
// which is 'X'.
// Plain C++: the child process is built without Qt.
#pragma once

#include <cstdint>

namespace orvo::xlsstream {

constexpr char kName = 'N';
constexpr char kSheet = 'S';
constexpr char kCell = 'C';
constexpr char kError = 'E';
constexpr char kEnd = 'Z';

// The child's limits: address space, processor seconds, and the longest the
// program waits for its answer and its end (then it is killed).
constexpr std::uint64_t kMemoryBytes = 512ull * 1024 * 1024;
constexpr int kCpuSeconds = 30;
constexpr int kWaitSeconds = 45;

}  // namespace orvo::xlsstream
