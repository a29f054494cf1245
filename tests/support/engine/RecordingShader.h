#pragma once
// A screen shader pass that logs its frame captures.

#include "com/tessary/engine/ScreenShader.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class RecordingShader final : public com::tessary::engine::ScreenShader {
public:
    RecordingShader(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    void capture() override { log_->add(name + ".capture"); }

    std::string name;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
