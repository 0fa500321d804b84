// The credential file's block cipher: eight rounds over one 16-byte block, each
// an AES S-box substitution of every byte followed by a rotation of the whole
// block as a 128-bit number by a count taken from one key byte.
#pragma once

#include <array>
#include <cstdint>

namespace orvo {

// The 64-bit key as two words; bytes k0..k3 are the first word's bytes from
// least to most significant, k4..k7 the second's.
struct CipherKey {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

constexpr int kCipherBlockSize = 16;

void EncipherBlock(std::uint8_t* block, const CipherKey& key);
void DecipherBlock(std::uint8_t* block, const CipherKey& key);

// The AES substitution table and its inverse.
const std::array<std::uint8_t, 256>& SBox();
const std::array<std::uint8_t, 256>& InverseSBox();

}  // namespace orvo
