#pragma once
// A millisecond timer moved by hand.

#include "com/tessary/engine/Clock.h"

namespace bench {

class BenchClock final : public com::tessary::engine::Clock {
public:
    double getTimer() override { return now; }
    double now = 0;
};

}  // namespace bench
