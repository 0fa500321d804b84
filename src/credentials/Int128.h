// An unsigned 128-bit integer as four 32-bit words, least significant first,
// with just the shifts and ors that the credential cipher's rotations need.
#pragma once

#include <array>
#include <cstdint>

namespace orvo {

class Int128 {
public:
    // Zero.
    Int128() = default;
    // word1:word0 become the low 64 bits; the upper 64 bits are zero.
    Int128(std::uint32_t word1, std::uint32_t word0);
    // From the high and low 64-bit halves.
    static Int128 FromHalves(std::uint64_t high, std::uint64_t low);

    // Shifts by n bits; 128 or more gives zero, 0 the value unchanged.
    Int128 ShiftLeft(unsigned n) const;
    Int128 ShiftRight(unsigned n) const;
    Int128& operator<<=(unsigned n);
    Int128& operator|=(const Int128& other);
    friend Int128 operator|(const Int128& a, const Int128& b);
    friend bool operator==(const Int128& a, const Int128& b) = default;

    // Words 3 and 2, and words 1 and 0.
    std::uint64_t High() const;
    std::uint64_t Low() const;

private:
    static constexpr unsigned kWordBits = 32;
    std::array<std::uint32_t, 4> m_words{};
};

// Rotations of all 128 bits; a count of 0 leaves the value as it is.
Int128 RotateLeft(const Int128& x, unsigned count);
Int128 RotateRight(const Int128& x, unsigned count);

}  // namespace orvo
