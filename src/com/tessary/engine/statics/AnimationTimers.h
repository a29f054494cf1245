#pragma once
// The shared animations of the engine's step: the shared timers of every
// looping animation model.

#include "com/tessary/engine/SharedAnimations.h"

namespace com::tessary::engine {

class AnimationTimers final : public SharedAnimations {
public:
    void updateAll(double elapsed) override;
};

}  // namespace com::tessary::engine
