#pragma once
// Heap allocations of the whole benchmark program so far; every benchmark
// that reports allocations per call reads this one counter.

namespace bench {

long long allocationCount();

}  // namespace bench
