#include "scripts/generated/Design_244_244_OneWayPlatform.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Array.h"
#include "scripts/support/ScriptHandler.h"

// A platform that can be jumped through from below: it shows its solid
// animation while the watched actor's feet are at or above its top, or
// while something touches its top, and its pass-through animation
// otherwise. Solidity itself is the collision shapes of the two
// animations. The watched actor is chosen once, at init. A top contact is
// seen in the step it is reported: the platform's collision listeners run
// before its update.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

void Design_244_244_OneWayPlatform::init() {
    if (auto players = ScriptActors::getActorsOfType(_PlayerActorType)) {
        for (int i = 0; i < players->length(); ++i) {
            auto candidate = players->get(i).as<com::tessary::engine::SceneActor>();
            if (candidate && !candidate->dead && !candidate->recycled) _PlayerActor = candidate;
        }
    }
    ScriptActors::makeActorNotPassThroughTerrain(_PlayerActor);
    addCollisionListener(actor, ScriptHandler::listener<&Design_244_244_OneWayPlatform::topContact>(*this, "OneWayPlatform.topContact"));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_244_244_OneWayPlatform::switchShape>(*this, "OneWayPlatform.switchShape"));
}

rt::Dynamic Design_244_244_OneWayPlatform::topContact(std::vector<rt::Dynamic>& args) {
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    if (event && event->thisFromTop) _Collided = true;
    return rt::Dynamic();
}

rt::Dynamic Design_244_244_OneWayPlatform::switchShape(std::vector<rt::Dynamic>&) {
    _Colliding = _Collided;
    _Collided = false;
    auto player = std::dynamic_pointer_cast<Actor>(_PlayerActor);
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!player || !player->isAlive() || !self) return rt::Dynamic();
    _PlayerFeetPosition = player->getY() + player->getHeight();
    // y grows downwards: feet level with the top count as above it.
    self->setAnimation(self->getY() >= _PlayerFeetPosition || _Colliding ? _PlatformSolidAnimation : _PlatformPassThroughAnimation);
    return rt::Dynamic();
}

}  // namespace scripts
