/*
 * Divides the wall time since construction by the units done, giving 0 for no units.
 */
#include "support/WallRate.h"

namespace bench {

void WallRate::report(benchmark::State& state, const std::string& name, double units) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    state.counters[name] = units > 0 ? seconds / units : 0;
}

}  // namespace bench
