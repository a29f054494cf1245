#pragma once
// What the engine asks of the input subsystem: set-up, the per-step key and
// mouse state, and the end-of-step bookkeeping.

#include <string>
#include <vector>

namespace com::tessary::engine {

class InputState {
public:
    virtual ~InputState() = default;
    virtual void enable() = 0;
    virtual void define(const std::string& control, const std::vector<int>& keyCodes) = 0;
    // Whether a key of the control went down (up) in the current step.
    virtual bool pressed(const std::string& control) = 0;
    virtual bool released(const std::string& control) = 0;
    // Called after every step: empties the per-step lists and flags.
    virtual void update() = 0;
    // Scaled pixels.
    virtual double mouseX() = 0;
    virtual double mouseY() = 0;
    virtual bool mouseDown() = 0;
    virtual bool mousePressed() = 0;
    virtual bool mouseReleased() = 0;
    // From a release until the next press; false before the first release.
    virtual bool mouseUp() = 0;
};

}  // namespace com::tessary::engine
