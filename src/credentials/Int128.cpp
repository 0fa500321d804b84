/*
 * Implements the shifts, ors and rotations of the four-word 128-bit integer. Each shift splits its
 * count into whole-word moves and a bit shift, carrying bits across from the neighbouring word.
 * Each rotation is built from one left shift and one right shift.
 */
#include "credentials/Int128.h"

namespace orvo {

// word0 goes to index 0, the least significant position, so the arguments are given high word
// first.
Int128::Int128(std::uint32_t word1, std::uint32_t word0)
    : m_words{word0, word1, 0, 0}
{
}

Int128 Int128::FromHalves(std::uint64_t high, std::uint64_t low)
{
    Int128 x(std::uint32_t(high >> 32), std::uint32_t(high));
    // The high half is built in the low 64 bits and shifted up before the low half is or-ed in.
    x <<= 64;
    x |= Int128(std::uint32_t(low >> 32), std::uint32_t(low));
    return x;
}

Int128 Int128::ShiftLeft(unsigned n) const
{
    Int128 r;
    if (n >= 4 * kWordBits)
        return r;
    // For n = 40, words = 1 and bits = 8: result word 2 is word 1 shifted left by 8, or-ed with
    // the top 8 bits of word 0.
    const unsigned words = n / kWordBits;
    const unsigned bits = n % kWordBits;
    for (unsigned i = words; i < 4; ++i) {
        r.m_words[i] = m_words[i - words] << bits;
        // A shift of a 32-bit word by 32 is undefined, so carry only when bits > 0.
        if (bits != 0 && i > words)
            r.m_words[i] |= m_words[i - words - 1] >> (kWordBits - bits);
    }
    return r;
}

Int128 Int128::ShiftRight(unsigned n) const
{
    Int128 r;
    if (n >= 4 * kWordBits)
        return r;
    const unsigned words = n / kWordBits;
    const unsigned bits = n % kWordBits;
    for (unsigned i = 0; i + words < 4; ++i) {
        r.m_words[i] = m_words[i + words] >> bits;
        if (bits != 0 && i + words + 1 < 4)
            r.m_words[i] |= m_words[i + words + 1] << (kWordBits - bits);
    }
    return r;
}

Int128& Int128::operator<<=(unsigned n)
{
    *this = ShiftLeft(n);
    return *this;
}

Int128& Int128::operator|=(const Int128& other)
{
    for (int i = 0; i < 4; ++i)
        m_words[i] |= other.m_words[i];
    return *this;
}

Int128 operator|(const Int128& a, const Int128& b)
{
    Int128 r = a;
    r |= b;
    return r;
}

std::uint64_t Int128::High() const
{
    return (std::uint64_t(m_words[3]) << 32) | m_words[2];
}

std::uint64_t Int128::Low() const
{
    return (std::uint64_t(m_words[1]) << 32) | m_words[0];
}

Int128 RotateLeft(const Int128& x, unsigned count)
{
    count %= 128;
    // For a count of 0, ShiftRight(128) gives zero, so the or returns x unchanged; a count of 130
    // rotates by 2.
    return x.ShiftLeft(count) | x.ShiftRight(128 - count);
}

Int128 RotateRight(const Int128& x, unsigned count)
{
    count %= 128;
    return x.ShiftRight(count) | x.ShiftLeft(128 - count);
}

}  // namespace orvo
