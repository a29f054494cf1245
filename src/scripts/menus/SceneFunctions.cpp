/*
 * Drives a level from its start to the change of scene after a win. init registers the listeners,
 * and the pause menu then turns on _Position, which the arrow keys change, drawCursor shows and
 * activateEntry carries out. Winning is a chain: the event updates the list and saves, the save's
 * callback starts timers, and these switch the scene through switchTo. Values a later step needs,
 * such as worldEndMusic_ and bossWinScene_, wait in fields because the timers and callbacks carry
 * no arguments of their own.
 */
#include "scripts/generated/Design_650_650_SceneFunctionsBehavior.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "scripts/menus/Muting.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/treasures/Achievements.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

// The spine of every playable level, a scene behaviour: the level's
// set-up, the keyboard pause menu and its cursor, the endless screen shake
// of the boss levels, and winning: the level's number into the completed
// list, the save, and the hand-over to the next level or a world's end.
//
// "Esc" and "Enter" open and resume on their release: the on-screen pause
// and Resume buttons simulate a release of exactly these controls. The
// engine walks controls in the order they were first registered, so the
// opening "Enter" runs before "Esc" and both in one step open the menu once.

namespace scripts {

using com::tessary::Engine;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::engine::SceneActorPtr;
using menus::Muting;
using support::LiveActors;
using support::ScriptHandler;
using Self = Design_650_650_SceneFunctionsBehavior;
using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

namespace {

constexpr const char* TRACE_CLASS = "scripts.Design_650_650_SceneFunctionsBehavior";

constexpr int PLAYER = 473;
constexpr int HIDE_CONTROLS_BUTTON = 612;
constexpr int OVERLAY = 614, PANEL = 616, QUIT = 618, RESUME = 620, RETRY = 622;
constexpr int MUTE_MUSIC = 1093, MUTE_SOUNDS = 1095, CURSOR = 1166;
constexpr int HUD_PANELS[] = {1124, 1126};
constexpr int CONTROLS[] = {486, 488, 490, 1083, 1085, 1087};
constexpr int OPENED_IN_ORDER[] = {OVERLAY, PANEL, RESUME, MUTE_MUSIC, MUTE_SOUNDS};
// Longer than the list of opened types, because Resume's own start creates Quit and Retry and
// openMenu creates the cursor separately.
constexpr int CLOSED_IN_ORDER[] = {OVERLAY, PANEL, QUIT, RETRY, RESUME, MUTE_MUSIC, MUTE_SOUNDS, CURSOR};
constexpr int CURSOR_SOUND = 1168, WIN_SOUND = 531;
constexpr int AD_OPENED = 105, AD_CLOSED = 106, AD_CLICKED = 109;
// The position must equal this whenever the menu is closed. It holds because the ways to resume by
// key require it and the Resume button writes the position before its simulated release.
constexpr double RESUME_POSITION = 3;

enum Key { LEFT, RIGHT, UP, DOWN };

// Where a won time trial goes when its world's last level was won.
struct WorldEnd {
    double value;  // "Time Trial Mode", or the level number of the World Tour
    int scene;
    int music;
};
// Looked up by the trial mode, so mode 2 leads to scene 43 with music 637. Mode 5 has no row, as
// bossNext sends it to the table below, which is looked up by level number.
constexpr WorldEnd worldEnds[] = {{1, 26, 637}, {2, 43, 637}, {3, 58, 637}, {4, 76, 1038}, {6, 108, 637}};
constexpr WorldEnd worldTourEnds[] = {{10, 26, 637}, {20, 43, 637}, {30, 58, 637}, {40, 28, 648}};
constexpr double WORLD_TOUR = 5;

// Key listeners get the press as the first argument and the release as the second. A list that is
// too short counts as neither.
bool pressedNow(const std::vector<rt::Dynamic>& args) { return !args.empty() && args[0].toBool(); }
bool releasedNow(const std::vector<rt::Dynamic>& args) { return args.size() >= 2 && args[1].toBool(); }
bool transitioning() { return ScriptScenes::isTransitioning(); }
bool inTimeTrial() { return Muting::number("Time Trial Mode") > 0; }

// Live actors of the type that are not of the Actor class are passed over, so the action never
// gets a null pointer.
void forEach(int type, const std::function<void(const ActorPtr&)>& action) {
    LiveActors::ofType(type, [&](const SceneActorPtr& actor) {
        if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) action(a);
    });
}

void shoutToEach(int type, const char* message) {
    forEach(type, [&](const ActorPtr& a) { a->shout(message, rt::Array::make()); });
}

void tellTimer(const char* message) { Self::sayToScene("Time Count", message, rt::Array::make()); }

// A creation that gives no actor (its type missing from the content) is
// traced and leaves the rest of the menu working.
ActorPtr create(int type, double x, double y) {
    ActorPtr actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Self::FRONT));
    if (!actor) {
        RT_TRACE(TRACE_CLASS, "Scene " + std::to_string(ScriptScenes::getCurrentScene()) + ": no actor of type " + std::to_string(type) +
                                  " was created");
    }
    return actor;
}

void play(int sound, int channel) { ScriptSound::playSoundOnChannel(ScriptSound::getSound(sound), channel); }

// After a win channel 0 goes to 0.8 while music is on and to silence while
// only the music is muted; with both muted it is left alone.
void winVolume() {
    if (!Muting::flag("Mute Music")) {
        ScriptSound::setVolumeForChannel(0.8, 0);
    } else if (!Muting::flag("Mute Sounds")) {
        ScriptSound::setVolumeForChannel(0, 0);
    }
}

}  // namespace

// ---- set-up ----

void Self::init() {
    // Text that is no number leaves NaN here. The level still plays, but _customEvent_Win then
    // adds nothing to the completed list.
    _LevelNumber = ScriptValues::asNumber(rt::Dynamic(_LevelNumberText));
    if (std::isnan(_LevelNumber)) {
        RT_TRACE(TRACE_CLASS, "Scene " + std::to_string(ScriptScenes::getCurrentScene()) + ": \"Level Number Text\" \"" +
                                  _LevelNumberText + "\" is no number");
    }
    // A key still held from the scene before would otherwise count as held in this one too.
    for (const char* control : {"Up", "Left", "Right", "Space"}) ScriptInput::simulateKeyRelease(control);
    forEach(PLAYER, [this](const ActorPtr& player) {
        // Leaves at most one of the two camera behaviours running: mode 0 keeps "Camera Follow
        // Player", mode 1 keeps "Camera Follow Player2", and another value keeps neither.
        if (_CameraMode == 0) {
            player->disableBehavior("Camera Follow Player2");
        } else if (_CameraMode == 1) {
            player->disableBehavior("Camera Follow Player");
        } else {
            player->disableBehavior("Camera Follow Player");
            player->disableBehavior("Camera Follow Player2");
        }
    });
    if (inTimeTrial()) ScriptSaving::setGameAttribute("Ad Counter", rt::Dynamic(Muting::number("Ad Counter") - 1));

    addKeyStateListener("Enter", ScriptHandler::listener<&Self::openOrResume>(*this, "SceneFunctions.openOrResume", 3));
    addKeyStateListener("Esc", ScriptHandler::listener<&Self::escape>(*this, "SceneFunctions.escape", 3));
    addKeyStateListener("Fullscreen", ScriptHandler::listener<&Self::fullscreen>(*this, "SceneFunctions.fullscreen", 3));
    addMobileAdListener(AD_OPENED, ScriptHandler::listener<&Self::adOpened>(*this, "SceneFunctions.adOpened", 1));
    addMobileAdListener(AD_CLOSED, ScriptHandler::listener<&Self::adClosed>(*this, "SceneFunctions.adClosed", 1));
    addMobileAdListener(AD_CLICKED, ScriptHandler::listener<&Self::adClosed>(*this, "SceneFunctions.adClicked", 1));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::drawCursor>(*this, "SceneFunctions.drawCursor", 4));
    addKeyStateListener("Left", ScriptHandler::listener<&Self::left>(*this, "SceneFunctions.left", 3));
    addKeyStateListener("Right", ScriptHandler::listener<&Self::right>(*this, "SceneFunctions.right", 3));
    addKeyStateListener("Up", ScriptHandler::listener<&Self::up>(*this, "SceneFunctions.up", 3));
    addKeyStateListener("Down", ScriptHandler::listener<&Self::down>(*this, "SceneFunctions.down", 3));
    // "Enter" has two listeners that share the positions between them: openOrResume opens the menu
    // and handles 3, and this one handles the rest. One release that opens the menu finds position
    // 3 here and does nothing more, while a release at 0 is ignored by openOrResume and toggles
    // the music here.
    addKeyStateListener("Enter", ScriptHandler::listener<&Self::activate>(*this, "SceneFunctions.activate", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&Self::space>(*this, "SceneFunctions.space", 3));
}

// ---- the pause menu ----

void Self::openMenu() {
    // The pause comes before the items are created, because the timers of Quit and Retry count on
    // only for items made while the engine is paused.
    ScriptScenes::pause();
    forEach(HIDE_CONTROLS_BUTTON, [](const ActorPtr& a) { ScriptActors::recycleActor(a); });
    // The place 0, 0 does not matter for the panel and Resume: they place themselves as they
    // start.
    for (int type : OPENED_IN_ORDER) create(type, 0, 0);
    // The controls are only hidden, not recycled, so that resume can show the same actors again.
    for (int type : CONTROLS) forEach(type, [](const ActorPtr& a) { a->disableActorDrawing(); });
    if (inTimeTrial()) tellTimer("_customEvent_InterruptTimer");
    // Moved up after the overlay and panel exist, so that the HUD panels are not covered by them.
    // The cursor follows last and ends above them all.
    for (int type : HUD_PANELS) forEach(type, [](const ActorPtr& a) { a->moveToTop(); });
    if (ActorPtr cursor = create(CURSOR, -20, -23)) {
        cursor->anchorToScreen();
        cursor->moveToTop();
    }
}

// Undoes openMenu: play goes on, the menu's actors are recycled and the trial's timer continues. A
// type with no live actor is simply passed over.
void Self::resume() {
    ScriptScenes::unpause();
    for (int type : CLOSED_IN_ORDER) {
        forEach(type, [](const ActorPtr& a) { ScriptActors::recycleActor(a); });
    }
    // Controls the player has chosen to hide must stay hidden after a pause.
    if (!Muting::flag("Hide Controls")) {
        for (int type : CONTROLS) forEach(type, [](const ActorPtr& a) { a->enableActorDrawing(); });
    }
    if (inTimeTrial()) tellTimer("_customEvent_ContinueTimer");
}

rt::Dynamic Self::openOrResume(std::vector<rt::Dynamic>& args) {
    if (!releasedNow(args) || transitioning()) return rt::Dynamic();
    if (!Engine::isPaused()) {
        // At another position an open menu is left to activate, which answers the same release.
        openMenu();
    } else if (_Position == RESUME_POSITION) {
        resume();
    }
    return rt::Dynamic();
}

rt::Dynamic Self::escape(std::vector<rt::Dynamic>& args) {
    // Opens but never closes. The pause test also stops a second opening when "Enter" has opened
    // the menu in the same step.
    if (releasedNow(args) && !transitioning() && !Engine::isPaused()) openMenu();
    return rt::Dynamic();
}

rt::Dynamic Self::fullscreen(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args)) ScriptCamera::toggleFullScreen();
    return rt::Dynamic();
}

// The positions form two rows, 0 and 1 above 2, 3 and 4. Left and Right stay within a row and stop
// at its ends: from 4, Left goes to 3, then 2, and no further. Up leads from the whole lower row
// to 0, and Down from the whole upper row to 3. The sound plays even when the cursor cannot move.
void Self::cursorKey(int key) {
    if (!Engine::isPaused()) return;
    play(CURSOR_SOUND, 1);
    const double p = _Position;
    switch (key) {
    case LEFT:
        if (p == 4 || p == 3 || p == 1) _Position = p - 1;
        break;
    case RIGHT:
        if (p == 0 || p == 2 || p == 3) _Position = p + 1;
        break;
    case UP:
        if (p > 1) _Position = 0;
        break;
    case DOWN:
        if (p < 2) _Position = 3;
        break;
    }
}

rt::Dynamic Self::left(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args) && !transitioning()) cursorKey(LEFT);
    return rt::Dynamic();
}
rt::Dynamic Self::right(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args) && !transitioning()) cursorKey(RIGHT);
    return rt::Dynamic();
}
rt::Dynamic Self::up(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args) && !transitioning()) cursorKey(UP);
    return rt::Dynamic();
}
rt::Dynamic Self::down(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args) && !transitioning()) cursorKey(DOWN);
    return rt::Dynamic();
}

// No test of the pause: "Position" is 3 whenever the menu is closed, and at
// 3 only "Space" acts (the opening "Enter" resumes).
void Self::activateEntry(bool bySpace) {
    const double p = _Position;
    if (p == 0) {
        // The setting is flipped before the shout, so a mute button that reads it on the event
        // finds the new value.
        Muting::toggleMusic();
        shoutToEach(MUTE_MUSIC, "_customEvent_MuteMusic");
    } else if (p == 1) {
        Muting::toggleSounds();
        shoutToEach(MUTE_SOUNDS, "_customEvent_MuteSounds");
    } else if (p == 2) {
        shoutToEach(QUIT, "_customEvent_Quiting");
    } else if (p == RESUME_POSITION) {
        // The pause test matters here: the position is 3 during play as well, and "Space" pressed
        // then must not run resume.
        if (bySpace && Engine::isPaused()) resume();
    } else if (p == 4) {
        shoutToEach(RETRY, "_customEvent_Retry");
    }
}

rt::Dynamic Self::activate(std::vector<rt::Dynamic>& args) {
    if (releasedNow(args) && !transitioning()) activateEntry(false);
    return rt::Dynamic();
}

rt::Dynamic Self::space(std::vector<rt::Dynamic>& args) {
    // "Space" acts when pressed, whereas "Enter" acts when let go.
    if (pressedNow(args) && !transitioning()) activateEntry(true);
    return rt::Dynamic();
}

// Each frame of the open menu the entries' places are read again and the
// cursor put inside the selected one.
rt::Dynamic Self::drawCursor(std::vector<rt::Dynamic>&) {
    if (!Engine::isPaused()) return rt::Dynamic();
    // Pairs each type with the two fields that hold its place. Quit at x 176 stores 192 in _QuitX.
    // An entry with no live actor keeps the place stored before.
    const struct {
        int type;
        double Self::*x;
        double Self::*y;
    } entries[] = {{QUIT, &Self::_QuitX, &Self::_QuitY},
                   {RESUME, &Self::_ResumeX, &Self::_ResumeY},
                   {RETRY, &Self::_RetryX, &Self::_RetryY},
                   {MUTE_MUSIC, &Self::_MuteMusicX, &Self::_MuteMusicY},
                   {MUTE_SOUNDS, &Self::_MuteSoundsX, &Self::_MuteSoundsY}};
    for (const auto& entry : entries) {
        forEach(entry.type, [&](const ActorPtr& a) {
            this->*entry.x = a->getX() + 16;
            this->*entry.y = a->getY() + 16;
        });
    }
    // By position: 0 mute music, 1 mute sounds, 2 quit, 3 resume, 4 retry.
    const double* target[][2] = {{&_MuteMusicX, &_MuteMusicY},
                                 {&_MuteSoundsX, &_MuteSoundsY},
                                 {&_QuitX, &_QuitY},
                                 {&_ResumeX, &_ResumeY},
                                 {&_RetryX, &_RetryY}};
    const double p = _Position;
    // The position is a double that the Resume button also writes from outside, so it is checked
    // before the cast makes it an index. A value such as 2.5 or NaN leaves the cursor where it is.
    if (!(p == 0 || p == 1 || p == 2 || p == 3 || p == 4)) return rt::Dynamic();
    const auto& pair = target[static_cast<int>(p)];
    forEach(CURSOR, [&](const ActorPtr& a) {
        a->setX(*pair[0], true, true);
        a->setY(*pair[1], true, true);
    });
    return rt::Dynamic();
}

// Never raised on this build: there is no advertisement service.
rt::Dynamic Self::adOpened(std::vector<rt::Dynamic>&) {
    if (inTimeTrial()) tellTimer("_customEvent_InterruptTimer");
    if (!Muting::flag("Mute Music")) ScriptSound::setVolumeForChannel(0, 0);
    ScriptScenes::pause();
    return rt::Dynamic();
}

// The counterpart of adOpened, used for a click as well as for closing. Music returns to 0.8, and
// muted music is not touched by either.
rt::Dynamic Self::adClosed(std::vector<rt::Dynamic>&) {
    ScriptScenes::unpause();
    if (inTimeTrial()) tellTimer("_customEvent_ContinueTimer");
    if (!Muting::flag("Mute Music")) ScriptSound::setVolumeForChannel(0.8, 0);
    return rt::Dynamic();
}

// ---- the shake: a chain of timers with no actor, so it stands still while paused ----

void Self::_customEvent_Shake() {
    // The wait is a whole number of seconds, at least 1 and at most 2. With the 1500 ms in
    // shakeNow, one shake follows another after 2.5 to 3.5 s.
    runLater(ScriptValues::randomInt(1, 2) * 1000.0, ScriptHandler::timer<&Self::shakeNow>(*this, "SceneFunctions.shakeNow"), nullptr);
}

// Creates one piece of debris above the visible top edge. The margin keeps x away from the sides:
// in a scene 640 wide a margin of 32 allows 32 to 608. With the screen's top at y 100, a yAbove of
// 32 starts it at 68. Gravity is ignored, so the random speed alone sets how fast it falls.
void Self::drop(int type, int margin, double yAbove, int lowSpeed, int highSpeed) {
    const int x = ScriptValues::randomInt(margin, ScriptScenes::getSceneWidth() - margin);
    if (ActorPtr debris = create(type, x, ScriptCamera::getScreenY() - yAbove)) {
        debris->setIgnoreGravity(true);
        debris->setYVelocity(ScriptValues::randomInt(lowSpeed, highSpeed));
    }
}

rt::Dynamic Self::shakeNow(std::vector<rt::Dynamic>&) {
    // The first argument lies between 0.01 and 0.02.
    ScriptCamera::startShakingScreen(ScriptValues::randomInt(1, 2) / 100.0, 0.4);
    drop(1030, 32, 32, 11, 16);
    // Counted from the shake, the pieces come at 0, 400, 600 and 800 ms, since each later drop
    // starts the timer of the next. The new round is timed from here and not from the last piece,
    // at 1500 ms.
    runLater(400, ScriptHandler::timer<&Self::dropSecond>(*this, "SceneFunctions.dropSecond"), nullptr);
    runLater(1500, ScriptHandler::timer<&Self::shakeAgain>(*this, "SceneFunctions.shakeAgain"), nullptr);
    return rt::Dynamic();
}

rt::Dynamic Self::dropSecond(std::vector<rt::Dynamic>&) {
    drop(1028, 24, 64, 9, 14);
    runLater(200, ScriptHandler::timer<&Self::dropThird>(*this, "SceneFunctions.dropThird"), nullptr);
    return rt::Dynamic();
}

rt::Dynamic Self::dropThird(std::vector<rt::Dynamic>&) {
    drop(1046, 20, 64, 9, 15);
    runLater(200, ScriptHandler::timer<&Self::dropFourth>(*this, "SceneFunctions.dropFourth"), nullptr);
    return rt::Dynamic();
}

rt::Dynamic Self::dropFourth(std::vector<rt::Dynamic>&) {
    drop(1048, 20, 64, 8, 14);
    return rt::Dynamic();
}

rt::Dynamic Self::shakeAgain(std::vector<rt::Dynamic>&) {
    // Raises the event that started this round, which waits again before the next shake.
    shoutToScene("_customEvent_Shake", rt::Array::make());
    return rt::Dynamic();
}

// ---- winning ----

int Self::nextLevelID() const {
    // "Next Level" may hold a scene or a plain number. Anything else leaves -1, which is traced
    // here and makes switchTo do nothing.
    int id = -1;
    if (auto scene = _NextLevel.as<com::tessary::engine::SceneModel>()) {
        id = scene->ID;
    } else if (_NextLevel.isNumeric()) {
        id = _NextLevel.toInt();
    }
    if (id < 0) RT_TRACE(TRACE_CLASS, "Scene " + std::to_string(ScriptScenes::getCurrentScene()) + ": \"Next Level\" names no scene");
    return id;
}

// A negative scene means no switch, and a negative music means the switch leaves the music alone.
void Self::switchTo(int sceneID, double leave, double enter, int music) {
    if (sceneID < 0) return;
    ScriptScenes::switchScene(sceneID, ScriptScenes::createFadeOut(leave, ScriptScenes::DEFAULT_COLOR),
                              ScriptScenes::createFadeIn(enter, ScriptScenes::DEFAULT_COLOR));
    if (music < 0) return;
    // Stored before the timer starts, because startWorldEndMusic has only this field to learn the
    // sound from.
    worldEndMusic_ = music;
    // With the 1.0 s fade-out used for world ends, the music begins 0.1 s before the fade is
    // complete.
    runLater(900, ScriptHandler::timer<&Self::startWorldEndMusic>(*this, "SceneFunctions.startWorldEndMusic"), nullptr);
}

void Self::_customEvent_Win() {
    // A win counts once per level, however often the event is raised. Otherwise the save and the
    // timers of the scene change would run again.
    if (_Win) return;
    _Win = true;
    tellTimer("_customEvent_InterruptTimer");
    disableBehaviorForScene("Music Behavior");
    // A number that is not finite is never found again, so each win would add another.
    if (std::isfinite(_LevelNumber)) {
        rt::ArrayPtr completed = ScriptSaving::getGameAttribute("Levels Completed List").asArray();
        if (!completed) {
            completed = rt::Array::make();
            // A new list is stored before the number is added, and nothing stores it again
            // afterwards: the push relies on the attribute referring to this same array. It must
            // also come before the save below, or the slot would miss this win.
            ScriptSaving::setGameAttribute("Levels Completed List", rt::Dynamic(completed));
        }
        if (!com::tessary::utils::Utils::contains(completed, rt::Dynamic(_LevelNumber))) completed->push(rt::Dynamic(_LevelNumber));
    }
    // Before a boss scene's world end the music fades away within a second; otherwise it keeps
    // playing at the volume of a won level.
    if (_BossNext) {
        ScriptSound::fadeOutSoundOnChannel(0, 1.0);
    } else {
        winVolume();
    }
    play(WIN_SOUND, 1);
    // The sequence goes on whether the save worked or not; a failure is traced by the save.
    ScriptSaving::saveGame("mySave", ScriptHandler::timer<&Self::saved>(*this, "SceneFunctions.saved"));
}

// The waiting time counts from the end of the save, not from the win itself.
rt::Dynamic Self::saved(std::vector<rt::Dynamic>&) {
    if (_BossNext) {
        runLater(1600, ScriptHandler::timer<&Self::bossNext>(*this, "SceneFunctions.bossNext"), nullptr);
    } else {
        runLater(1600, ScriptHandler::timer<&Self::nextLevel>(*this, "SceneFunctions.nextLevel"), nullptr);
        // Sets the volume once more 20 ms before the switch, so a mute setting changed since the
        // win is taken into account.
        runLater(1580, ScriptHandler::timer<&Self::lateVolume>(*this, "SceneFunctions.lateVolume"), nullptr);
    }
    return rt::Dynamic();
}

rt::Dynamic Self::nextLevel(std::vector<rt::Dynamic>&) {
    switchTo(nextLevelID(), 0.6, 0.5, -1);
    return rt::Dynamic();
}

rt::Dynamic Self::lateVolume(std::vector<rt::Dynamic>&) {
    winVolume();
    return rt::Dynamic();
}

// Chooses where a won world leads. The World Tour goes by level number through its own event, and
// the other trials by mode, so mode 4 gives scene 76 with music 1038. Without a trial the mode is
// 0, no row matches and the level's own "Next Level" is used with no new music.
rt::Dynamic Self::bossNext(std::vector<rt::Dynamic>&) {
    const double mode = Muting::number("Time Trial Mode");
    if (mode == WORLD_TOUR) {
        shoutToScene("_customEvent_TimeTrial5", rt::Array::make());
        return rt::Dynamic();
    }
    for (const WorldEnd& end : worldEnds) {
        if (end.value == mode) {
            switchTo(end.scene, 1.0, 1.0, end.music);
            return rt::Dynamic();
        }
    }
    switchTo(nextLevelID(), 1.0, 1.0, -1);
    return rt::Dynamic();
}

void Self::_customEvent_TimeTrial5() {
    // Level 30 leads to scene 58. A level number that is in no row starts no switch.
    for (const WorldEnd& end : worldTourEnds) {
        if (end.value == _LevelNumber) {
            switchTo(end.scene, 1.0, 1.0, end.music);
            return;
        }
    }
}

// ---- the final boss ----

namespace {

constexpr int RUNNER = 603, RESULTS = 1109, START_SOUND = 1121, RESULTS_MUSIC = 597;

}  // namespace

// The grants come before the save, so the slot holds every achievement of
// this win even when the player quits during the ending.
void Self::_customEvent_FinalBossWin() {
    forEach(HIDE_CONTROLS_BUTTON, [](const ActorPtr& a) { ScriptActors::recycleActor(a); });
    for (int type : CONTROLS) forEach(type, [](const ActorPtr& a) { ScriptActors::recycleActor(a); });
    // The runner is created from the player's rounded place, so the player may be recycled only
    // afterwards.
    forEach(PLAYER, [](const ActorPtr& player) {
        if (ActorPtr runner = create(RUNNER, std::round(player->getX()), std::round(player->getY()))) {
            runner->setAnimation("Run L");
            runner->setXVelocity(-6);
            runner->setYVelocity(6);
        }
        ScriptActors::recycleActor(player);
    });
    const double mode = Muting::number("Time Trial Mode");
    const double deaths = Muting::number("Death Counter");
    // Modes 5 and 4 end in a results scene, 86 or 84. In every other mode the win is entered in
    // the completed list and the ending is scene 77.
    if (mode == WORLD_TOUR || mode == 4) {
        ScriptSaving::setGameAttribute("Ad Counter", rt::Dynamic(8));
        tellTimer("_customEvent_InterruptTimer");
        ScriptSound::pauseSoundOnChannel(0);
        play(START_SOUND, 2);
        // At most 10 deaths still earn this one, and only in the World Tour.
        if (mode == WORLD_TOUR && deaths < 11) treasures::Achievements::grant("NoDeathsWorld", "nodeaths_world");
        bossWinScene_ = mode == WORLD_TOUR ? 86 : 84;
    } else {
        rt::ArrayPtr completed = ScriptSaving::getGameAttribute("Levels Completed List").asArray();
        if (!completed) {
            completed = rt::Array::make();
            ScriptSaving::setGameAttribute("Levels Completed List", rt::Dynamic(completed));
        }
        // The entry is the fixed number 104, not _LevelNumber, and it is added once however often
        // the boss is beaten.
        if (!com::tessary::utils::Utils::contains(completed, rt::Dynamic(104))) completed->push(rt::Dynamic(104));
        bossWinScene_ = 77;
    }
    treasures::Achievements::grant("GoldenTreasure", "golden_treasure");
    // Independent of the mode: 3 deaths still earn it, 4 do not.
    if (deaths < 4) treasures::Achievements::grant("NoDeathsGolden", "nodeaths_golden");
    // A failed save is traced by the save; the ending goes on.
    ScriptSaving::saveGame("mySave", ScriptHandler::timer<&Self::bossWinSaved>(*this, "SceneFunctions.bossWinSaved"));
}

// The scene chosen at the win tells the two endings apart, so bossWinScene_ must be set before the
// save is started.
rt::Dynamic Self::bossWinSaved(std::vector<rt::Dynamic>&) {
    if (bossWinScene_ == 77) {
        ScriptSound::fadeOutSoundOnChannel(0, 0.9);
        ScriptScenes::switchScene(77, ScriptScenes::createFadeOut(1.0, ScriptScenes::DEFAULT_COLOR),
                                  ScriptScenes::createFadeIn(0.4, ScriptScenes::DEFAULT_COLOR));
        return rt::Dynamic();
    }
    ScriptScenes::switchScene(bossWinScene_, ScriptScenes::createFadeOut(1.8, ScriptScenes::DEFAULT_COLOR),
                              ScriptScenes::createFadeIn(0.8, ScriptScenes::DEFAULT_COLOR));
    // The results actor is meant for the scene being switched to, so it is requested after the
    // switch has begun and not created in this one.
    ScriptActors::createActorInNextScene(ScriptActors::getActorType(RESULTS), 80, 104, FRONT);
    // 1.7 s into a fade-out of 1.8 s, so the results music starts as the level is nearly gone.
    runLater(1700, ScriptHandler::timer<&Self::resultsMusic>(*this, "SceneFunctions.resultsMusic"), nullptr);
    return rt::Dynamic();
}

rt::Dynamic Self::resultsMusic(std::vector<rt::Dynamic>&) {
    ScriptSound::loopSoundOnChannel(ScriptSound::getSound(RESULTS_MUSIC), 0);
    return rt::Dynamic();
}

// Reads the field when the timer fires, so it plays what the latest switchTo with music has
// stored.
rt::Dynamic Self::startWorldEndMusic(std::vector<rt::Dynamic>&) {
    ScriptSound::loopSoundOnChannel(ScriptSound::getSound(worldEndMusic_), 0);
    return rt::Dynamic();
}

}  // namespace scripts
