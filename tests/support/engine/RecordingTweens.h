#pragma once
// Stands in for the tween library: keeps the clock it was given and logs
// each advance with that clock's time.

#include "com/tessary/engine/TweenDriver.h"
#include "support/engine/EventLog.h"

namespace testsupport {

class RecordingTweens final : public com::tessary::engine::TweenDriver {
public:
    explicit RecordingTweens(EventLogPtr log) : log_(std::move(log)) {}
    void setClock(std::function<double()> seconds) override { clock = std::move(seconds); }
    void advance() override {
        ++advances;
        log_->add("tweens");
    }
    std::function<double()> clock;
    int advances = 0;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
