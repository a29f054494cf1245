#pragma once
// The engine's millisecond timer on the framework's timer.

#include "com/tessary/engine/LoopTimer.h"

namespace com::tessary::engine {

class FrameworkLoopTimer final : public LoopTimer {
public:
    double getTimer() override;
};

}  // namespace com::tessary::engine
