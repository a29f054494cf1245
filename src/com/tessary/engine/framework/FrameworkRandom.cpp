/*
 * Forwards each draw to the framework's static generator, keeping no state.
 */
#include "com/tessary/engine/framework/FrameworkRandom.h"

#include "framework/system/Random.h"

namespace com::tessary::engine {

double FrameworkRandom::random() { return fw::Random::random(); }

}  // namespace com::tessary::engine
