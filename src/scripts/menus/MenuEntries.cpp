/*
 * Looks up a class number in a fixed table and runs the one placement function beside it on the
 * script's own actor. The functions set the actor against the screen, create another actor at a
 * place derived from it, or recycle it. No listener is registered and no state is kept, so a
 * position follows from the screen and actor sizes at the time of the call.
 */
#include "scripts/menus/MenuEntries.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::models::Actor;
using ActorPtr = std::shared_ptr<Actor>;

constexpr const char* kClass = "scripts.menus.MenuEntries";

// The actor moves first because the neighbour's place is derived from its new x. On a screen 480
// wide, an actor 50 wide goes to 430 and 553 is created at 380; the step left is this actor's own
// width.
void bottomRightWithNeighbour(const ActorPtr& a) {
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight());
    front::FrontActors::create(553, a->getX() - a->getWidth(), a->getY(), Script::FRONT);
}

void anchor(const ActorPtr& a) { a->anchorToScreen(); }

void topRight(const ActorPtr& a) {
    a->makeAlwaysSimulate();
    a->anchorToScreen();
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    a->setY(0);
}

// A placeholder makes the control it stands for where it stands, and goes.
template <int Control>
void replaceBy(const ActorPtr& a) {
    // The position is read while the actor is still in play, so this has to come before the
    // recycling.
    front::FrontActors::create(Control, a->getX(), a->getY(), Script::FRONT);
    ScriptActors::recycleActor(a);
}

void bottomRightInset(const ActorPtr& a) {
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth() - 6);
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight() - 2);
}

void bottomLeftInset(const ActorPtr& a) {
    a->setX(6);
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight() - 2);
}

void leave(const ActorPtr& a) { ScriptActors::recycleActor(a); }

struct Entry {
    int classNumber;
    void (*place)(const ActorPtr&);
};

// The 490 placeholder stands for the bottom-right control; making another
// 490 in its place would start the same placeholder again without end.
constexpr Entry entries[] = {
    {555, &bottomRightWithNeighbour}, {557, &anchor},           {1346, &topRight},       {486, &replaceBy<1083>},
    {490, &replaceBy<1087>},          {1172, &bottomRightInset}, {1170, &bottomLeftInset}, {1164, &leave},
};

}  // namespace

void MenuEntries::place(Script& self, int classNumber) {
    auto actor = MenuActions::ownActor(self);
    for (const Entry& e : entries) {
        if (e.classNumber != classNumber) continue;
        // A known number without an actor ends quietly; the trace below is for a number that has
        // no row.
        if (actor) e.place(actor);
        return;
    }
    RT_TRACE(kClass, "No menu entry " + std::to_string(classNumber) + "; it stays as it is");
}

}  // namespace scripts::menus
