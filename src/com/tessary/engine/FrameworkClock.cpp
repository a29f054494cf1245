/*
 * Answers the engine's timer reads from the framework's own timer.
 */
#include "com/tessary/engine/FrameworkClock.h"

#include "framework/app/Lib.h"

namespace com::tessary::engine {

double FrameworkClock::getTimer() { return fw::Lib::getTimer(); }

}  // namespace com::tessary::engine
