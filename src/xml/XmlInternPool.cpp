/*
 * Interns byte strings in an open-addressing table with linear probing, keyed by a word-at-a-time
 * hash. Look probes from hash & mask until it finds an equal slot or an empty one, where Add
 * places a zero-padded arena copy. Both steps link the previously asked-for slot to this one, so
 * Get can later skip the hashing. Grow doubles the table once it is more than half full, rehashing
 * every held text and dropping all next links.
 */
#include "XmlInternPool.h"

namespace orvo {

namespace {

// Must be a power of two: every probe index is taken with size - 1 as its mask.
constexpr std::size_t FirstSlots = 64;
constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

}  // namespace

XmlInternPool::XmlInternPool(XmlArena& arena)
    : m_arena(arena)
    , m_slots(FirstSlots)
{
}

std::uint64_t XmlInternPool::Hash(const char* data, std::size_t size)
{
    // A word a step: names are short, and this runs for every name read.
    std::uint64_t hash = size * Multiplier;
    auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    };
    for (; size >= 8; data += 8, size -= 8)
        mix(Word(data));
    if (size != 0)
        mix(Tail(data, size));
    return hash ^ (hash >> 32);
}

XmlText XmlInternPool::Look(const char* data, std::size_t size)
{
    // No empty text ever enters the table.
    if (size == 0)
        return XmlText();
    const std::uint64_t hash = Hash(data, size);
    const std::size_t mask = m_slots.size() - 1;
    // Ends because the table is never more than half full, and Add stops at Limit, so an empty
    // slot always exists.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.data == nullptr)
            return Add(i, hash, data, size);
        if (slot.hash == hash && slot.size == size && Same(slot.data, data, size)) {
            // Chains the previous text to this one, so the next Get after that text tries this
            // slot first.
            if (m_last != NoSlot)
                m_slots[m_last].next = std::uint32_t(i);
            return Found(std::uint32_t(i));
        }
    }
}

XmlText XmlInternPool::Add(std::size_t index, std::uint64_t hash, const char* data, std::size_t size)
{
    // The text gets a private copy: no slot is written and m_last is left as it was.
    if (m_used >= Limit || size > XmlMaxTextLength - Padding)
        return XmlText::Copy(m_arena, data, size);
    // Example: size 13 pads to 16, and bytes 13 to 15 are zeroed so the last word matches Tail of
    // an equal input.
    const std::size_t padded = (size + 7) & ~std::size_t(7);
    char* copy = m_arena.AllocateBytes(padded);
    std::memcpy(copy, data, size);
    std::memset(copy + size, 0, padded - size);
    m_slots[index] = {hash, copy, std::uint32_t(size), NoSlot};
    if (m_last != NoSlot)
        m_slots[m_last].next = std::uint32_t(index);
    m_last = std::uint32_t(index);
    XmlText shared;
    shared.data = copy;
    shared.size = std::uint32_t(size);
    // Example: with 64 slots, the 33rd text added makes the table 128 long.
    if (++m_used * 2 > m_slots.size())
        Grow();
    return shared;
}

void XmlInternPool::Grow()
{
    // The swap leaves the filled slots in old and the empty doubled table in m_slots.
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    // Slots move, so the guesses start afresh.
    m_last = NoSlot;
    for (const Slot& slot : old) {
        if (slot.data == nullptr)
            continue;
        // Reinserted with the stored hash and the new mask, the same probe Look uses.
        std::size_t i = slot.hash & mask;
        while (m_slots[i].data != nullptr)
            i = (i + 1) & mask;
        m_slots[i] = {slot.hash, slot.data, slot.size, NoSlot};
    }
}

}  // namespace orvo
