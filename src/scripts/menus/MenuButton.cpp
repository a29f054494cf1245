/*
 * Drives the mouse buttons from one table in which each row names a button's placement, looks,
 * gate, sound, routes and extra action. start() finds the row, runs its placement and attaches a
 * listener for each mouse state it needs. A release goes through hear() to mayClick() and, if
 * allowed, to click(), which plays the sound, picks a route by the player's progress and then runs
 * the extra. Listeners keep a pointer to their row, so rows must stay in static storage.
 */
#include "scripts/menus/MenuButton.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MouseButton.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/LiveActors.h"

#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;

constexpr const char* kClass = "scripts.menus.MenuButton";

// ---- placement, before the listeners ----

void anchorBottomCentre(Script&, const std::shared_ptr<Actor>& a) {
    a->anchorToScreen();
    // Half the screen less half the button: 480 wide with a button of 100 gives 240 - 50 = 190.
    a->setX(ScriptCamera::getScreenWidth() * 0.5 - a->getWidth() * 0.5);
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight());
}

// Nothing creates this type and its own start removes it, so its
// listeners are never heard.
void anchorAndLeave(Script&, const std::shared_ptr<Actor>& a) {
    a->makeAlwaysSimulate();
    a->anchorToScreen();
    a->setX(0);
    a->setY(0);
    com::tessary::behavior::ScriptActors::recycleActor(a);
}

// "1" is the look that hear() returns to after a leave or a release, so the button starts in the
// state it later comes back to.
void restingLook(Script&, const std::shared_ptr<Actor>& a) { a->setAnimation("1"); }

constexpr int NEW_AREA_MARKER = 1312;
constexpr int SAND_INTRO_SEEN = 1004;

// Runs from a timer, so the button may be gone by then; the weak pointer turns that case into a
// plain return. Creating the marker may also fail, hence the second check.
void showNewAreaMarker(const std::weak_ptr<Actor>& button) {
    auto b = button.lock();
    if (!b) return;
    auto marker = front::FrontActors::create(NEW_AREA_MARKER, 0, 0, Script::FRONT);
    if (!marker) return;
    marker->anchorToScreen();
    // The marker sits 1 px left of the button and 16 px higher: a button at 400, 280 puts it at
    // 399, 264.
    marker->setX(b->getX() - 1);
    marker->setY(b->getY() - 16);
}

void anchorBottomRight(Script&, const std::shared_ptr<Actor>& a) {
    a->makeAlwaysSimulate();
    a->anchorToScreen();
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    // Stands 2 px off the bottom edge, unlike the other bottom buttons, which touch it.
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight() - 2);
    a->moveToBottom();
    // Everything after this line is for the marker alone, so new placement steps for the button
    // belong above it.
    if (support::GameAttributes::hasCompleted(SAND_INTRO_SEEN)) return;
    std::weak_ptr<Actor> button = a;
    // The button's position is read when the timer fires, not now, so the marker follows any move
    // made in the first 20 ms.
    Script::runLater(20, rt::makeClosure("MenuButton.newAreaMarker", 1, [button](std::vector<rt::Dynamic>&) {
                         showNewAreaMarker(button);
                         return rt::Dynamic();
                     }),
                     a);
}

constexpr int TRIAL_START_ANCHOR = 1128;

void aboveTrialAnchor(Script&, const std::shared_ptr<Actor>& a) {
    // Without an anchor of that type the button stays where it was created; with several, the last
    // one visited decides. An anchor at y 300 puts the button at 204.
    support::LiveActors::ofType(TRIAL_START_ANCHOR, [a](const com::tessary::engine::SceneActorPtr& other) {
        auto o = MenuActions::asActor(other);
        if (!o) return;
        a->setX(o->getX());
        a->setY(o->getY() - 96);
    });
}

void keepSimulated(Script&, const std::shared_ptr<Actor>& a) { a->makeAlwaysSimulate(); }

void anchorBottomRightCorner(Script&, const std::shared_ptr<Actor>& a) {
    a->anchorToScreen();
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight());
}

// One companion per start, also when the button is reused.
void bottomLeftWithCompanion(Script&, const std::shared_ptr<Actor>& a) {
    a->makeAlwaysSimulate();
    a->anchorToScreen();
    a->setX(0);
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight());
    // The companion is placed from the button's final position, so it must be created last: a
    // button 40 wide at x 0 puts it at 44, level with it.
    front::FrontActors::create(557, a->getX() + a->getWidth() + 4, a->getY(), Script::FRONT);
}

// The time-trial menu creates it and its own start removes it at once,
// so it never stays in view.
void leaveAtOnce(Script&, const std::shared_ptr<Actor>& a) { com::tessary::behavior::ScriptActors::recycleActor(a); }

// The levels' on-screen Esc button: top-right, pressable half a second
// after it appears, not drawn while the controls are hidden.
void escButtonCorner(Script& self, const std::shared_ptr<Actor>& a) {
    a->anchorToScreen();
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    a->setY(0);
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    Script::runLater(500, rt::makeClosure("MenuButton.canBePressed", 1, [script](std::vector<rt::Dynamic>&) {
                         // Until this runs, mayClick() reads the field and refuses the release,
                         // provided it starts out false. Nothing here takes the permission back.
                         if (auto s = script.lock()) s->setFieldByName("_CanBePressed", rt::Dynamic(true));
                         return rt::Dynamic();
                     }),
                     a);
    // Only the drawing stops; start() still attaches the listeners after this, so the button goes
    // on hearing the mouse.
    if (support::GameAttributes::isSet("Hide Controls")) a->disableActorDrawing();
}

// ---- the click ----

enum class Looks { Pressed, None };
// Pressed looks: the click waits for no transition, or for the button's
// own "_CanBePressed".
enum class Gate { NoTransition, CanBePressed };
// What a click does besides its route. It runs after the route's switch, and also when the row has
// no route at all.
enum class Extra { None, ShoutTest, ShoutStart, ExitGame, EraseProgress, ReleaseEsc };

// The defaults describe a click that switches nowhere, so a route names only what differs. Music
// settings without a scene have no effect, since click() reads them only inside the switch.
struct Route {
    int scene = -1;  // -1: no switch
    double out = 0;
    double in = 0;
    double musicFade = 0;  // seconds of channel 0's fade out; 0: the music stays
    // Chooses on which side of the switch call the music's fade starts; it matters only when
    // musicFade is above 0.
    bool fadeBeforeSwitch = false;
    int loopSound = -1;  // looped on channel 0 that many ms after the click
    int loopDelay = 0;
    bool defaultColour = false;  // the engine's fade colour rather than black
};

struct Button {
    int classNumber;
    void (*place)(Script&, const std::shared_ptr<Actor>&);
    Looks looks;
    Gate gate;
    int sound;    // -1: none
    int channel;  // -1: the first free one
    // A negative marker skips the list and always takes `otherwise`. 0 is a real marker: it asks
    // for entry 0 of the progress.
    int marker;   // with that marker in the progress list `withMarker`, else `otherwise`
    Route withMarker;
    Route otherwise;
    Extra extra;
};

constexpr int START_MUSIC = 607;
// The times interlock: the old music is silent after 1.3 s, the new loop starts on the same
// channel at 1.4 s, and the picture is black at 1.5 s. Changing one means checking the others.
constexpr Route intro{.scene = 21, .out = 1.5, .in = 1.0, .musicFade = 1.3, .fadeBeforeSwitch = true, .loopSound = START_MUSIC, .loopDelay = 1400};
constexpr Route worldSelect{.scene = 20, .out = 0.5, .in = 0.5};
constexpr Route none{};
constexpr int CLICK = MenuActions::CLICK_SOUND;

// Class numbers are unique here, so the order of the rows does not matter. Rows with a null
// placement stay where they were created. The three rows with sound -1 make no click sound; for
// the erase, the sound follows once the save has answered.
constexpr Button buttons[] = {
    {561, &anchorBottomCentre, Looks::Pressed, Gate::NoTransition, CLICK, 2, 0, worldSelect, intro, Extra::None},
    {1174, nullptr, Looks::None, Gate::NoTransition, CLICK, 2, 0, worldSelect, intro, Extra::None},
    {559, &anchorAndLeave, Looks::Pressed, Gate::NoTransition, CLICK, 2, -1, none, none, Extra::None},
    {1230, &restingLook, Looks::Pressed, Gate::NoTransition, CLICK, 2, SAND_INTRO_SEEN, {.scene = 96, .out = 0.4, .in = 0.4},
     {.scene = 105, .out = 1.0, .in = 1.0, .musicFade = 0.7, .loopSound = START_MUSIC, .loopDelay = 900}, Extra::None},
    {1228, &anchorBottomRight, Looks::Pressed, Gate::NoTransition, 608, -1, -1, none, {.scene = 95, .out = 0.5, .in = 0.5}, Extra::None},
    {1321, &aboveTrialAnchor, Looks::Pressed, Gate::NoTransition, 1121, 2, -1, none, none, Extra::ShoutTest},
    {1326, nullptr, Looks::None, Gate::NoTransition, CLICK, 2, -1, none, {.scene = 112, .out = 0.5, .in = 0.5}, Extra::None},
    {1330, nullptr, Looks::None, Gate::NoTransition, CLICK, 2, -1, none, {.scene = 88, .out = 0.5, .in = 0.5}, Extra::None},
    {1332, nullptr, Looks::None, Gate::NoTransition, -1, 2, -1, none, none, Extra::EraseProgress},
    {1154, &keepSimulated, Looks::Pressed, Gate::NoTransition, CLICK, 2, -1, none, none, Extra::None},
    {1176, nullptr, Looks::None, Gate::NoTransition, CLICK, 2, -1, none, {.scene = 88, .out = 0.5, .in = 0.5}, Extra::None},
    {1178, nullptr, Looks::None, Gate::NoTransition, CLICK, 2, -1, none, {.scene = 22, .out = 0.5, .in = 0.5}, Extra::None},
    {1180, nullptr, Looks::None, Gate::NoTransition, -1, 2, -1, none, none, Extra::ExitGame},
    {612, &escButtonCorner, Looks::Pressed, Gate::CanBePressed, -1, 2, -1, none, none, Extra::ReleaseEsc},
    {1128, &anchorBottomRightCorner, Looks::Pressed, Gate::NoTransition, 1121, 2, -1, none, none, Extra::ShoutStart},
    {1089, &bottomLeftWithCompanion, Looks::Pressed, Gate::NoTransition, CLICK, 2, -1, none, {.scene = 80, .out = 0.5, .in = 0.5, .defaultColour = true},
     Extra::None},
    {1136, &leaveAtOnce, Looks::Pressed, Gate::NoTransition, CLICK, 2, -1, none, none, Extra::None},
};

void loopLater(const Route& route, const std::shared_ptr<Actor>& owner) {
    // Copied out so that the closure carries a plain number and no reference to the route.
    const int soundID = route.loopSound;
    Script::runLater(route.loopDelay, rt::makeClosure("MenuButton.loopMusic", 1, [soundID](std::vector<rt::Dynamic>&) {
                         MenuActions::loopOnChannel(soundID, 0);
                         return rt::Dynamic();
                     }),
                     owner);
}

void click(Script& self, const Button& b) {
    if (b.sound >= 0) MenuActions::sound(b.sound, b.channel);
    // The marker's sign is tested first, so the progress is not searched for rows that have none.
    // For row 561, entry 0 in the list leads to scene 20, and its absence to scene 21.
    const Route& route = b.marker >= 0 && support::GameAttributes::hasCompleted(b.marker) ? b.withMarker : b.otherwise;
    if (route.scene >= 0) {
        using com::tessary::behavior::ScriptSound;
        if (route.musicFade > 0 && route.fadeBeforeSwitch) ScriptSound::fadeOutSoundOnChannel(0, route.musicFade);
        if (route.defaultColour) {
            // An empty colour leaves the choice to the engine; this needs a direct call because
            // MenuActions::switchTo() takes no colour.
            ScriptScenes::switchScene(route.scene, ScriptScenes::createFadeOut(route.out, std::nullopt),
                                      ScriptScenes::createFadeIn(route.in, std::nullopt));
        } else {
            MenuActions::switchTo(route.scene, route.out, route.in);
        }
        if (route.musicFade > 0 && !route.fadeBeforeSwitch) ScriptSound::fadeOutSoundOnChannel(0, route.musicFade);
        // Scheduled only together with a switch; a row without a scene never reaches the loop.
        if (route.loopSound >= 0) loopLater(route, MenuActions::ownActor(self));
    }
    switch (b.extra) {
    case Extra::None: break;
    case Extra::ShoutTest: Script::shoutToScene("_customEvent_Test", rt::Array::make()); break;
    case Extra::ShoutStart: Script::shoutToScene("_customEvent_Start", nullptr); break;
    case Extra::ExitGame: ScriptScenes::exitGame(); break;
    case Extra::EraseProgress: MenuActions::eraseProgressThenLeave(); break;
    // The button has no scene of its own: it acts through whatever listens for the Esc key, so the
    // effect is decided there.
    case Extra::ReleaseEsc: com::tessary::Input::simulateKeyRelease("Esc"); break;
    }
}

// The two gates exclude each other: a button gated by its own field is not held back by a running
// transition.
bool mayClick(Script& self, const Button& b) {
    if (b.gate == Gate::CanBePressed) return self.getFieldByName("_CanBePressed").toBool();
    return !ScriptScenes::isTransitioning();
}

// What a listener does on its mouse state.
enum class On { Press, Leave, Release };

void hear(Script& self, const Button& b, On on) {
    auto actor = MenuActions::ownActor(self);
    switch (on) {
    case On::Press:
        // "2" is the held look. Only rows with Looks::Pressed get the Press and Leave listeners,
        // so the other buttons never have their animation touched.
        if (actor) actor->setAnimation("2");
        return;
    case On::Leave:
        if (actor) actor->setAnimation("1");
        return;
    case On::Release:
        // The look is reset before the gate is asked, so a refused click does not leave the button
        // looking held.
        if (b.looks == Looks::Pressed && actor) actor->setAnimation("1");
        // The gate is asked at the release, not at the press: a button pressed during a transition
        // and let go after it still clicks.
        if (mayClick(self, b)) click(self, b);
        return;
    }
}

void listen(Script& self, const Button& b, int state, On on) {
    // The lambda outlives this call, so it takes the row's address by value. The script is not
    // captured; the listener hands it in as `s` each time.
    const Button* row = &b;
    MouseButton::on(self, MenuActions::ownActor(self), state, "MenuButton.mouse", [row, on](Script& s) { hear(s, *row, on); });
}

}  // namespace

void MenuButton::start(Script& self, int classNumber) {
    const Button* row = nullptr;
    for (const Button& b : buttons) {
        if (b.classNumber == classNumber) row = &b;
    }
    auto actor = MenuActions::ownActor(self);
    if (!row || !actor) {
        RT_TRACE(kClass, "No button " + std::to_string(classNumber) + (actor ? "" : " on an actor") + "; it does nothing");
        return;
    }
    // Placement may recycle the actor, as rows 559 and 1136 do; the listeners are attached
    // afterwards all the same.
    if (row->place) row->place(self, actor);
    if (row->looks == Looks::Pressed) {
        listen(self, *row, PRESSED, On::Press);
        listen(self, *row, LEFT, On::Leave);
    }
    // Every row listens for the release, since that alone triggers a click; the other two
    // listeners only change the look.
    listen(self, *row, RELEASED, On::Release);
}

}  // namespace scripts::menus
