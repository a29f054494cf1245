#pragma once
// A millisecond timer that moves only when the test says so.

#include "com/tessary/engine/Clock.h"

namespace testsupport {

class ManualClock final : public com::tessary::engine::Clock {
public:
    double getTimer() override { return now; }
    void advance(double ms) { now += ms; }
    double now = 0;
};

}  // namespace testsupport
