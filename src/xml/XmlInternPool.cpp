#include "XmlInternPool.h"

#include <cstring>

namespace orvo {

namespace {

constexpr std::size_t FirstSlots = 64;

}  // namespace

XmlInternPool::XmlInternPool(XmlArena& arena)
    : m_arena(arena), m_slots(FirstSlots)
{
}

std::uint64_t XmlInternPool::Hash(const char* data, std::size_t size)
{
    // Eight bytes a step: names are short, and this runs for every name read.
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = size * Multiplier;
    while (size >= 8) {
        std::uint64_t word;
        std::memcpy(&word, data, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
        data += 8;
        size -= 8;
    }
    if (size != 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, data, size);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
}

XmlText XmlInternPool::Get(const char* data, std::size_t size)
{
    if (size == 0)
        return XmlText();
    const std::uint64_t hash = Hash(data, size);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.data == nullptr) {
            XmlText copy = XmlText::Copy(m_arena, data, size);
            if (m_used < Limit) {
                slot = {hash, copy.data, copy.size};
                copy.capacity = 0;  // shared from now on
                if (++m_used * 2 > m_slots.size())
                    Grow();
            }
            return copy;
        }
        if (slot.hash == hash && slot.size == size && std::memcmp(slot.data, data, size) == 0) {
            XmlText shared;
            shared.data = slot.data;
            shared.size = slot.size;
            return shared;
        }
    }
}

void XmlInternPool::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.data == nullptr)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].data != nullptr)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

}  // namespace orvo
