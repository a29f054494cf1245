#pragma once
// A millisecond timer that moves only when the test says so.

#include "com/tessary/engine/LoopTimer.h"

namespace testsupport {

class ManualClock final : public com::tessary::engine::LoopTimer {
public:
    double getTimer() override { return now; }
    void advance(double ms) { now += ms; }
    double now = 0;
};

}  // namespace testsupport
