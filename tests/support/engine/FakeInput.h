#pragma once
// Input as a test sets it: controls pressed or released in the current step
// (cleared by the end-of-step update, like the real bookkeeping) and the
// mouse state.

#include "com/tessary/engine/InputState.h"
#include "support/engine/EventLog.h"

#include <map>
#include <set>

namespace testsupport {

class FakeInput final : public com::tessary::engine::InputState {
public:
    explicit FakeInput(EventLogPtr log) : log_(std::move(log)) {}
    void enable() override { enabled = true; }
    void define(const std::string& control, const std::vector<int>& keyCodes) override { controls[control] = keyCodes; }
    bool pressed(const std::string& control) override { return pressedNow.count(control) > 0; }
    bool released(const std::string& control) override { return releasedNow.count(control) > 0; }
    void update() override {
        log_->add("input.update");
        pressedNow.clear();
        releasedNow.clear();
        mouseWentDown = false;
        mouseWentUp = false;
    }
    double mouseX() override { return mx; }
    double mouseY() override { return my; }
    bool mouseDown() override { return buttonHeld; }
    bool mousePressed() override { return mouseWentDown; }
    bool mouseReleased() override { return mouseWentUp; }
    bool mouseUp() override { return buttonUp; }

    bool enabled = false;
    std::map<std::string, std::vector<int>> controls;
    std::set<std::string> pressedNow, releasedNow;
    double mx = 0, my = 0;
    bool buttonHeld = false, mouseWentDown = false, mouseWentUp = false;
    // Set by a release, cleared by a press; the test keeps it.
    bool buttonUp = false;

private:
    EventLogPtr log_;
};

}  // namespace testsupport
