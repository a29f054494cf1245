#pragma once
// What the mechanisms' tests share: placed actors by id, a tile contact
// reported to an actor's own listeners, and counting records.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <memory>
#include <string>

namespace mechanisms_test {

inline std::shared_ptr<com::tessary::models::Actor> placed(int id) {
    return std::dynamic_pointer_cast<com::tessary::models::Actor>(com::tessary::behavior::ScriptActors::getActor(id));
}

// A contact with tiles on the given sides of the actor, as the engine
// hands it to the actor's listeners.
inline void touchTiles(const std::shared_ptr<com::tessary::models::Actor>& actor, const testsupport::Sides& sides) {
    auto hit = std::make_shared<com::tessary::models::actor::Collision>();
    hit->thisActor = hit->actorA = actor;
    hit->points = rt::Array::make();
    hit->thisFromTop = sides.top;
    hit->thisFromBottom = sides.bottom;
    hit->thisFromLeft = sides.left;
    hit->thisFromRight = sides.right;
    hit->thisCollidedWithTile = true;
    hit->solidCollision = true;
    if (actor->collisionListeners) com::tessary::Engine::invokeListeners2(actor->collisionListeners, rt::Dynamic(hit));
}

inline int count(testsupport::ScriptBench& bench, const testsupport::RecordMatch& match) {
    return static_cast<int>(bench.log().all(match).size());
}

}  // namespace mechanisms_test
