/*
 * Runs the option buttons from one table: a row says which setting a button shows, how a click
 * changes it and where the button stands. `start` finds the row, places the actor and registers
 * listeners; each of them goes through `handler`, which checks the script and the mouse state, and
 * `hear`, which picks the reaction. The look is read from the setting or the engine each time and
 * no copy is kept, so a change made elsewhere appears at the next redraw of the look.
 */
#include "scripts/menus/OptionToggles.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MenuButton.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using ActorPtr = std::shared_ptr<Actor>;

constexpr const char* kClass = "scripts.menus.OptionToggles";

// FourLooks has a resting and a pressed animation for each state: "1" and "2" when off, "3" and
// "4" when on. The other two shapes have resting looks only.
enum class Shape { FourLooks, TwoLooks, FullScreen };
// Where the button stands: the content's place, or the pause menu's top
// edge beside the centre line.
enum class Place { AsPlaced, LeftOfCentre, RightOfCentre };

struct Toggle {
    int classNumber;
    Shape shape;
    const char* attribute;  // the setting shown (none for full screen)
    const char* control;    // released on a click; null: the button flips the setting
    bool waitsForTransition;
    Place place;
};

constexpr Toggle toggles[] = {
    {1148, Shape::FourLooks, "Mute Music", "Mute", false, Place::AsPlaced},
    {1150, Shape::FourLooks, "Mute Sounds", "Mute2", false, Place::AsPlaced},
    {1162, Shape::FourLooks, "Hide Controls", nullptr, true, Place::AsPlaced},
    {1093, Shape::FourLooks, "Mute Music", "Mute", false, Place::LeftOfCentre},
    {1095, Shape::FourLooks, "Mute Sounds", "Mute2", false, Place::RightOfCentre},
    {1184, Shape::TwoLooks, "Mute Music", "Mute", true, Place::AsPlaced},
    {1186, Shape::TwoLooks, "Mute Sounds", "Mute2", true, Place::AsPlaced},
    {1188, Shape::FullScreen, nullptr, nullptr, true, Place::AsPlaced},
};

// The result points into the constant table, so it stays valid for as long as the program runs; an
// unknown number gives null.
const Toggle* rowOf(int classNumber) {
    for (const Toggle& t : toggles)
        if (t.classNumber == classNumber) return &t;
    return nullptr;
}

bool on(const Toggle& t) {
    // Full screen is answered first because its row has no attribute to read. Without an engine it
    // counts as off.
    if (t.shape == Shape::FullScreen) return com::tessary::Engine::engine && com::tessary::Engine::engine->isInFullScreen();
    return support::GameAttributes::isSet(t.attribute);
}

const char* restingLook(const Toggle& t) {
    switch (t.shape) {
    case Shape::FourLooks: return on(t) ? "3" : "1";
    case Shape::TwoLooks: return on(t) ? "2" : "1";
    // The numbers run the other way round here: "1" is full screen and "2" is the window.
    case Shape::FullScreen: return on(t) ? "1" : "2";
    }
    return "1";
}

void showRest(Script& self, const Toggle& t) {
    if (auto a = MenuActions::ownActor(self)) a->setAnimation(restingLook(t));
}

// Reached only from the press listener, which `start` registers for FourLooks alone. The setting
// has not changed yet at this point, so the look is the pressed form of the old state.
void showPressed(Script& self, const Toggle& t) {
    if (auto a = MenuActions::ownActor(self)) a->setAnimation(on(t) ? "4" : "2");
}

void click(Script& self, const Toggle& t) {
    // Rows with this flag drop a click during a scene change; the others pass it on, and the key's
    // own listener decides.
    if (t.waitsForTransition && ScriptScenes::isTransitioning()) return;
    if (t.shape == Shape::FullScreen) {
        // The state the toggle is about to produce.
        com::tessary::behavior::ScriptSaving::setGameAttribute("Fullscreen", rt::Dynamic(!on(t)));
        // The switch comes after the attribute is stored, because `on` asks the engine: read after
        // a completed switch, `!on(t)` would give the opposite value.
        ScriptCamera::toggleFullScreen();
        MenuActions::sound(MenuActions::CLICK_SOUND, 2);
        return;
    }
    if (t.control) {
        // The mute keys flip their setting in the listener for this release, so it is not flipped
        // here as well; a second flip would undo the first.
        com::tessary::Input::simulateKeyRelease(t.control);
    } else {
        com::tessary::behavior::ScriptSaving::setGameAttribute(t.attribute, rt::Dynamic(!on(t)));
    }
    showRest(self, t);
}

enum class On { Press, Release, Leave, Frame };

void hear(Script& self, const Toggle& t, On what) {
    switch (what) {
    case On::Press: showPressed(self, t); return;
    case On::Release: click(self, t); return;
    case On::Leave:
    case On::Frame: showRest(self, t); return;
    }
}

rt::FunctionPtr handler(Script& self, const Toggle& t, int state, On what) {
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    // A plain pointer is enough in the closure, since the rows handed in by `start` live in the
    // constant table.
    const Toggle* row = &t;
    return rt::makeClosure(what == On::Frame ? "OptionToggles.frame" : "OptionToggles.mouse", what == On::Frame ? 4 : 2,
                           [script, row, state, what](std::vector<rt::Dynamic>& args) {
                               auto object = script.lock();
                               if (!object) return rt::Dynamic();
                               auto& s = static_cast<Script&>(*object);
                               if (!support::ScriptHandler::enabled(s)) return rt::Dynamic();
                               // A frame call carries no mouse state to compare, so the state
                               // given for it is not used.
                               if (what != On::Frame && (args.empty() || args[0].toInt() != state)) return rt::Dynamic();
                               hear(s, *row, what);
                               return rt::Dynamic();
                           });
}

void place(const ActorPtr& a, Place where) {
    if (where == Place::AsPlaced) return;
    a->anchorToScreen();
    a->setY(4);
    // This is the x that would centre the actor. On a screen 480 wide, a button 32 wide gets 240 -
    // 16 = 224, so the left one stands at 208 and the right one at 240, edge to edge.
    const double centre = ScriptCamera::getScreenWidth() * 0.5 - a->getWidth() * 0.5;
    a->setX(where == Place::LeftOfCentre ? centre - 16 : centre + 16);
}

}  // namespace

void OptionToggles::start(Script& self, int classNumber) {
    const Toggle* t = rowOf(classNumber);
    ActorPtr a = MenuActions::ownActor(self);
    if (!t || !a) {
        RT_TRACE(kClass, "No toggle " + std::to_string(classNumber) + (a ? "" : " on an actor") + "; it does nothing");
        return;
    }
    place(a, t->place);
    // Full screen gets its first look from the frame listener below.
    if (t->shape != Shape::FullScreen) showRest(self, *t);
    auto mouse = [&](int state, On what) { self.addMouseOverActorListener(a, rt::Dynamic(handler(self, *t, state, what))); };
    if (t->shape == Shape::FourLooks) {
        mouse(MenuButton::PRESSED, On::Press);
        mouse(MenuButton::RELEASED, On::Release);
        mouse(MenuButton::LEFT, On::Leave);
        return;
    }
    // These shapes read their state again at each drawing, so they follow a change made by a key
    // or another button. They need no press or leave listener, having no pressed look to show or
    // take back.
    self.addWhenDrawingListener(nullptr, rt::Dynamic(handler(self, *t, 0, On::Frame)));
    mouse(MenuButton::RELEASED, On::Release);
}

// Lets a caller bring a look up to date after the setting changed elsewhere, which matters for
// FourLooks, as it has no frame listener. An unknown number or a missing actor is passed over
// without a trace.
void OptionToggles::refresh(Script& self, int classNumber) {
    if (const Toggle* t = rowOf(classNumber)) showRest(self, *t);
}

}  // namespace scripts::menus
