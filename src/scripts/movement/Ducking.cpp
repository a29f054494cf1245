#include "scripts/generated/Design_112_112_Ducking.h"

#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

// Ducking: "Is Ducking?" follows the duck key, in the air too, with the
// ducking animation while it is held. The shape and the speed stay as they
// are: slowdown and walking read "Is Ducking?".

namespace scripts {

using com::tessary::behavior::ScriptInput;
using movement::MovementKit;
using support::ScriptHandler;

void Design_112_112_Ducking::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_112_112_Ducking::update>(*this, "Ducking.update"));
}

rt::Dynamic Design_112_112_Ducking::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    if (ScriptInput::isKeyDown(_DuckKey)) {
        self->setActorValue("Is Ducking?", true);
        MovementKit::requestAnimation(*self, MovementKit::facing(*self, _DuckRightAnimation, _DuckLeftAnimation),
                                      _AnimationCategory, request_);
    } else {
        self->setActorValue("Is Ducking?", false);
        MovementKit::clearCategory(*self, _AnimationCategory, clear_);
    }
    return rt::Dynamic();
}

}  // namespace scripts
