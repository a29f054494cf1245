/*
 * Puts the pause menu's items in place and gives them their mouse reactions. start looks at the
 * class number: the panel and Resume place themselves, Resume's branch also creates Quit and Retry
 * beside it, and the three buttons register listeners through onState. A click and a keyboard
 * event end in the same quit and retry functions. Resume leaves the unpausing to the scene
 * behaviour, while Quit and Retry begin a scene change themselves and unpause by a timer just
 * before the fade-out ends.
 */
#include "scripts/menus/PauseItems.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MenuButton.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using ActorPtr = std::shared_ptr<Actor>;

constexpr const char* kClass = "scripts.menus.PauseItems";

constexpr int PANEL = 616, RESUME = 620, QUIT = 618, RETRY = 622;
constexpr int LEAVE_SOUND = 608, LEVEL_SELECT_MUSIC = 597;
// Measured from x to x, not as free space: with Resume at x 224, Quit is created at 176 and Retry
// at 272.
constexpr int ITEM_GAP = 48;

// Registers one listener for one mouse state. The listener is called with the state as its first
// argument and drops those that differ, so a button with three reactions registers three times. It
// holds the script weakly: once the script is gone the lock fails and the call does nothing, and a
// disabled script is passed over too.
void onState(Script& self, int state, void (*action)(Script&)) {
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    auto fn = rt::makeClosure("PauseItems.mouse", 2, [script, state, action](std::vector<rt::Dynamic>& args) {
        auto object = script.lock();
        if (!object) return rt::Dynamic();
        auto& s = static_cast<Script&>(*object);
        if (!support::ScriptHandler::enabled(s) || args.empty() || args[0].toInt() != state) return rt::Dynamic();
        action(s);
        return rt::Dynamic();
    });
    self.addMouseOverActorListener(MenuActions::ownActor(self), rt::Dynamic(fn));
}

void look(Script& self, const char* name) {
    if (auto a = MenuActions::ownActor(self)) a->setAnimation(name);
}

bool flag(Script& self, const char* field) { return self.getFieldByName(field).toBool(); }

// Runs after `ms` on a timer tied to the item, which counts through the
// pause: the item was created after the engine paused.
void later(Script& self, int ms, const char* name, void (*action)()) {
    Script::runLater(ms, rt::makeClosure(name, 1, [action](std::vector<rt::Dynamic>&) {
                         action();
                         return rt::Dynamic();
                     }),
                     MenuActions::ownActor(self));
}

// ---- resume ----

void resume(Script& self) {
    look(self, "1");
    // The scene behaviour confirms the entry under its own cursor: put the
    // cursor on Resume first, so a click on Resume never quits or retries.
    Script::setValueForScene(PauseItems::SCENE_FUNCTIONS, "_Position", self.getFieldByName("_Position"));
    // The scene's openOrResume answers this release, and it resumes only while the position is 3.
    com::tessary::Input::simulateKeyRelease("Enter");
    MenuActions::sound(MenuActions::CLICK_SOUND, 2);
}

// ---- quit ----

void quit(Script& self) {
    look(self, "1");
    if (ScriptScenes::isTransitioning() || flag(self, "_Quiting")) return;
    MenuActions::sound(LEAVE_SOUND, 2);
    // The target depends on the level number that start stored on the item and on the running time
    // trial.
    const int target = PauseItems::quitTarget(self.getFieldByName("_LevelNumber").toFloat(), support::GameAttributes::number("Time Trial Mode"));
    ScriptScenes::switchScene(target, ScriptScenes::createFadeOut(1.0, 0u), ScriptScenes::createFadeIn(0.5, 0u));
    ScriptSound::fadeOutSoundOnChannel(0, 0.8);
    // The 900 ms outlast the 0.8 s fade of channel 0, so the new loop does not cut into the old
    // music, and they end 0.1 s before the 1 s fade-out does. Until then the engine stays paused.
    later(self, 900, "PauseItems.afterQuit", [] {
        MenuActions::loopOnChannel(LEVEL_SELECT_MUSIC, 0);
        ScriptScenes::unpause();
    });
}

// ---- retry ----

void retry(Script& self, std::uint32_t colour) {
    if (ScriptScenes::isTransitioning() || flag(self, "_Retried")) return;
    // Set before anything else happens, so a second click or key during the fade neither reloads
    // again nor counts another death.
    self.setFieldByName("_Retried", rt::Dynamic(true));
    look(self, "1");
    MenuActions::sound(LEAVE_SOUND, 2);
    ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(0.5, colour), ScriptScenes::createFadeIn(0.4, colour));
    // A damaged slot may hold text here: what does not read as a number
    // starts again from 0, so the counter is a number once more.
    double deaths = ScriptValues::asNumber(ScriptSaving::getGameAttribute("Death Counter"));
    if (!std::isfinite(deaths)) deaths = 0;
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(deaths + 1));
    // 450 ms lie just inside the 0.5 s fade-out, so play stays paused until the level is almost
    // covered.
    later(self, 450, "PauseItems.afterRetry", [] { ScriptScenes::unpause(); });
}

// ---- placing ----

ActorPtr anchored(Script& self) {
    auto a = MenuActions::ownActor(self);
    if (a) a->anchorToScreen();
    return a;
}

// Centres by the actor's width: on a screen 480 wide an actor 32 wide gets 480 - 240 - 16 = 224.
// The actor must not be null.
double centredX(const ActorPtr& a) {
    const double w = ScriptCamera::getScreenWidth();
    return w - w * 0.5 - a->getWidth() * 0.5;
}

}  // namespace

// Trial mode 5 has one target whatever the level is. Otherwise the first matching row decides,
// with both bounds exclusive: level 11 fails the first row and matches the second, giving 30
// without a trial and 82 with one. The numbers 101 to 105, 201 to 204 and 1004 belong to their
// rows by equality. A level that fits no row, NaN included, leads to 20.
int PauseItems::quitTarget(double level, double trialMode) {
    if (trialMode == 5) return 85;
    struct Row {
        double low, high;  // low < L < high
        double first, second;
        int trial, levelSelect;
    };
    static constexpr Row rows[] = {{-INFINITY, 11, 101, 201, 81, 23},
                                   {10, 21, 102, 202, 82, 30},
                                   {20, 31, 103, 203, 83, 46},
                                   {30, 41, 104, 204, 84, 62},
                                   {40, 51, 105, 1004, 104, 96}};
    for (const Row& r : rows) {
        if ((level > r.low && level < r.high) || level == r.first || level == r.second) return trialMode > 0 ? r.trial : r.levelSelect;
    }
    return 20;
}

void PauseItems::start(Script& self, int classNumber) {
    ActorPtr a = anchored(self);
    if (!a) {
        RT_TRACE(kClass, "Pause item " + std::to_string(classNumber) + " is not on an actor; it does nothing");
        return;
    }
    const double h = ScriptCamera::getScreenHeight();
    switch (classNumber) {
    case PANEL:
        a->setX(centredX(a));
        a->setY(h - h * 0.5 - a->getHeight() * 0.5);
        return;
    case RESUME:
        a->setX(centredX(a));
        a->setY(h - (a->getHeight() + 16));
        // Resume must have its final place by now, since both neighbours take their coordinates
        // from it. Their own branches below only register reactions.
        front::FrontActors::create(QUIT, a->getX() - ITEM_GAP, a->getY(), Script::FRONT);
        front::FrontActors::create(RETRY, a->getX() + ITEM_GAP, a->getY(), Script::FRONT);
        onState(self, MenuButton::LEFT, [](Script& s) { look(s, "1"); });
        onState(self, MenuButton::PRESSED, [](Script& s) { look(s, "2"); });
        onState(self, MenuButton::RELEASED, &resume);
        return;
    case QUIT:
        // Kept on the item as a number, so that quit can read it later without asking the scene
        // again.
        self.setFieldByName("_LevelNumber", rt::Dynamic(ScriptValues::asNumber(Script::getValueForScene(SCENE_FUNCTIONS, "_LevelNumber"))));
        onState(self, MenuButton::PRESSED, [](Script& s) {
            if (!flag(s, "_Quiting")) look(s, "2");
        });
        onState(self, MenuButton::LEFT, [](Script& s) {
            if (!flag(s, "_Quiting")) look(s, "1");
        });
        onState(self, MenuButton::RELEASED, &quit);
        return;
    case RETRY:
        // After an accepted retry, leaving or pressing the button no longer changes its look.
        onState(self, MenuButton::LEFT, [](Script& s) {
            if (!flag(s, "_Retried")) look(s, "1");
        });
        onState(self, MenuButton::PRESSED, [](Script& s) {
            if (!flag(s, "_Retried")) look(s, "2");
        });
        onState(self, MenuButton::RELEASED, [](Script& s) { retry(s, RETRY_BY_MOUSE_COLOUR); });
        return;
    default: RT_TRACE(kClass, "No pause item " + std::to_string(classNumber) + "; it does nothing");
    }
}

void PauseItems::quitByKey(Script& self, int) { quit(self); }

// Differs from the mouse only in the fade colour, which is 0 here.
void PauseItems::retryByKey(Script& self, int) { retry(self, 0u); }

}  // namespace scripts::menus
