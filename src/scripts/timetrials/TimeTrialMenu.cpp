/*
 * Lets the player pick between going back and starting a world's run, then prepares that run. The
 * arrows flip _MenuNumber, each frame moves the cursor to the matching entry, and the confirm keys
 * act on it. Start travels as a scene message to _customEvent_Start, which calls begin; the test
 * event calls the same method with other scenes and counters. _Transitioning closes the gap
 * between a choice and the engine's own transition, so that one choice can't be confirmed twice.
 */
#include "scripts/generated/Design_626_626_TimeTrialMenuBehavior.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

// A world's time-trial menu, a scene behaviour: Back and Start chosen with
// the arrows and confirmed with Enter or Space (Esc always goes back). A
// run sets "Time Trial Mode" to the world, which wakes the level timer,
// and zeroes the run's counters before the first level loads.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::engine::SceneActorPtr;
using support::LiveActors;
using support::ScriptHandler;
using Self = Design_626_626_TimeTrialMenuBehavior;
using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

namespace {

constexpr const char* TRACE_CLASS = "scripts.Design_626_626_TimeTrialMenuBehavior";

constexpr int BACK_ENTRY = 565, START_ENTRY = 1128, CURSOR = 1182, BEST_MARKER = 1136;
constexpr int RUNNER = 603, PLAYER = 473, CONFETTI = 1318;
constexpr int MOVE_SOUND = 1168, BACK_SOUND = 608, START_SOUND = 1121, CONFETTI_SOUND = 1320;
constexpr int MENU_CHANNEL = 1, MUSIC_CHANNEL = 0;

// One world's run: temple is matched with _TemleNumber and becomes the "Time Trial Mode" value,
// firstScene is where a normal run begins, and a test run begins in lastScene with the player at
// testX, testY.
struct World {
    int temple;
    int firstScene;
    int lastScene;
    double testX, testY;
    int music;
    const char* bestTime;
};
// The World Tour runs the first four worlds: Grass's first scene to Golden's last.
constexpr World worlds[] = {{1, 4, 26, 2128, 112, 536, "Best Time Grass"},
                            {2, 29, 43, 2118, 112, 655, "Best Time Water"},
                            {3, 45, 58, 2112, 112, 771, "Best Time Fire"},
                            {4, 63, 76, 112, 224, 904, "Best Time Golden"},
                            {5, 4, 76, 112, 224, 536, "Best Time World Tour"},
                            {6, 98, 108, 2118, 112, 1191, "Best Time Sand"}};

// The match is exact, so 2.5 or NaN finds no row; callers must handle the null.
const World* worldOf(double temple) {
    for (const World& w : worlds)
        if (w.temple == temple) return &w;
    return nullptr;
}

// Key listeners pass the pressed state first; a release or an empty list counts as not pressed, so
// one key stroke acts once.
bool pressedNow(const std::vector<rt::Dynamic>& args) { return !args.empty() && args[0].toBool(); }

// Narrows LiveActors::ofType to the game's actor class; actors of another class are passed over.
void forEach(int type, const std::function<void(const ActorPtr&)>& action) {
    LiveActors::ofType(type, [&](const SceneActorPtr& actor) {
        if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) action(a);
    });
}

void trace(const std::string& text) {
    RT_TRACE(TRACE_CLASS, "Scene " + std::to_string(ScriptScenes::getCurrentScene()) + ": " + text);
}

// The range test comes first, so goBack's starting value of -1 is refused without a lookup.
bool sceneExists(int id) {
    auto model = com::tessary::models::GameModel::get();
    return id >= 0 && model && model->getScene(id);
}

// Null when no actor was made or it is of another class, so a result must be tested before use.
ActorPtr create(int type, double x, double y) {
    return std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Self::FRONT));
}

void play(int sound, int channel) { ScriptSound::playSoundOnChannel(ScriptSound::getSound(sound), channel); }

}  // namespace

void Self::init() {
    ScriptCamera::stopShakingScreen();
    if (const World* w = worldOf(_TemleNumber)) {
        const rt::Dynamic best = ScriptSaving::getGameAttribute(w->bestTime);
        // A missing record and a record of 0 both mean the world has no best time yet, so no
        // marker appears.
        if (!best.isNull() && ScriptValues::asNumber(best) > 0) create(BEST_MARKER, 0, 0);
    }
    if (ActorPtr cursor = create(CURSOR, 0, 0)) cursor->anchorToScreen();
    addKeyStateListener("Esc", ScriptHandler::listener<&Self::escape>(*this, "TimeTrialMenu.escape", 3));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TimeTrialMenu.draw", 4));
    addKeyStateListener("Left", ScriptHandler::listener<&Self::leftOrRight>(*this, "TimeTrialMenu.left", 3));
    addKeyStateListener("Right", ScriptHandler::listener<&Self::leftOrRight>(*this, "TimeTrialMenu.right", 3));
    addKeyStateListener("Enter", ScriptHandler::listener<&Self::confirm>(*this, "TimeTrialMenu.enter", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&Self::confirm>(*this, "TimeTrialMenu.space", 3));
}

// Entry positions are read before the cursor is placed, so it follows entries that move and is
// right from the first frame.
rt::Dynamic Self::draw(std::vector<rt::Dynamic>&) {
    forEach(BACK_ENTRY, [this](const ActorPtr& a) {
        // An entry at (100.4, 50) puts the cursor at (128, 62): rounded first, then offset, so it
        // stays on whole pixels.
        _BackX = std::round(a->getX()) + 28;
        _BackY = std::round(a->getY()) + 12;
    });
    forEach(START_ENTRY, [this](const ActorPtr& a) {
        _GoX = std::round(a->getX()) - 15;
        _GoY = std::round(a->getY()) + 12;
    });
    forEach(CURSOR, [this](const ActorPtr& a) {
        if (_MenuNumber == 0) {
            a->setX(_BackX, true, true);
            a->setY(_BackY, true, true);
            a->setAnimation("2");
        } else if (_MenuNumber == 1) {
            a->setX(_GoX, true, true);
            a->setY(_GoY, true, true);
            a->setAnimation("1");
        }
    });
    return rt::Dynamic();
}

rt::Dynamic Self::leftOrRight(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || ScriptScenes::isTransitioning()) return rt::Dynamic();
    play(MOVE_SOUND, MENU_CHANNEL);
    // With two entries either arrow means "the other one", which is why Left and Right share this
    // handler. A _MenuNumber other than 0 or 1 is left unchanged.
    if (_MenuNumber == 1) {
        _MenuNumber = 0;
    } else if (_MenuNumber == 0) {
        _MenuNumber = 1;
    }
    return rt::Dynamic();
}

void Self::goBack() {
    // The target may be a scene object or a scene number; anything else leaves -1, which
    // sceneExists turns down.
    int id = -1;
    if (auto scene = _Scenetogoto.as<com::tessary::engine::SceneModel>()) {
        id = scene->ID;
    } else if (_Scenetogoto.isNumeric()) {
        id = _Scenetogoto.toInt();
    }
    if (!sceneExists(id)) {
        trace("\"Scene to go to\" names no scene of the game; the menu stays");
        return;
    }
    // Set only once the scene is known to exist, so a refused Back leaves the keys working.
    _Transitioning = true;
    ScriptScenes::switchScene(id, ScriptScenes::createFadeOut(0.4, 0u), ScriptScenes::createFadeIn(0.4, 0u));
    play(BACK_SOUND, MENU_CHANNEL);
}

rt::Dynamic Self::escape(std::vector<rt::Dynamic>& args) {
    if (pressedNow(args) && !ScriptScenes::isTransitioning() && !_Transitioning) goBack();
    return rt::Dynamic();
}

rt::Dynamic Self::confirm(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || ScriptScenes::isTransitioning() || _Transitioning) return rt::Dynamic();
    if (_MenuNumber == 0) {
        goBack();
    } else if (_MenuNumber == 1) {
        // Set before the message goes out, so another press of Enter, Space or Esc can't act while
        // the start is under way.
        _Transitioning = true;
        shoutToScene("_customEvent_Start", rt::Array::make());
    }
    return rt::Dynamic();
}

void Self::begin(bool test) {
    // Only the engine's flag is tested: confirm has already set _Transitioning by now, so testing
    // that as well would block each start made from the menu.
    if (ScriptScenes::isTransitioning()) return;
    ScriptSound::pauseSoundOnChannel(MUSIC_CHANNEL);
    play(START_SOUND, MENU_CHANNEL);
    if (const World* w = worldOf(_TemleNumber)) {
        // For world 2 a normal run opens scene 29, and a test run opens scene 43 with the player
        // at (2118, 112).
        const int scene = test ? w->lastScene : w->firstScene;
        if (sceneExists(scene)) {
            ScriptScenes::switchScene(scene, ScriptScenes::createFadeOut(1.2, ScriptScenes::DEFAULT_COLOR),
                                      ScriptScenes::createFadeIn(0.4, ScriptScenes::DEFAULT_COLOR));
            // The level's timer reads this in its set-up and switches itself off below 1, so it
            // has to be in place before the level starts.
            ScriptSaving::setGameAttribute("Time Trial Mode", rt::Dynamic(w->temple));
            // Kept in a field because the timer callback below receives no world.
            music_ = w->music;
            // The delay ends just inside the 1.2 fade-out, while this script should still exist;
            // the handler holds it weakly, so a later call could find it gone and start no music.
            runLater(1100, ScriptHandler::timer<&Self::startMusic>(*this, "TimeTrialMenu.startMusic"), nullptr);
            if (test) ScriptActors::createActorInNextScene(ScriptActors::getActorType(PLAYER), w->testX, w->testY, FRONT);
        } else {
            trace("no scene " + std::to_string(scene) + " in the game; the run does not start");
            // Opens the menu's keys again after a start that could not happen.
            _Transitioning = false;
        }
    }
    forEach(RUNNER, [](const ActorPtr& a) {
        a->setAnimation("Run R");
        a->setXVelocity(6);
    });
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(0));
    // A test run starts with 200 seconds on the clock, which formatTime shows as 3:20:00 with ":"
    // separators.
    ScriptSaving::setGameAttribute("Time Counter", rt::Dynamic(test ? 200 : 0));
    ScriptSaving::setGameAttribute("Ad Counter", rt::Dynamic(test ? 0 : 9));
}

void Self::_customEvent_Start() { begin(false); }

void Self::_customEvent_Test() { begin(true); }

rt::Dynamic Self::startMusic(std::vector<rt::Dynamic>&) {
    // Looked up only when the delay is over; a missing sound is traced and the run goes on in
    // silence.
    if (auto clip = ScriptSound::getSound(music_)) {
        ScriptSound::loopSoundOnChannel(clip, MUSIC_CHANNEL);
    } else {
        trace("no sound " + std::to_string(music_) + " in the content; the run has no music");
    }
    return rt::Dynamic();
}

void Self::_customEvent_Confetti() {
    play(CONFETTI_SOUND, MENU_CHANNEL);
    const int width = ScriptScenes::getSceneWidth();
    // Forty pieces at random places across the scene's width, all with a negative y, so they start
    // above its top edge.
    for (int i = 0; i < 40; ++i) create(CONFETTI, ScriptValues::randomInt(0, width), ScriptValues::randomInt(-140, -4));
}

}  // namespace scripts
