#include "scripts/generated/ActorEvents_1130.h"

#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/support/ScriptHandler.h"

#include <memory>

// The confetti trigger the results panel makes on a record: on top of its
// layer, it asks the scene to celebrate once, a moment later. The timer is
// its actor's, so a trigger gone early asks nothing.

namespace scripts {

using support::ScriptHandler;

namespace {

constexpr double DELAY = 100;  // milliseconds

}  // namespace

void ActorEvents_1130::init() {
    if (auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) self->moveToTop();
    runLater(DELAY, ScriptHandler::timer<&ActorEvents_1130::celebrate>(*this, "ConfettiTrigger.celebrate"), actor);
}

rt::Dynamic ActorEvents_1130::celebrate(std::vector<rt::Dynamic>&) {
    shoutToScene("_customEvent_Confetti", nullptr);
    return rt::Dynamic();
}

}  // namespace scripts
