/*
 * Adapts the InputState interface to the static Input class. The object has no fields of its own,
 * so separate instances read and change the same input state and can replace one another.
 */
#pragma once
// The engine's input over the statics of Input.

#include "com/tessary/engine/InputState.h"

namespace com::tessary::engine {

class InputStatics final : public InputState {
public:
    void enable() override;
    void define(const std::string& control, const std::vector<int>& keyCodes) override;
    bool pressed(const std::string& control) override;
    bool released(const std::string& control) override;
    void update() override;
    double mouseX() override;
    double mouseY() override;
    bool mouseDown() override;
    bool mousePressed() override;
    bool mouseReleased() override;
    bool mouseUp() override;
};

}  // namespace com::tessary::engine
