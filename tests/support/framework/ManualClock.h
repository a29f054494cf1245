#pragma once
// A clock that moves only when told to: sleeping advances it, so a paced
// frame loop runs at full speed with exact times.

#include "framework/system/Clock.h"

namespace fw {

class ManualClock final : public Clock {
public:
    explicit ManualClock(double startMs = 0) : now_(startMs) {}
    double nowMs() override { return now_; }
    void sleepMs(double ms) override {
        if (ms > 0) now_ += ms;
    }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }

private:
    double now_;
};

}  // namespace fw
