// Growth measured by the processor time of the test's own thread: a busy
// machine makes a test wait longer, but hardly makes its thread do more, so
// n and 10 n can be compared where a fixed limit in milliseconds cannot hold.
#pragma once

#include <functional>

namespace orvo::test {

// How many times the processor time of `large` is that of `small`. Each runs
// once unmeasured, then a few times in turn with the other, and its least
// time counts, so a stretch of contention weighs on both alike and the worst
// runs drop out. Work in proportion to its size comes to about 10 for ten
// times the size, more where the larger work outgrows the memory caches;
// quadratic work comes to about 100.
double CpuTimeRatio(const std::function<void()>& small, const std::function<void()>& large);

}  // namespace orvo::test
