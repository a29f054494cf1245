#pragma once
// The engine's hold on the tween library: tweens run on engine time and are
// advanced by hand, once per step and once more per frame of a leaving
// transition.

#include <functional>

namespace com::tessary::engine {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Replaces the library's time source (seconds).
    virtual void setClock(std::function<double()> seconds) = 0;
    // Moves every running tween to the clock's present time.
    virtual void advance() = 0;
};

}  // namespace com::tessary::engine
