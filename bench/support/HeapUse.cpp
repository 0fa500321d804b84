/*
 * Counts allocation calls by defining malloc, calloc and realloc here: each bumps a per-thread
 * tally while counting is on, then passes the call to glibc's own __libc_ functions. Heap use
 * comes from mallinfo2 and resident memory from /proc. SetUpHeap sets the allocator's options from
 * ORVO_BENCH_HEAP before Google Benchmark starts.
 */
#include "HeapUse.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The benchmarks count allocations by standing in front of the C library's
// allocator; nothing else changes, every call goes on to glibc's own.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* pointer, std::size_t size) noexcept;
}

namespace {

bool g_counting = false;
// The initial-exec model gives the counter a fixed slot, so reaching it from inside malloc needs
// no lazy thread-local setup.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t g_allocations = 0;

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_realloc(pointer, size);
}

}  // extern "C"

namespace orvo::bench {

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks is the bytes in use in the arenas, and hblkhd the bytes in separately mapped
    // blocks.
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is resident pages; a missing file or a failed parse leaves 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

void StartCountingAllocations()
{
    g_allocations = 0;
    g_counting = true;
}

std::size_t StopCountingAllocations()
{
    // Counting is switched off before the read, so allocations made after this call stay out of
    // the result.
    g_counting = false;
    return g_allocations;
}

}  // namespace orvo::bench

namespace orvo::bench {

void SetUpHeap()
{
    const char* mode = std::getenv("ORVO_BENCH_HEAP");
    const bool warm = mode && std::strcmp(mode, "warm") == 0;
    if (warm) {
        // No mmap for large blocks, no trimming until 1 GiB is free at the top, and 64 MiB extra
        // each time the heap grows.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_TOP_PAD, 64 << 20);
    }
    benchmark::AddCustomContext("heap", warm ? "glibc malloc, warm (no separate mappings, nothing given back)"
                                             : "glibc malloc, default settings");
}

int RunBenchmarks(int argc, char** argv, void (*prepare)())
{
    SetUpHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvo::bench
