#include "scripts/generated/ActorEvents_745.h"

#include "com/tessary/models/Actor.h"
#include "scripts/hazards/TouchKill.h"

#include <memory>

// A hazard drawn behind everything else in its layer that kills a live
// player on every contact reported (the shared touch-kill handler).

namespace scripts {

void ActorEvents_745::init() {
    if (auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) self->moveToBottom();
    hazards::TouchKill::listen(*this);
}

}  // namespace scripts
