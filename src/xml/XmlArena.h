// The memory of one XML document: every name, value, element and attribute
// is carved from a few large blocks, and the whole tree goes back at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace orvo {

class XmlArena {
public:
    XmlArena() = default;
    ~XmlArena() { Release(); }
    XmlArena(const XmlArena&) = delete;
    XmlArena& operator=(const XmlArena&) = delete;

    // Memory for an object of that size, aligned for any of the tree's types.
    void* Allocate(std::size_t size)
    {
        const std::uintptr_t at = (std::uintptr_t(m_pos) + Alignment - 1) & ~std::uintptr_t(Alignment - 1);
        if (at + size > std::uintptr_t(m_end) || m_pos == nullptr)
            return AllocateSlow(size);
        m_pos = reinterpret_cast<char*>(at + size);
        return reinterpret_cast<void*>(at);
    }
    template <typename T, typename... Args>
    T* Make(Args&&... args)
    {
        return new (Allocate(sizeof(T))) T(static_cast<Args&&>(args)...);
    }
    // Room for bytes only: no alignment beyond one byte is needed, so texts pack tightly.
    char* AllocateBytes(std::size_t size)
    {
        if (size > std::size_t(m_end - m_pos) || m_pos == nullptr)
            return static_cast<char*>(AllocateSlow(size));
        char* result = m_pos;
        m_pos += size;
        return result;
    }

    // Gives every block back; whatever was allocated is gone.
    void Release();
    // Bytes taken from the system for the blocks still held.
    std::size_t Reserved() const { return m_reserved; }

    static constexpr std::size_t Alignment = alignof(void*);

private:
    struct Block {
        Block* previous;
    };

    void* AllocateSlow(std::size_t size);

    Block* m_last = nullptr;
    char* m_pos = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextBlock = FirstBlock;
    std::size_t m_reserved = 0;

    static constexpr std::size_t FirstBlock = 8 * 1024;
    static constexpr std::size_t LargestBlock = 1024 * 1024;
};

}  // namespace orvo
