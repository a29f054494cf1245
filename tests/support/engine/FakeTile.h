#pragma once
// An animated tile that logs its steps and can report a changed frame.

#include "com/tessary/engine/AnimatedTile.h"
#include "support/engine/EventLog.h"

namespace testsupport {

class FakeTile final : public com::tessary::engine::AnimatedTile {
public:
    explicit FakeTile(EventLogPtr log) : log_(std::move(log)) {}
    void update(double) override {
        log_->add("tile");
        updateSource = changesFrame;
    }
    bool changesFrame = false;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
