/*
 * Both calls go to static functions of fw::Actuate, so the object holds no state itself.
 */
#include "com/tessary/engine/framework/ActuateTweens.h"

#include "framework/tween/Actuate.h"

namespace com::tessary::engine {

void ActuateTweens::setClock(std::function<double()> seconds) { fw::Actuate::setClock(std::move(seconds)); }

void ActuateTweens::advance() { fw::Actuate::update(); }

}  // namespace com::tessary::engine
