#pragma once
// Input that never reports a key or button: what the engine runs on until
// the input subsystem is wired to the window's events.

#include "com/tessary/engine/InputState.h"

namespace com::tessary::engine {

class IdleInput final : public InputState {
public:
    void enable() override {}
    void define(const std::string&, const std::vector<int>&) override {}
    bool pressed(const std::string&) override { return false; }
    bool released(const std::string&) override { return false; }
    void update() override {}
    double mouseX() override { return 0; }
    double mouseY() override { return 0; }
    bool mouseDown() override { return false; }
    bool mousePressed() override { return false; }
    bool mouseReleased() override { return false; }
    bool mouseUp() override { return false; }
};

}  // namespace com::tessary::engine
