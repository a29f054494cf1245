/*
 * Answers each query of the engine with a constant, so no key or button ever changes and the mouse
 * stays at 0, 0. Defining controls and updating have no effect.
 */
#pragma once
// Input with nothing pressed and the mouse at rest.

#include "com/tessary/engine/InputState.h"

namespace bench {

class BenchInput final : public com::tessary::engine::InputState {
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
};

}  // namespace bench
