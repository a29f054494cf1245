#pragma once
// A millisecond timer moved by hand.

#include "com/tessary/engine/LoopTimer.h"

namespace bench {

class BenchLoopTimer final : public com::tessary::engine::LoopTimer {
public:
    double getTimer() override { return now; }
    double now = 0;
};

}  // namespace bench
