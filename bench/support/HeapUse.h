// What the benchmarks read of the process's memory.
#pragma once

#include <cstddef>

namespace orvo::bench {

// Bytes the C allocator has handed out and not yet had back (heap and
// separately mapped blocks).
std::size_t HeapInUse();
// The process's resident memory now.
std::size_t ResidentBytes();

// Counting of allocation calls (malloc, calloc, realloc) on this thread.
void StartCountingAllocations();
std::size_t StopCountingAllocations();

}  // namespace orvo::bench

namespace orvo::bench {

// Sets up the C allocator as ORVO_BENCH_HEAP says and names the setting in
// the benchmark's context: "default" (glibc as it comes: large blocks are
// mapped and unmapped, freed memory goes back to the system, so every run
// touches fresh pages) or "warm" (nothing is mapped apart or given back, so
// a run reuses the pages of the one before).
void SetUpHeap();

// SetUpHeap, prepare (when given: what the benchmarks share, made once
// under the chosen heap), then the benchmarks the command line selects.
int RunBenchmarks(int argc, char** argv, void (*prepare)() = nullptr);

}  // namespace orvo::bench
