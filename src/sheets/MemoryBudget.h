// The memory that reading one workbook may hold, and an allocator that counts
// a container's memory against it. A hostile file can be small and still
// unpack into millions of strings, formats or sheets: counting what the
// readers hold, at the moment each block is allocated, bounds the memory
// itself rather than the bytes it grows from.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace orvo {

// Thrown by a request that the budget cannot hold. A std::bad_alloc, so that
// a container that throws it is left as it was.
struct MemoryBudgetExceeded : std::bad_alloc {
    const char* what() const noexcept override { return "more memory than a workbook may use"; }
};

class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit)
        : m_limit(limit)
    {
    }
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    std::size_t limit() const { return m_limit; }
    std::size_t held() const { return m_held; }
    // Counts the bytes as held; throws MemoryBudgetExceeded, counting
    // nothing, when they do not fit.
    void take(std::size_t bytes)
    {
        if (bytes > m_limit - m_held)
            throw MemoryBudgetExceeded();
        m_held += bytes;
    }
    void give(std::size_t bytes) { m_held -= bytes; }

private:
    std::size_t m_limit;
    std::size_t m_held = 0;
};

// An allocator whose blocks are counted against a budget while they live,
// the old and the new block alike while a container grows. Without a budget
// it counts nothing.
template <typename T>
class BudgetAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    BudgetAllocator() = default;
    explicit BudgetAllocator(std::shared_ptr<MemoryBudget> budget)
        : m_budget(std::move(budget))
    {
    }
    template <typename U>
    BudgetAllocator(const BudgetAllocator<U>& other)
        : m_budget(other.budget())
    {
    }

    const std::shared_ptr<MemoryBudget>& budget() const { return m_budget; }

    T* allocate(std::size_t n)
    {
        if (m_budget)
            m_budget->take(n * sizeof(T));
        try {
            return std::allocator<T>().allocate(n);
        } catch (...) {
            if (m_budget)
                m_budget->give(n * sizeof(T));
            throw;
        }
    }
    void deallocate(T* p, std::size_t n)
    {
        std::allocator<T>().deallocate(p, n);
        if (m_budget)
            m_budget->give(n * sizeof(T));
    }

    template <typename U>
    bool operator==(const BudgetAllocator<U>& other) const
    {
        return m_budget == other.budget();
    }

private:
    std::shared_ptr<MemoryBudget> m_budget;
};

}  // namespace orvo
