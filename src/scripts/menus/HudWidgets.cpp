/*
 * Places HUD actors by class number and, for two of them, picks a look from a saved counter.
 * start() searches two tables: a row of counters gets a drawing listener from followCounter(),
 * which calls band() on each draw, while a row of placements runs its function once and is done.
 * The listeners point into the static counter table, so its rows must outlive them.
 */
#include "scripts/menus/HudWidgets.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::models::Actor;
using ActorPtr = std::shared_ptr<Actor>;

constexpr const char* kClass = "scripts.menus.HudWidgets";

double screenW() { return ScriptCamera::getScreenWidth(); }
double screenH() { return ScriptCamera::getScreenHeight(); }

// ---- counter backdrops ----

struct Counter {
    int classNumber;
    const char* attribute;
    double upper;  // above it: "3"
    double lower;  // above it: "2"; else "1"
};

// The limits are exclusive: 9 deaths still give "1", 10 give "2", 99 still "2" and 100 give "3".
constexpr Counter counters[] = {{1126, "Death Counter", 99, 9}, {1124, "Time Counter", 6000, 600}};

const char* band(const Counter& c) {
    const rt::Dynamic value = com::tessary::behavior::ScriptSaving::getGameAttribute(c.attribute);
    // An attribute that has no value yet counts as the lowest band.
    if (value.isNull()) return "1";
    // A damaged slot's text reads as no number at all: the lowest band.
    const double n = com::tessary::behavior::ScriptValues::asNumber(value);
    // The upper limit must be tested first, since a value above it is above the lower one too. NaN
    // fails both comparisons and falls through to "1".
    if (n > c.upper) return "3";
    if (n > c.lower) return "2";
    return "1";
}

void followCounter(Script& self, const Counter& c) {
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    // Only the row's address goes into the closure. That holds because the callers' rows lie in
    // the constexpr table; the address of a local copy would dangle by the first draw.
    const Counter* row = &c;
    auto fn = rt::makeClosure("HudWidgets.counter", 4, [script, row](std::vector<rt::Dynamic>&) {
        auto object = script.lock();
        if (!object) return rt::Dynamic();
        auto& s = static_cast<Script&>(*object);
        if (!support::ScriptHandler::enabled(s)) return rt::Dynamic();
        // The actor is fetched anew on each draw instead of being captured, so the closure owns
        // neither script nor actor.
        if (auto a = MenuActions::ownActor(s)) a->setAnimation(band(*row));
        return rt::Dynamic();
    });
    self.addWhenDrawingListener(nullptr, rt::Dynamic(fn));
}

// ---- placements ----

void cornerBackdrop(const ActorPtr& a) {
    a->makeAlwaysSimulate();
    a->anchorToScreen();
    // Leaves 6 px to the right edge: a screen 480 wide and a backdrop 100 wide give x 374.
    a->setX(screenW() - a->getWidth() - 6);
    a->setY(0);
    a->moveToBottom();
}

// The second control is not anchored: it stands at the scene position the
// first one's screen place gives, so it scrolls with a scrolling level.
void leftControls(const ActorPtr& a) {
    a->anchorToScreen();
    a->setX(0);
    a->setY(screenH() - a->getHeight());
    // Created only after the first control has its place, because its own is read from there: x 0
    // + 49 = 49, at the same y.
    front::FrontActors::create(1085, a->getX() + 49, a->getY(), Script::FRONT);
}

// Not anchored either: a scene position.
void rightControl(const ActorPtr& a) {
    a->setX(screenW() - a->getWidth());
    a->setY(screenH() - a->getHeight());
}

void rightCornerThenLeave(const ActorPtr& a) {
    a->anchorToScreen();
    a->setX(screenW() - a->getWidth());
    a->setY(screenH() - a->getHeight());
    ScriptActors::recycleActor(a);
}

void screenCorner(const ActorPtr& a) {
    a->anchorToScreen();
    a->setX(0);
    a->setY(0);
}

// Centred on the view as it stands now; it stays there when the view moves.
void bannerFadingIn(const ActorPtr& a) {
    const double half = screenW() * 0.5;
    // The view's own x is added because the banner is not anchored: with the view at 1000, a
    // screen 480 wide and a banner 200 wide, x is 1000 + 240 - 100 = 1140. y is left as it was.
    a->setX(ScriptCamera::getScreenX() + (half - a->getWidth() * 0.5));
    // The jump to invisible has to come first; without it the fade to full would start from
    // whatever opacity the banner has.
    a->fadeTo(0, 0);
    a->fadeTo(1, 1);
}

// A plain function pointer rather than a stored closure, which lets the whole table be constexpr.
struct Placement {
    int classNumber;
    void (*place)(const ActorPtr&);
};

constexpr Placement placements[] = {{1134, &cornerBackdrop}, {1083, &leftControls},  {1087, &rightControl}, {1091, &rightCornerThenLeave},
                                    {1020, &screenCorner},   {614, &screenCorner},   {1012, &bannerFadingIn}};

}  // namespace

void HudWidgets::start(Script& self, int classNumber) {
    ActorPtr a = MenuActions::ownActor(self);
    if (!a) {
        RT_TRACE(kClass, "HUD widget " + std::to_string(classNumber) + " is not on an actor; it does nothing");
        return;
    }
    // The loop takes the row by reference on purpose, as followCounter() keeps its address. No
    // class number stands in both tables, so searching this one first hides nothing.
    for (const Counter& c : counters) {
        if (c.classNumber != classNumber) continue;
        // Of the two counters only this one is raised to the top; the other stays in the order it
        // was created in.
        if (classNumber == 1126) a->moveToTop();
        followCounter(self, c);
        return;
    }
    for (const Placement& p : placements) {
        if (p.classNumber == classNumber) {
            p.place(a);
            return;
        }
    }
    RT_TRACE(kClass, "No HUD widget " + std::to_string(classNumber) + "; it does nothing");
}

}  // namespace scripts::menus
