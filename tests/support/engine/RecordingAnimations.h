#pragma once
// Logs the advance of the shared animations.

#include "com/tessary/engine/SharedAnimations.h"
#include "support/engine/EventLog.h"

namespace testsupport {

class RecordingAnimations final : public com::tessary::engine::SharedAnimations {
public:
    explicit RecordingAnimations(EventLogPtr log) : log_(std::move(log)) {}
    void updateAll(double) override { log_->add("animations"); }

private:
    EventLogPtr log_;
};

}  // namespace testsupport
