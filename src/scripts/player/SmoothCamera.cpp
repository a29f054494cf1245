#include "scripts/generated/Design_578_578_SmoothCamera.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"
#include "scripts/support/ScriptHandler.h"

// The view eased towards the actor's centre: each step closes 1/(Delay + 1)
// of the gap. The eased point starts on the actor so the first steps do not
// sweep in from the scene's corner.

namespace scripts {

using support::ScriptHandler;

void Design_578_578_SmoothCamera::init() {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (self) {
        _auxX = self->getXCenter();
        _auxY = self->getYCenter();
    }
    _Delay = _Delay + 1;
    // A divisor of 0 throws the view to infinity and one below 0 makes it
    // swing about the actor; below 1 it is held at 1 (the view sits on the
    // actor).
    if (!(_Delay >= 1)) {
        RT_TRACE("scripts.Design_578_578_SmoothCamera",
                 "Smooth Camera: Delay " + rt::Dynamic(_Delay - 1).toString() + " is below 0; the camera follows without easing");
        _Delay = 1;
    }
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_578_578_SmoothCamera::step>(*this, "SmoothCamera.step", 1));
}

rt::Dynamic Design_578_578_SmoothCamera::step(std::vector<rt::Dynamic>&) {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    auto e = liveEngine();
    if (!self || !e) return rt::Dynamic();
    _auxX = _auxX + (self->getXCenter() - _auxX) / _Delay;
    _auxY = _auxY + (self->getYCenter() - _auxY) / _Delay;
    e->moveCamera(_auxX, _auxY);
    return rt::Dynamic();
}

}  // namespace scripts
