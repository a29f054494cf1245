#include "framework/system/Random.h"

#include <random>

namespace fw {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
}  // namespace

double Random::random() {
    // 53 random bits make every double in [0, 1) on a 2^-53 grid; 1 is never reached.
    return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

void Random::seed(std::uint64_t seed) {
    engine().seed(seed);
}

}  // namespace fw
