/*
 * Turns UTF-8 bytes into QStrings and hands back one shared QString for a repeated value, so
 * repeating texts are converted and held once. Get probes an open-addressing table by hash and
 * stores new texts until Limit entries. Grow doubles the table once more than half of it is used.
 * When the table is full and fewer than half of the look-ups have hit, pooling stops for good and
 * each later call converts afresh.
 */
#include "data/SharedTexts.h"

#include <cstring>

namespace orvo {

// 64 slots, a power of two, so Get and Grow can use size - 1 as the index mask.
SharedTexts::SharedTexts()
    : m_slots(64)
{
}

std::uint64_t SharedTexts::Hash(QByteArrayView bytes)
{
    // The length seeds the hash, and each 8-byte word is mixed in with a multiply and a downward
    // fold. A shorter tail is zero-padded into one last word, so "a" and "a\0" differ only through
    // their sizes.
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    const char* data = bytes.data();
    auto size = std::size_t(bytes.size());
    std::uint64_t hash = size * Multiplier;
    for (; size >= 8; data += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, data, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    if (size != 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, data, size);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
}

QString SharedTexts::Get(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return QString();
    if (!m_pooling)
        return QString::fromUtf8(utf8);
    ++m_lookups;
    const std::uint64_t hash = Hash(utf8);
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing wraps at the end of the table. The loop always finds an empty slot, because
    // Grow keeps at least half of the slots empty and no insert happens past Limit.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.bytes.isNull()) {
            QString text = QString::fromUtf8(utf8);
            // Past Limit the new text is still returned, but it is not kept.
            if (m_used < Limit) {
                slot.hash = hash;
                slot.bytes = utf8.toByteArray();
                slot.text = text;
                if (++m_used * 2 > m_slots.size())
                    Grow();
            } else if (m_hits * 2 < m_lookups) {
                // Full, and most values were new: a column of unique values
                // such as keys gains nothing from the look-ups.
                m_pooling = false;
                // Frees the slots. With pooling off, Get returns before reaching them.
                std::vector<Slot>().swap(m_slots);
            }
            return text;
        }
        // The hash is compared first, then the size and bytes, so a hash collision never returns
        // the wrong text.
        if (slot.hash == hash && slot.bytes.size() == utf8.size()
            && std::memcmp(slot.bytes.constData(), utf8.data(), size_t(utf8.size())) == 0) {
            ++m_hits;
            return slot.text;
        }
    }
}

void SharedTexts::Grow()
{
    // Reinserts each used slot into a table twice the size, reusing the stored hashes.
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (Slot& slot : old) {
        if (slot.bytes.isNull())
            continue;
        std::size_t i = slot.hash & mask;
        while (!m_slots[i].bytes.isNull())
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}

}  // namespace orvo
