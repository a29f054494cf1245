#pragma once
// The synchronised animations whose shared timers advance once per step.

namespace com::tessary::engine {

class SharedAnimations {
public:
    virtual ~SharedAnimations() = default;
    // Elapsed milliseconds.
    virtual void updateAll(double elapsed) = 0;
};

}  // namespace com::tessary::engine
