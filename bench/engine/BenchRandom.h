/*
 * Steps a 64-bit linear congruential state from a fixed seed, so each new instance repeats the
 * same sequence.
 */
#pragma once
// A cheap repeatable random sequence.

#include "com/tessary/engine/RandomSource.h"

#include <cstdint>

namespace bench {

class BenchRandom final : public com::tessary::engine::RandomSource {
public:
    double random() override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2 to the power 53 give a value from 0 up to, but not
        // including, 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 7;
};

}  // namespace bench
