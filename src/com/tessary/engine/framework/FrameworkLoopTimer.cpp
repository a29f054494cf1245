/*
 * Reads the framework's timer afresh on each call and stores nothing.
 */
#include "com/tessary/engine/framework/FrameworkLoopTimer.h"

#include "framework/app/Lib.h"

namespace com::tessary::engine {

double FrameworkLoopTimer::getTimer() { return fw::Lib::getTimer(); }

}  // namespace com::tessary::engine
