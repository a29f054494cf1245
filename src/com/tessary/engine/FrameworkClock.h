#pragma once
// The engine's millisecond timer on the framework's timer.

#include "com/tessary/engine/Clock.h"

namespace com::tessary::engine {

class FrameworkClock final : public Clock {
public:
    double getTimer() override;
};

}  // namespace com::tessary::engine
