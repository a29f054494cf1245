#pragma once
// The machine's monotonic clock.

#include "framework/system/Clock.h"

namespace fw {

class SteadyClock final : public Clock {
public:
    double nowMs() override;
    void sleepMs(double ms) override;
};

}  // namespace fw
