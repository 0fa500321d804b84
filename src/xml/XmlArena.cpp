#include "XmlArena.h"

#include <cstdlib>
#include <new>

namespace orvo {

namespace {

constexpr std::size_t HeaderSize = (sizeof(void*) + XmlArena::Alignment - 1) & ~(XmlArena::Alignment - 1);

}  // namespace

void* XmlArena::AllocateSlow(std::size_t size)
{
    // A request larger than a quarter of a block gets a block of its own, kept
    // behind the current one, so the room left in the current block is not lost.
    if (size > m_nextBlock / 4 && m_pos != nullptr) {
        auto* block = static_cast<Block*>(std::malloc(HeaderSize + size));
        if (!block)
            throw std::bad_alloc();
        m_reserved += HeaderSize + size;
        block->previous = m_last->previous;
        m_last->previous = block;
        return reinterpret_cast<char*>(block) + HeaderSize;
    }
    // Blocks double up to a ceiling: a small document stays small, a large one
    // needs few blocks.
    std::size_t blockSize = m_nextBlock;
    while (blockSize - HeaderSize < size)
        blockSize *= 2;
    auto* block = static_cast<Block*>(std::malloc(blockSize));
    if (!block)
        throw std::bad_alloc();
    m_reserved += blockSize;
    if (m_nextBlock < LargestBlock)
        m_nextBlock *= 2;
    block->previous = m_last;
    m_last = block;
    char* start = reinterpret_cast<char*>(block) + HeaderSize;
    m_pos = start + size;
    m_end = reinterpret_cast<char*>(block) + blockSize;
    return start;
}

void XmlArena::Release()
{
    for (Block* block = m_last; block;) {
        Block* previous = block->previous;
        std::free(block);
        block = previous;
    }
    m_last = nullptr;
    m_pos = nullptr;
    m_end = nullptr;
    m_nextBlock = FirstBlock;
    m_reserved = 0;
}

}  // namespace orvo
