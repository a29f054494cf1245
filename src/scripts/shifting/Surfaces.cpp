/*
 * Keeps death actors and death bodies level with a liquid surface once that surface has been
 * touched. start() looks the actor type up in one table and registers a step listener and two
 * collision listeners on the surface's script. The collision handlers only raise the "_Touched"
 * field, and the step handler does nothing until it reads that field as true, so the field is the
 * one link between them.
 */
#include "scripts/shifting/Surfaces.h"

#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Trace.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scripts::shifting {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using support::ScriptHandler;

// A row's position matters as well as its content: the same index selects the matching function in
// holding.
struct Surface {
    int type;
    int deathActor;  // held first, then the death bodies
    double offset;
};
constexpr Surface surfaces[] = {{841, 784, 25}, {725, 658, 30}};

std::shared_ptr<Actor> ownActor(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

// Accepts the number as either an actor type or a group ID. An expired, null or non-Actor partner
// gives false.
bool isOf(const SceneActorPtr& other, int type) {
    auto a = std::dynamic_pointer_cast<Actor>(other);
    return a && (a->typeID == type || a->getGroupID() == type);
}

template <int Type>
rt::Dynamic touched(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    if (!hit || !isOf(hit->otherActor.lock(), Type)) return rt::Dynamic();
    if (!self.getFieldByName("_Touched").toBool()) self.setFieldByName("_Touched", rt::Dynamic(true));
    return rt::Dynamic();
}

// The row is a template argument, so each surface gets a plain function of its own that carries no
// captured state.
template <std::size_t Row>
rt::Dynamic hold(Script& self, std::vector<rt::Dynamic>&) {
    if (!self.getFieldByName("_Touched").toBool()) return rt::Dynamic();
    auto own = ownActor(self);
    if (!own) return rt::Dynamic();
    // A surface of type 841 at y 300 puts its actors at 300 - 25 = 275; one of type 725 puts them
    // at 270.
    const double y = own->getY() - surfaces[Row].offset;
    auto place = [y](const SceneActorPtr& a) {
        if (auto body = std::dynamic_pointer_cast<Actor>(a)) body->setY(y);
    };
    support::LiveActors::ofType(surfaces[Row].deathActor, place);
    support::LiveActors::ofType(Surfaces::BODY, place);
    return rt::Dynamic();
}

template <std::size_t... Rows>
constexpr auto holders(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&hold<Rows>...};
}
// Sized from the table itself, so a row added to surfaces gets its hold function at the same
// index.
constexpr auto holding = holders(std::make_index_sequence<std::size(surfaces)>());

}  // namespace

void Surfaces::start(Script& self, int actorTypeID) {
    for (std::size_t row = 0; row < std::size(surfaces); ++row) {
        if (surfaces[row].type != actorTypeID) continue;
        auto own = ownActor(self);
        if (own) {
            own->moveToTop();
            own->makeAlwaysSimulate(true);
        }
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Surfaces.hold", 1, self, holding[row], true));
        self.addCollisionListener(own, std::make_shared<ScriptHandler>("Surfaces.player", 2, self, &touched<PLAYER>, true));
        self.addCollisionListener(own, std::make_shared<ScriptHandler>("Surfaces.body", 2, self, &touched<BODY>, true));
        return;
    }
    RT_TRACE("scripts.shifting.Surfaces", "Actor type " + std::to_string(actorTypeID) + " is no surface.");
}

}  // namespace scripts::shifting
