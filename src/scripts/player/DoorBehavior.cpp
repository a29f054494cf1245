#include "scripts/generated/Design_531_531_DoorBehavior.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>
#include <optional>
#include <string>

// The level's exit: the first contact of any actor spends "Can Hit?"; then
// each live player leaves the scene, the on-screen controls go, the door
// shows "3" and the scene is told the level is won. Apart from that, told
// "Stars", it throws eight pieces out of itself with a flash behind them.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using support::LiveActors;
using support::ScriptHandler;

constexpr int PLAYER = 473;
// The on-screen controls, removed in this order.
constexpr int controls[] = {486, 488, 490, 612, 1083, 1085, 1087};

struct Piece {
    int type;
    int layerOrder;
    std::optional<double> xSpeed;
    std::optional<double> ySpeed;
};
const Piece burst[] = {
    {497, Script::FRONT, -6, std::nullopt}, {497, Script::FRONT, 6, std::nullopt}, {497, Script::FRONT, std::nullopt, -6},
    {497, Script::FRONT, std::nullopt, 6},  {497, Script::FRONT, -3, -5},          {497, Script::FRONT, 3, -5},
    {497, Script::FRONT, 3, 5},             {497, Script::FRONT, -3, 5},           {958, Script::BACK, std::nullopt, std::nullopt},
};

constexpr double DEGREES_TO_RADIANS = 0.01745329251994278;

}  // namespace

void Design_531_531_DoorBehavior::init() {
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->moveToBottom();
    addCollisionListener(actor, ScriptHandler::listener<&Design_531_531_DoorBehavior::touched>(*this, "DoorBehavior.touched"));
}

rt::Dynamic Design_531_531_DoorBehavior::touched(std::vector<rt::Dynamic>&) {
    if (!_CanHit) return rt::Dynamic();
    // Spent first: a second contact in the same step finds it so.
    _CanHit = false;
    const auto door = std::dynamic_pointer_cast<Actor>(actor);
    LiveActors::ofType(PLAYER, [&door](const com::tessary::engine::SceneActorPtr& player) {
        ScriptActors::recycleActor(player);
        if (door) door->setAnimation("3");
        for (int type : controls) LiveActors::ofType(type, [](const com::tessary::engine::SceneActorPtr& control) { ScriptActors::recycleActor(control); });
        Script::shoutToScene("_customEvent_Win", nullptr);
    });
    return rt::Dynamic();
}

void Design_531_531_DoorBehavior::_customEvent_Stars() {
    const auto door = std::dynamic_pointer_cast<Actor>(actor);
    if (!door) return;
    const double dx = _Offset * std::cos(_Direction * DEGREES_TO_RADIANS);
    const double dy = _Offset * std::sin(_Direction * DEGREES_TO_RADIANS);
    for (const Piece& piece : burst) {
        auto type = ScriptActors::getActorType(piece.type);
        if (!type) {
            RT_TRACE("scripts.Design_531_531_DoorBehavior", "Door: no actor type " + std::to_string(piece.type) + " in the content");
            continue;
        }
        ScriptActors::createRecycledActor(type, 0, 0, piece.layerOrder);
        auto made = std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor());
        if (!made) continue;
        made->setX(door->getXCenter() - made->getWidth() * 0.5 + dx);
        made->setY(door->getYCenter() - made->getHeight() * 0.5 + dy);
        if (piece.xSpeed) made->setXVelocity(*piece.xSpeed);
        if (piece.ySpeed) made->setYVelocity(*piece.ySpeed);
    }
}

}  // namespace scripts
