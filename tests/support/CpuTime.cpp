#include "support/CpuTime.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <malloc.h>
#include <time.h>

namespace orvo::test {

namespace {

std::int64_t ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t CpuNanosecondsOf(const std::function<void()>& work)
{
    const std::int64_t start = ThreadCpuNanoseconds();
    work();
    return ThreadCpuNanoseconds() - start;
}

}  // namespace

double CpuTimeRatio(const std::function<void()>& small, const std::function<void()>& large)
{
    // The kernel's handing out of fresh pages is no work of the code under
    // test, yet on a virtual machine it can cost more than the work, and
    // malloc asks for them only past some sizes: so memory, once had, stays
    // with the process, and a first run of each, not counted, gets it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, -1);
    small();
    large();
    constexpr int kRuns = 5;
    std::int64_t leastSmall = std::numeric_limits<std::int64_t>::max();
    std::int64_t leastLarge = leastSmall;
    for (int run = 0; run < kRuns; ++run) {
        leastSmall = std::min(leastSmall, CpuNanosecondsOf(small));
        leastLarge = std::min(leastLarge, CpuNanosecondsOf(large));
    }
    return double(leastLarge) / double(std::max<std::int64_t>(leastSmall, 1));
}

}  // namespace orvo::test
