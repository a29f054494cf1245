/*
 * Gives an emitter a second actor and keeps it in place on every update. start finds the row for
 * the type, creates the carried actor, stores it in the script's "_Flame" field and registers the
 * follower made for that row. The follower reads the field back each time it runs; for beams it
 * also reads "_BigLaser", which beam() flips, so these two fields link the handlers.
 */
#include "scripts/golden/Emitters.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace scripts::golden {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.golden.Emitters";

struct Emitter {
    // Looked up by start, which stops at the first match, so a type needs a single row.
    int type;
    int carried;
    // For type 950 at x 100 and 32 wide, the beam goes to 100 + 32 - 2 = 130; without the flag the
    // width is left out.
    bool fromRightEdge;  // x counts from the emitter's width
    double dx;           // pixels
    double dy;           // pixels
    bool beam;
};
constexpr Emitter emitters[] = {
    {987, 985, false, 0, -57, true},  // up
    {979, 983, false, 0, 21, true},   // down
    {950, 952, true, -2, 0, true},    // right
    {946, 948, false, -57, 0, true},  // left
    {835, 837, false, 16, 0, false},  // flame right
    {833, 839, false, -47, 0, false}, // flame left
};

// Null when the script is not an actor script or its actor is not an Actor; both callers test for
// it.
std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

double carriedX(const Emitter& e, const Actor& emitter) { return emitter.getX() + (e.fromRightEdge ? emitter.getWidth() : 0) + e.dx; }
double carriedY(const Emitter& e, const Actor& emitter) { return emitter.getY() + e.dy; }

// The handler signature has no slot for a row, so the row is fixed at compile time, one function
// per table entry.
template <std::size_t Row>
rt::Dynamic follow(Script& self, std::vector<rt::Dynamic>&) {
    const Emitter& e = emitters[Row];
    auto carried = std::dynamic_pointer_cast<Actor>(self.getFieldByName("_Flame").as<com::tessary::engine::SceneActor>());
    auto emitter = own(self);
    if (!carried || !emitter) return rt::Dynamic();
    carried->setX(carriedX(e, *emitter));
    carried->setY(carriedY(e, *emitter));
    // Set on every update, so a flip of "_BigLaser" shows at the next one without beam() touching
    // the carried actor.
    if (e.beam) carried->setAnimation(self.getFieldByName("_BigLaser").toBool() ? "1" : "2");
    return rt::Dynamic();
}

// Entry i must be follow<i>. The assert below compares only the lengths, so a new emitter row
// needs its follower added here too.
constexpr ScriptHandler::Body followers[] = {&follow<0>, &follow<1>, &follow<2>, &follow<3>, &follow<4>, &follow<5>};
static_assert(std::size(followers) == std::size(emitters));

}  // namespace

void Emitters::start(Script& self, int actorTypeID) {
    for (std::size_t row = 0; row < std::size(emitters); ++row) {
        const Emitter& e = emitters[row];
        if (e.type != actorTypeID) continue;
        auto emitter = own(self);
        if (!emitter) return;
        // A missing carried type is traced here once; the listener then finds no carried actor.
        auto carried = levels::LeavePlay::create("ActorEvents_" + std::to_string(e.type), e.carried, carriedX(e, *emitter),
                                                 carriedY(e, *emitter), Script::BACK);
        // follow finds the carried actor through this field and does nothing while it is empty.
        self.setFieldByName("_Flame", rt::Dynamic(carried));
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Emitters.follow", 2, self, followers[row], true));
        return;
    }
    RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no emitter.");
}

void Emitters::beam(Script& self, int) { self.setFieldByName("_BigLaser", rt::Dynamic(!self.getFieldByName("_BigLaser").toBool())); }

}  // namespace scripts::golden
