#include "scripts/generated/Design_107_107_OnGround.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

#include <array>
#include <cmath>
#include <cstdlib>

// Ground detection: the contacts of a step decide "On Ground?", stored once
// per step by the update. Any contact whose normal has a vertical part
// counts, whichever way it points, and so does any contact from below; a
// landing throws a burst of dust at the feet.

namespace scripts {

using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

// The landing burst: up and out to both sides, the last one short.
constexpr std::array<MovementKit::Puff, 3> landingPuffs{{
    {false, -1, -1, 2, -2},
    {true, -1, -1, -2, 2},
    {true, -1, -1, -1, 1},
}};

}  // namespace

void Design_107_107_OnGround::init() {
    // No dust while the player settles onto the floor it starts on.
    runLater(100, ScriptHandler::timer<&Design_107_107_OnGround::allowDust>(*this, "OnGround.allowDust"), actor);
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_107_107_OnGround::update>(*this, "OnGround.update"));
    addCollisionListener(actor, ScriptHandler::listener<&Design_107_107_OnGround::touched>(*this, "OnGround.touched"));
}

rt::Dynamic Design_107_107_OnGround::allowDust(std::vector<rt::Dynamic>&) {
    _StartDusting = true;
    return rt::Dynamic();
}

rt::Dynamic Design_107_107_OnGround::update(std::vector<rt::Dynamic>&) {
    if (auto self = MovementKit::actorOf(*this)) self->setActorValue("On Ground?", _HitGround);
    _HitGround = false;
    return rt::Dynamic();
}

rt::Dynamic Design_107_107_OnGround::touched(std::vector<rt::Dynamic>& args) {
    auto self = MovementKit::actorOf(*this);
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    if (!self || !event) return rt::Dynamic();
    if (event->thisCollidedWithSensor) return rt::Dynamic();
    if (_LimitToTiles && !event->thisCollidedWithTile) return rt::Dynamic();
    // A missing list excludes nothing.
    if (_ExcludedGroups && _ExcludedGroups->length() > 0) {
        auto group = internalGetGroup(event->otherActor.lock(), event->otherShape, event);
        const std::string touching = group ? group->toString() : rt::Dynamic().toString();
        for (int i = 0; i < _ExcludedGroups->length(); ++i) {
            if (_ExcludedGroups->get(i).toString() == touching) return rt::Dynamic();
        }
    }
    if (event->points) {
        for (int i = 0; i < event->points->length(); ++i) {
            auto point = event->points->get(i).as<CollisionPoint>();
            if (!point) continue;
            const int n = static_cast<int>(std::floor(com::tessary::Engine::toPixelUnits(point->normalY) + 0.5));
            if (std::abs(n) <= 0.1) continue;
            if (!MovementKit::valueIsTrue(*self, "On Ground?") && event->thisFromBottom && _StartDusting) {
                self->say("On Ground", "_customEvent_Dust", nullptr);
            }
            _HitGround = true;
            return rt::Dynamic();
        }
    }
    if (event->thisFromBottom) _HitGround = true;
    return rt::Dynamic();
}

void Design_107_107_OnGround::_customEvent_Dust() {
    runLater(50, ScriptHandler::timer<&Design_107_107_OnGround::puffs>(*this, "OnGround.puffs"), actor);
}

rt::Dynamic Design_107_107_OnGround::puffs(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    // Already off the ground again: no dust.
    if (!self || !MovementKit::valueIsTrue(*self, "On Ground?")) return rt::Dynamic();
    MovementKit::throwPuffs(*self, landingPuffs, -5, -1, 1);
    return rt::Dynamic();
}

}  // namespace scripts
