#pragma once
// A transition whose flags the test sets; it logs what the engine does to it.

#include "com/tessary/engine/SceneTransition.h"
#include "support/engine/EventLog.h"

#include <functional>
#include <string>

namespace testsupport {

class FakeTransition final : public com::tessary::engine::SceneTransition {
public:
    FakeTransition(std::string name, EventLogPtr log, double duration = 1) : name(std::move(name)), duration(duration), log_(std::move(log)) {}
    bool isActive() const override { return active; }
    bool isComplete() const override { return complete || (finishesWhen && active && finishesWhen()); }
    double getDuration() const override { return duration; }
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
    // Seconds.
    double duration;
    bool active = false;
    bool complete = false;
    // Once started, complete as soon as this answers true.
    std::function<bool()> finishesWhen;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
