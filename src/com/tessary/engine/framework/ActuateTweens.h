#pragma once
// The tween library behind the engine's tween seam.

#include "com/tessary/engine/TweenDriver.h"

namespace com::tessary::engine {

class ActuateTweens final : public TweenDriver {
public:
    void setClock(std::function<double()> seconds) override;
    void advance() override;
};

}  // namespace com::tessary::engine
