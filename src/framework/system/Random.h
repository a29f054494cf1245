#pragma once
// The one uniform random source of the run (Math.random): [0, 1), seedable
// so that tests repeat.

#include <cstdint>

namespace fw {

class Random {
public:
    static double random();
    static void seed(std::uint64_t seed);
};

}  // namespace fw
