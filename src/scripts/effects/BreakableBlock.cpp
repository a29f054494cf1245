#include "scripts/generated/ActorEvents_543.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>
#include <memory>

// A block that breaks under a player landing on it: it cracks at once
// (three pieces, a sound), crumbles 300 ms later and breaks 600 ms after
// that (five pieces, the break effect on its centre, a sound), then leaves
// play. The later stages are timers of the block, so a block gone early
// never breaks; once started they test nothing again.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using support::ScriptHandler;
using Self = ActorEvents_543;

namespace {

constexpr int PLAYERS_GROUP = 0, PIECE = 545, BURST = 549;
constexpr int CRACK_SOUND = 547, CRACK_CHANNEL = 2, BREAK_SOUND = 548, BREAK_CHANNEL = 3;
constexpr int CRACK_PIECES = 3, BREAK_PIECES = 5;
constexpr double CRUMBLE_DELAY = 300, BREAK_DELAY = 600;  // milliseconds

std::shared_ptr<Actor> actorOf(const com::tessary::engine::SceneActorPtr& a) { return std::dynamic_pointer_cast<Actor>(a); }

}  // namespace

void Self::init() { addCollisionListener(actor, ScriptHandler::listener<&Self::landed>(*this, "BreakableBlock.landed")); }

void Self::throwPiece() {
    auto self = actorOf(actor);
    if (!self) return;
    const int left = static_cast<int>(std::trunc(self->getX()));
    const int right = static_cast<int>(std::trunc(self->getX() + self->getWidth()));
    const int top = static_cast<int>(std::trunc(self->getY()));
    const int bottom = static_cast<int>(std::trunc(self->getY() + self->getHeight()));
    const int x = ScriptValues::randomInt(left, right);
    const int y = ScriptValues::randomInt(top, bottom);
    ScriptActors::createRecycledActor(ScriptActors::getActorType(PIECE), x, y, FRONT);
}

rt::Dynamic Self::landed(std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    auto other = hit ? actorOf(hit->otherActor.lock()) : nullptr;
    // A record may outlive the actor's life it was made in.
    if (!other || other->recycled) return rt::Dynamic();
    if (!ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)), rt::Dynamic(other->getType()),
                                 rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    if (!hit->thisFromTop || _Collided) return rt::Dynamic();
    _Collided = true;
    for (int i = 0; i < CRACK_PIECES; ++i) throwPiece();
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(CRACK_SOUND), CRACK_CHANNEL);
    if (auto self = actorOf(actor)) self->setAnimation("2");
    runLater(CRUMBLE_DELAY, ScriptHandler::timer<&Self::crumble>(*this, "BreakableBlock.crumble"), actor);
    return rt::Dynamic();
}

rt::Dynamic Self::crumble(std::vector<rt::Dynamic>&) {
    if (auto self = actorOf(actor)) self->setAnimation("3");
    runLater(BREAK_DELAY, ScriptHandler::timer<&Self::shatter>(*this, "BreakableBlock.shatter"), actor);
    return rt::Dynamic();
}

rt::Dynamic Self::shatter(std::vector<rt::Dynamic>&) {
    auto self = actorOf(actor);
    if (!self) return rt::Dynamic();
    for (int i = 0; i < BREAK_PIECES; ++i) throwPiece();
    // The one made here, not whatever was made last should this one fail.
    if (auto burst = actorOf(ScriptActors::createRecycledActor(ScriptActors::getActorType(BURST), 0, 0, FRONT))) {
        burst->setX(self->getXCenter() - burst->getWidth() * 0.5);
        burst->setY(self->getYCenter() - burst->getHeight() * 0.5);
    }
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(BREAK_SOUND), BREAK_CHANNEL);
    ScriptActors::recycleActor(self);
    return rt::Dynamic();
}

}  // namespace scripts
