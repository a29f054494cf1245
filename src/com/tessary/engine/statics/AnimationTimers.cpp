/*
 * Hands the elapsed time on to Animation's static update, keeping no state.
 */
#include "com/tessary/engine/statics/AnimationTimers.h"

#include "com/tessary/models/actor/Animation.h"

namespace com::tessary::engine {

void AnimationTimers::updateAll(double elapsed) { models::actor::Animation::updateAll(elapsed); }

}  // namespace com::tessary::engine
