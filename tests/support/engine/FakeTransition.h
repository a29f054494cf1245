#pragma once
// A transition whose flags the test sets; it logs what the engine does to it.

#include "com/tessary/engine/SceneTransition.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class FakeTransition final : public com::tessary::engine::SceneTransition {
public:
    FakeTransition(std::string name, EventLogPtr log) : name(std::move(name)), log_(std::move(log)) {}
    bool isActive() const override { return active; }
    bool isComplete() const override { return complete; }
    void reset() override { complete = false; }
    void deactivate() override {
        active = false;
        log_->add(name + ".deactivate");
    }
    void start() override {
        active = true;
        log_->add(name + ".start");
    }
    void cleanup() override { log_->add(name + ".cleanup"); }
    void draw(const std::shared_ptr<fw::Graphics>& graphics) override { log_->add(name + ".draw" + (graphics ? "" : " null")); }

    std::string name;
    bool active = false;
    bool complete = false;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
