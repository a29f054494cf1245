#pragma once
// The shake's random source on the run's one uniform source.

#include "com/tessary/engine/RandomSource.h"

namespace com::tessary::engine {

class FrameworkRandom final : public RandomSource {
public:
    double random() override;
};

}  // namespace com::tessary::engine
