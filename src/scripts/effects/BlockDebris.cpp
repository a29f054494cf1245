#include "scripts/generated/ActorEvents_545.h"

#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"

#include <memory>
#include <string>

// A piece of a breakable block: one of three looks and a sideways speed
// of -3 to 3; its fall and its end are its type's.

namespace scripts {

using com::tessary::behavior::ScriptValues;

void ActorEvents_545::init() {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return;
    const int look = ScriptValues::randomInt(1, 3);
    _SpriteNumber = look;
    self->setAnimation(std::to_string(look));
    self->setXVelocity(ScriptValues::randomInt(-3, 3));
}

}  // namespace scripts
