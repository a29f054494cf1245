#include "scripts/generated/ActorEvents_476.h"

#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/TypeCast.h"

// A dust puff: two places back among its layer's actors, on frame 0 or 1.
// Its motion and its end are its maker's and its type's.

namespace scripts {

void ActorEvents_476::init() {
    auto self = rt::TypeCast::cast<com::tessary::models::Actor>(actor);
    if (!self) return;
    self->moveDown();
    self->moveDown();
    self->setCurrentFrame(com::tessary::behavior::ScriptValues::randomInt(0, 1));
}

}  // namespace scripts
