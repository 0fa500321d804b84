// One shared copy of each name or value that a file repeats, in the
// document's arena: table data names the same few elements and columns many
// thousand times.
#pragma once

#include "XmlText.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvo {

class XmlInternPool {
public:
    explicit XmlInternPool(XmlArena& arena);

    // The shared copy of these bytes, made on first sight. Once the pool is
    // full, bytes it does not hold get a copy of their own. The Padding bytes
    // after the text must be readable (their values do not matter): the
    // pool reads texts eight bytes at a time.
    XmlText Get(const char* data, std::size_t size)
    {
        if (m_last != NoSlot) {
            const std::uint32_t guess = m_slots[m_last].next;
            if (guess != NoSlot && m_slots[guess].size == size && Same(m_slots[guess].data, data, size))
                return Found(guess);
        }
        return Look(data, size);
    }

    // The text expected next: the one that followed the last text asked for
    // the time before. Empty when there is no such guess.
    XmlText Expected() const
    {
        XmlText expected;
        if (m_last != NoSlot && m_slots[m_last].next != NoSlot) {
            const Slot& slot = m_slots[m_slots[m_last].next];
            expected.data = slot.data;
            expected.size = slot.size;
        }
        return expected;
    }
    // The expected text was the one: it becomes the last asked for.
    void TakeExpected() { m_last = m_slots[m_last].next; }

    // Whether the size bytes at data equal the pool's text at padded.
    static bool Same(const char* padded, const char* data, std::size_t size)
    {
        for (; size >= 8; padded += 8, data += 8, size -= 8)
            if (Word(padded) != Word(data))
                return false;
        return size == 0 || Word(padded) == Tail(data, size);
    }

    static constexpr std::size_t Padding = 8;
    // Distinct texts held at most: a file of endless different names costs
    // no more than its copies.
    static constexpr std::size_t Limit = 4096;

private:
    static constexpr std::uint32_t NoSlot = ~std::uint32_t(0);

    struct Slot {
        std::uint64_t hash = 0;
        const char* data = nullptr;  // zero-padded to whole words
        std::uint32_t size = 0;
        // The slot asked for after this one the last time: files repeat
        // their names and values in the same order (the columns of each
        // row), so that guess is nearly always right and saves the hashing.
        std::uint32_t next = NoSlot;
    };

    static std::uint64_t Word(const char* data)
    {
        std::uint64_t word;
        std::memcpy(&word, data, sizeof word);
        return word;
    }
    // The last, partial word of a text: only its own bytes, the rest zero.
    static std::uint64_t Tail(const char* data, std::size_t size)
    {
        return Word(data) & (~std::uint64_t(0) >> (64 - 8 * size));
    }
    static std::uint64_t Hash(const char* data, std::size_t size);
    XmlText Look(const char* data, std::size_t size);
    XmlText Found(std::uint32_t index)
    {
        m_last = index;
        XmlText shared;  // capacity 0: shared, never written in place
        shared.data = m_slots[index].data;
        shared.size = m_slots[index].size;
        return shared;
    }
    XmlText Add(std::size_t index, std::uint64_t hash, const char* data, std::size_t size);
    void Grow();

    XmlArena& m_arena;
    std::vector<Slot> m_slots;  // open addressing; a power of two long
    std::size_t m_used = 0;
    std::uint32_t m_last = NoSlot;
};

}  // namespace orvo
