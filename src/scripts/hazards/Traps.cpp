/*
 * Turns an actor into a trap by looking its type up in a table: the row says how it shifts within
 * its layer at the start, which kill handler listens to its contacts and whether it can fall.
 * Contacts then reach the registered handlers, which take the other actor from the collision and
 * tell a player to die. The moving trap runs apart from this, as a chain of timers in which one
 * step schedules the next. The tables are constant; what changes is held by the actors.
 */
#include "scripts/hazards/Traps.h"

#include "scripts/hazards/TouchKill.h"
#include "scripts/levels/LeavePlay.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "framework/tween/Linear.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scripts::hazards {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.hazards.Traps";

enum class FirstStep { None, ToBottom, Down };

struct Trap {
    int type;
    FirstStep first;
    // Skips a player that is no longer alive.
    bool guarded;
    // Sliding traps stopped sideways after a kill, in this order; 0: none.
    int stopFirst;
    int stopSecond;
    bool falls;
};
// The first row with a matching type wins, so a type belongs here once. Rows 626, 541 and 539 are
// guarded with nothing to stop and use TouchKill's handler; the others use the one built for their
// own row.
constexpr Trap traps[] = {
    {679, FirstStep::ToBottom, false, 0, 0, false}, {673, FirstStep::None, false, 0, 0, false},
    {644, FirstStep::None, false, 0, 0, false},     {563, FirstStep::None, false, 0, 0, false},
    {534, FirstStep::None, false, 0, 0, false},     {532, FirstStep::None, false, 0, 0, false},
    {626, FirstStep::Down, true, 0, 0, false},      {541, FirstStep::None, true, 0, 0, false},
    {539, FirstStep::None, true, 0, 0, false},      {759, FirstStep::None, true, 755, 759, false},
    {755, FirstStep::None, true, 759, 755, true},
};

// The moving trap's path: each wait is the previous move's length plus
// 100 ms, so a move has ended before the next starts.
struct PathStep {
    int wait;  // ms after the previous step
    double x, y, seconds;
    const char* animation;  // null: a move
};
constexpr const char* MOVING_ANIMATION = "2";
// Counted from the call of move, the first step comes at 800 ms, the second at 6900 and the
// closing animation at 16300. The zeros in the last row are not read, because its animation is
// set.
constexpr PathStep path[] = {
    {800, 56, 184, 6, nullptr}, {6100, 56, 40, 3, nullptr},  {3100, 296, 40, 3, nullptr},
    {3100, 296, 104, 1, nullptr}, {1100, 168, 104, 2, nullptr}, {2100, 0, 0, 0, "1"},
};

// Gives null when there are no arguments, no collision or the other actor is gone, so callers have
// to allow for it.
SceneActorPtr otherActor(std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    return hit ? hit->otherActor.lock() : nullptr;
}

// Clears the sideways speed alone, so a trap that is falling keeps its fall.
void stopSideways(int type) {
    if (type == 0) return;
    support::LiveActors::ofType(type, [](const SceneActorPtr& a) {
        if (auto trap = std::dynamic_pointer_cast<Actor>(a)) trap->setXVelocity(0);
    });
}

// The row is a template argument because a handler receives just the script and the arguments,
// with no place for a table index.
template <std::size_t Row>
rt::Dynamic touched(Script&, std::vector<rt::Dynamic>& args) {
    const Trap& trap = traps[Row];
    SceneActorPtr other = otherActor(args);
    // This test also has to turn away a null actor, since the next line dereferences it.
    if (!levels::LeavePlay::isPlayer(other)) return rt::Dynamic();
    if (trap.guarded && !other->isAlive()) return rt::Dynamic();
    if (auto player = std::dynamic_pointer_cast<Actor>(other)) player->shout("_customEvent_KillPlayer", nullptr);
    // For type 759 this stops type 755 and then 759, so the killer's own type halts too.
    stopSideways(trap.stopFirst);
    stopSideways(trap.stopSecond);
    return rt::Dynamic();
}

// Builds touched<0> to touched<10> in table order, so kill[9] serves traps[9], type 759. The
// length follows the table, so a new row gets its handler by itself.
template <std::size_t... Rows>
constexpr auto killHandlers(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&touched<Rows>...};
}
constexpr auto kill = killHandlers(std::make_index_sequence<std::size(traps)>());

rt::Dynamic recycleOwn(Script& self, std::vector<rt::Dynamic>&) {
    ScriptActors::recycleActor(static_cast<ActorScript&>(self).actor);
    return rt::Dynamic();
}

rt::Dynamic fellOnMarker(Script& self, std::vector<rt::Dynamic>& args) {
    SceneActorPtr other = otherActor(args);
    if (!other || other->typeID != Traps::FALL_MARKER) return rt::Dynamic();
    // The cast is unchecked: this handler must be registered by an ActorScript.
    auto& script = static_cast<ActorScript&>(self);
    if (auto trap = std::dynamic_pointer_cast<Actor>(script.actor)) trap->setYVelocity(Traps::FALL_SPEED);
    // Registered unguarded, so the trap is still recycled if its behaviour is disabled during the
    // 2500 ms.
    Script::runLater(Traps::FALL_LIFETIME_MS, std::make_shared<ScriptHandler>("Traps.recycle", 1, self, &recycleOwn, false), script.actor);
    return rt::Dynamic();
}

void pathFrom(const SceneActorPtr& owner, std::size_t step) {
    if (step >= std::size(path)) return;
    // The closure holds the actor weakly: a waiting timer does not keep a removed trap alive, and
    // the chain ends when the lock fails.
    auto next = rt::makeClosure("Traps.path", 1, [owner = std::weak_ptr<SceneActor>(owner), step](std::vector<rt::Dynamic>&) {
        auto trap = std::dynamic_pointer_cast<Actor>(owner.lock());
        if (!trap) return rt::Dynamic();
        const PathStep& s = path[step];
        if (s.animation) {
            trap->setAnimation(s.animation);
        } else {
            trap->moveTo(s.x, s.y, s.seconds, fw::Linear::easeNone());
        }
        pathFrom(trap, step + 1);
        return rt::Dynamic();
    });
    Script::runLater(path[step].wait, next, owner);
}

}  // namespace

void Traps::start(Script& self, int actorTypeID) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    for (std::size_t row = 0; row < std::size(traps); ++row) {
        const Trap& trap = traps[row];
        if (trap.type != actorTypeID) continue;
        auto actor = std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
        if (actor && trap.first == FirstStep::ToBottom) actor->moveToBottom();
        if (actor && trap.first == FirstStep::Down) actor->moveDown();
        if (trap.guarded && trap.stopFirst == 0) {
            // Nothing of its own on a kill: the touch-kill hazards' handler.
            TouchKill::listen(self);
        } else {
            // The final true is the handler's own guard against a disabled behaviour. The row's
            // guarded flag concerns dead players and is tested inside touched.
            self.addCollisionListener(actor, std::make_shared<ScriptHandler>("Traps.kill", 2, self, kill[row], true));
        }
        if (trap.falls) self.addCollisionListener(actor, std::make_shared<ScriptHandler>("Traps.fall", 2, self, &fellOnMarker, true));
        return;
    }
    RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no trap.");
}

void Traps::move(Script& self, int) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    auto trap = std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
    if (!trap) return;
    trap->setAnimation(MOVING_ANIMATION);
    pathFrom(trap, 0);
}

}  // namespace scripts::hazards
