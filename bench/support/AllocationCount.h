#pragma once
// The number of heap allocations the program made so far (operator new of
// every form), for benchmarks that report allocations per iteration.

#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

}  // namespace bench
