#pragma once
// A screen shader pass that logs its frame captures and rebuilds.

#include "com/tessary/engine/ScreenShader.h"
#include "runtime/Object.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class RecordingShader final : public rt::Object, public com::tessary::engine::ScreenShader {
public:
    RecordingShader(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    void capture() override { log_->add(name + ".capture"); }
    void rebuild() override { log_->add(name + ".rebuild"); }
    int renderTarget() const override { return target; }

    std::string name;
    // 0: draws to the screen.
    int target = 0;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
