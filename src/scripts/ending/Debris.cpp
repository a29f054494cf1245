#include "scripts/generated/Debris.h"

#include "scripts/story/StoryActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/models/Actor.h"

// A falling piece of debris goes back to the pool once its top edge is
// more than 200 pixels below the top of the view; the line moves with the
// camera. It is checked only in the steps in which the engine updates it.

namespace scripts {

namespace {

constexpr double LINE_BELOW_VIEW_TOP = 200;

}  // namespace

void Debris::init() { addWhenUpdatedListener(nullptr, support::ScriptHandler::listener<&Debris::fall>(*this, "Debris.fall")); }

rt::Dynamic Debris::fall(std::vector<rt::Dynamic>&) {
    auto self = story::StoryActors::own(*this);
    if (self && self->getY(true) > com::tessary::behavior::ScriptCamera::getScreenY() + LINE_BELOW_VIEW_TOP)
        com::tessary::behavior::ScriptActors::recycleActor(self);
    return rt::Dynamic();
}

}  // namespace scripts
