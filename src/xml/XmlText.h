// A name or value of an XML tree, and an element's list of children or
// attributes, both living in the document's arena.
#pragma once

#include "XmlArena.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace orvo {

// Longest text one name or value can hold.
constexpr std::uint32_t XmlMaxTextLength = 0x7FFFFFFF;

struct XmlText {
    const char* data = nullptr;
    std::uint32_t size = 0;
    // Bytes that may be overwritten in place; 0 when the bytes are shared
    // with other names or values and must not change.
    std::uint32_t capacity = 0;

    // A copy: the caller's bytes never point into the tree.
    QByteArray Bytes() const { return size == 0 ? QByteArray() : QByteArray(data, qsizetype(size)); }
    bool Equals(const char* bytes, qsizetype length) const
    {
        return qsizetype(size) == length && (size == 0 || std::memcmp(data, bytes, size) == 0);
    }
    bool Equals(const QByteArray& bytes) const { return Equals(bytes.constData(), bytes.size()); }
    // Copies the bytes into the arena, in place when they fit.
    void Assign(XmlArena& arena, const char* bytes, qsizetype length);
    void Assign(XmlArena& arena, const QByteArray& bytes) { Assign(arena, bytes.constData(), bytes.size()); }
    static XmlText Copy(XmlArena& arena, const char* bytes, std::size_t length);
};

// An ordered list of pointers to tree nodes. A list of one holds its node
// directly; longer ones hold an array that doubles when it is full.
template <typename T>
class XmlSlots {
public:
    std::uint32_t Count() const { return m_count; }
    T* At(std::uint32_t index) const
    {
        return m_capacity == 1 ? static_cast<T*>(m_data) : static_cast<T* const*>(m_data)[index];
    }
    void Append(XmlArena& arena, T* item)
    {
        if (m_count == m_capacity)
            Grow(arena, m_capacity == 0 ? 1 : m_capacity * 2);
        if (m_capacity == 1)
            m_data = item;
        else
            static_cast<T**>(m_data)[m_count] = item;
        ++m_count;
    }
    // Replaces the list with exactly these items (the reader, which knows
    // them all before it stores them).
    void Assign(XmlArena& arena, T* const* items, std::uint32_t count)
    {
        m_count = 0;
        m_capacity = 0;
        m_data = nullptr;
        if (count == 0)
            return;
        Grow(arena, count);
        if (count == 1)
            m_data = items[0];
        else
            std::memcpy(m_data, items, count * sizeof(T*));
        m_count = count;
    }

    template <typename F>
    void ForEach(F&& f) const
    {
        for (std::uint32_t i = 0; i < m_count; ++i)
            f(At(i));
    }

private:
    void Grow(XmlArena& arena, std::uint32_t capacity)
    {
        if (capacity > 1) {
            auto** array = static_cast<T**>(arena.Allocate(capacity * sizeof(T*)));
            for (std::uint32_t i = 0; i < m_count; ++i)
                array[i] = At(i);
            m_data = array;
        }
        m_capacity = capacity;
    }

    void* m_data = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};

}  // namespace orvo
