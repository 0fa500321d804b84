// One shared copy of each name or value that a file repeats, in the
// document's arena: table data names the same few elements and columns many
// thousand times.
#pragma once

#include "XmlText.h"

#include <cstdint>
#include <vector>

namespace orvo {

class XmlInternPool {
public:
    explicit XmlInternPool(XmlArena& arena);

    // The shared copy of these bytes, made on first sight. Once the pool is
    // full, bytes it does not hold get a copy of their own.
    XmlText Get(const char* data, std::size_t size);

    // Distinct texts held at most: a file of endless different names costs
    // no more than its copies.
    static constexpr std::size_t Limit = 4096;

private:
    struct Slot {
        std::uint64_t hash = 0;
        const char* data = nullptr;
        std::uint32_t size = 0;
    };

    static std::uint64_t Hash(const char* data, std::size_t size);
    void Grow();

    XmlArena& m_arena;
    std::vector<Slot> m_slots;  // open addressing; a power of two long
    std::size_t m_used = 0;
};

}  // namespace orvo
