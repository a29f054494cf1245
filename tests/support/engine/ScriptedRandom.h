#pragma once
// Random numbers from a fixed seed (or a fixed list), so shakes repeat.

#include "com/tessary/engine/RandomSource.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class ScriptedRandom final : public com::tessary::engine::RandomSource {
public:
    explicit ScriptedRandom(std::uint64_t seed = 1) : state_(seed) {}
    // When values are given they are handed out in turn, then repeated.
    std::vector<double> values;

    double random() override {
        if (!values.empty()) return values[next_++ % values.size()];
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_;
    std::size_t next_ = 0;
};

}  // namespace testsupport
