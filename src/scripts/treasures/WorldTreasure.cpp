/*
 * Sets a world's last hazards moving, then turns the player's arrival in region 0 into the end of
 * that world. start picks the hazards by scene and registers entered, which passes the arriving
 * actor and the scene number to collect. collect takes the player out of play, records progress
 * and decides on one of three ways to leave. That decision travels through the save's completion
 * into leave, which switches the scene, so whatever the slot must hold has to be set before
 * saveGame.
 */
#include "scripts/treasures/WorldTreasure.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/treasures/Achievements.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scripts::treasures {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using levels::LeavePlay;
using support::LiveActors;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.treasures.WorldTreasure";

// A destination scene and the one colour used for both fading out and fading in.
struct Fade {
    int scene;
    std::uint32_t colour;
};

// One row per world, found by the scene its treasure stands in. tour, results and next are the
// three exits, of which leave takes one. Where tour.scene is 0, collect never chooses the tour, so
// that row's tourMusic is never played.
struct World {
    int scene;
    int mark;
    int trialMode;  // the world's own time trial
    int adCounter;
    Fade tour;      // scene 0: no World Tour branch
    int tourMusic;
    Fade results;
    Fade next;
    Achievement noDeaths;
    Achievement treasure;
};
// The World Tour fades keep their colours as the game gives them: Grass
// leaves in its own colour, Water and Fire in their destination's.
constexpr World worlds[] = {
    {26, 101, 1, 8, {29, 0x1B2821}, 655, {81, 0x1B2821}, {27, 0x1B2821}, Achievements::NO_DEATHS_GRASS, Achievements::GRASS_TREASURE},
    {43, 102, 2, 8, {45, 0x231515}, 771, {82, 0x1A2529}, {44, 0x1A2529}, Achievements::NO_DEATHS_WATER, Achievements::WATER_TREASURE},
    {58, 103, 3, 8, {63, 0x292018}, 904, {83, 0x231515}, {59, 0x231515}, Achievements::NO_DEATHS_FIRE, Achievements::FIRE_TREASURE},
    {108, 105, 6, 6, {0, 0}, 0, {104, 0x231515}, {109, 0x231515}, Achievements::NO_DEATHS_SAND, Achievements::SAND_TREASURE},
};

// The on-screen control set, in the order the world's end clears it.
constexpr int CONTROLS[] = {612, 486, 488, 490, 1083, 1085, 1087};
constexpr double LEAVE_SECONDS = 1.8;
constexpr double ENTER_SECONDS = 0.8;
constexpr double TOUR_MUSIC_FADE_SECONDS = 1.5;
constexpr double RESULTS_X = 80, RESULTS_Y = 104;

// The result points into the static table, so it stays valid in the save's closure after collect
// has returned. Null means that the scene has no row.
const World* worldOf(int sceneID) {
    for (const World& w : worlds)
        if (w.scene == sceneID) return &w;
    return nullptr;
}

std::string who(int sceneID) { return "SceneEvents_" + std::to_string(sceneID); }

void switchTo(const Fade& fade) {
    ScriptScenes::switchScene(fade.scene, ScriptScenes::createFadeOut(LEAVE_SECONDS, fade.colour),
                              ScriptScenes::createFadeIn(ENTER_SECONDS, fade.colour));
}

// A scene timer that loops the sound on the music channel.
void loopLater(int soundID) {
    // At 1700 ms the loop comes due 100 ms before the 1.8 second fade-out ends.
    Script::runLater(WorldTreasure::MUSIC_DELAY_MS, rt::makeClosure("WorldTreasure.music", 1, [soundID](std::vector<rt::Dynamic>&) {
                         ScriptSound::loopSoundOnChannel(ScriptSound::getSound(soundID), 0);
                         return rt::Dynamic();
                     }),
                     nullptr);
}

// Chosen in collect before the save and captured by value, so leave does not read the mode again.
enum class Way { Tour, Results, Next };

// Run inside the save's completion; whether the save worked changes
// nothing (a failed flush traces itself).
void leave(const World& w, Way way) {
    switch (way) {
    case Way::Tour:
        switchTo(w.tour);
        // The old music fades for 1500 ms and the new loop starts on the same channel at 1700 ms,
        // so the fade has run its course by then.
        ScriptSound::fadeOutSoundOnChannel(0, TOUR_MUSIC_FADE_SECONDS);
        loopLater(w.tourMusic);
        break;
    case Way::Results:
        switchTo(w.results);
        // The scene switch is already requested here, so a missing actor type costs only the
        // results actor and a trace line.
        if (auto type = ScriptActors::getActorType(WorldTreasure::RESULTS))
            ScriptActors::createActorInNextScene(type, RESULTS_X, RESULTS_Y, Script::FRONT);
        else
            RT_TRACE(kClass, who(w.scene) + ": no actor type " + std::to_string(WorldTreasure::RESULTS) + " for the results; none is made");
        loopLater(WorldTreasure::RESULTS_MUSIC);
        break;
    case Way::Next:
        switchTo(w.next);
        break;
    }
}

void tellTimer() { Script::sayToScene("Time Count", "_customEvent_InterruptTimer", rt::Array::make()); }

// A timer of one actor's life: nothing once the actor is gone or in a later life.
template <class Fn>
void laterFor(const SceneActorPtr& actor, int ms, Fn fn) {
    // The actor must not be null, since its life is read at once. The weak pointer keeps the timer
    // from prolonging the actor's existence. fn is copied into the closure, so it must not refer
    // to the caller's locals.
    std::weak_ptr<SceneActor> weak = actor;
    const int life = actor->life;
    Script::runLater(ms, rt::makeClosure("WorldTreasure.later", 1, [weak, life, fn](std::vector<rt::Dynamic>&) {
                         auto a = std::dynamic_pointer_cast<Actor>(weak.lock());
                         if (a && a->life == life && a->isAlive()) fn(*a);
                         return rt::Dynamic();
                     }),
                     nullptr);
}

// A plain function pointer accepts only lambdas without captures, so per-call data cannot be
// passed in through fn.
void eachLive(int type, void (*fn)(Actor&)) {
    LiveActors::ofType(type, [fn](const SceneActorPtr& a) {
        if (auto actor = std::dynamic_pointer_cast<Actor>(a)) fn(*actor);
    });
}

// Uses LiveActors directly because laterFor needs the shared pointer, which eachLive does not hand
// on. The trap starts at 4.2 and goes to 4.3 after 16 seconds if it is still in the same life.
void startGrass() {
    LiveActors::ofType(626, [](const SceneActorPtr& a) {
        auto trap = std::dynamic_pointer_cast<Actor>(a);
        if (!trap) return;
        trap->setAnimation("2");
        trap->setXVelocity(4.2);
        laterFor(a, 16000, [](Actor& t) { t.setXVelocity(4.3); });
    });
    RT_TRACE(kClass, "death counter");
    RT_TRACE(kClass, ScriptSaving::getGameAttribute("Death Counter").toString());
}

void startWater() {
    for (int type : {755, 759})
        eachLive(type, [](Actor& trap) {
            trap.setXVelocity(4.35);
            trap.moveToBottom();
        });
}

// The chaser's move to the top waits 100 ms, so it comes after the emitters' moves to the bottom,
// which are made at once.
void startFire() {
    LiveActors::ofType(886, [](const SceneActorPtr& a) {
        auto chaser = std::dynamic_pointer_cast<Actor>(a);
        if (!chaser) return;
        chaser->setAnimation("2");
        chaser->setXVelocity(3.9);
        laterFor(a, 100, [](Actor& c) { c.moveToTop(); });
    });
    for (int type : {839, 837}) eachLive(type, [](Actor& emitter) { emitter.moveToBottom(); });
}

// The scene number is a template argument because the listener takes a plain body that receives
// only the script and its arguments.
template <int Scene>
rt::Dynamic entered(Script& self, std::vector<rt::Dynamic>& args) {
    WorldTreasure::collect(self, Scene, args.empty() ? nullptr : args[0].as<SceneActor>());
    return rt::Dynamic();
}

}  // namespace

void WorldTreasure::start(Script& self, int sceneID) {
    ScriptHandler::Body body = nullptr;
    switch (sceneID) {
    case 26:
        startGrass();
        body = &entered<26>;
        break;
    case 43:
        startWater();
        body = &entered<43>;
        break;
    case 58:
        startFire();
        body = &entered<58>;
        break;
    default:
        RT_TRACE(kClass, "Scene " + std::to_string(sceneID) + " is no treasure scene that starts here.");
        return;
    }
    // The default case has returned, so body is set by now.
    self.addActorEntersRegionListener(ScriptActors::getRegion(TREASURE_REGION),
                                      std::make_shared<ScriptHandler>("WorldTreasure.entered", 1, self, body, true));
}

void WorldTreasure::collect(Script& self, int sceneID, const SceneActorPtr& entering) {
    if (!LeavePlay::isPlayer(entering)) return;
    const World* world = worldOf(sceneID);
    if (!world) {
        RT_TRACE(kClass, "Scene " + std::to_string(sceneID) + " has no world treasure.");
        return;
    }
    const World& w = *world;
    // Tested and set before any effect, so a second entry cannot record, save or switch scene
    // again. An unlisted scene returns earlier and leaves the flag alone.
    if (self.getFieldByName("_LevelCompleted").toBool()) return;
    self.setFieldByName("_LevelCompleted", rt::Dynamic(true));

    if (auto player = std::dynamic_pointer_cast<Actor>(entering)) {
        if (auto pose = LeavePlay::create(who(w.scene), POSE, player->getX(), player->getY(), Script::FRONT)) {
            pose->setAnimation("Run R");
            pose->setXVelocity(6);
            pose->setYVelocity(6);
        }
    }
    // The pose has copied the position by now. The player is recycled even when no pose was made.
    ScriptActors::recycleActor(entering);
    if (auto region = ScriptActors::getRegion(TREASURE_REGION)) ScriptActors::removeRegion(region->ID);
    story::ProgressMark::markOnce(w.mark);
    for (int type : CONTROLS) LeavePlay::recycleAll({type});

    // A mode that is not a number (a damaged save) counts as absent: 0.
    const double mode = support::GameAttributes::number("Time Trial Mode");
    Way way = Way::Next;
    // In scene 26, mode 5 takes the tour, mode 1 the results, and mode 2, another world's trial,
    // falls through to Next without telling the timer. Scene 108 has no tour, so mode 5 gives Next
    // there.
    if (w.tour.scene != 0 && mode == WORLD_TOUR) {
        tellTimer();
        way = Way::Tour;
    } else if (mode == w.trialMode) {
        ScriptSaving::setGameAttribute("Ad Counter", rt::Dynamic(w.adCounter));
        tellTimer();
        // The jingle plays on channel 2 while the music channel is paused; leave later starts the
        // results music on channel 0.
        ScriptSound::pauseSoundOnChannel(0);
        ScriptSound::playSoundOnChannel(ScriptSound::getSound(RESULTS_JINGLE), 2);
        way = Way::Results;
    }

    // Granted before the save, so the slot that completes the world holds them.
    if (support::GameAttributes::number("Death Counter") < NO_DEATHS_BELOW) Achievements::grant(w.noDeaths);
    // Granted whatever the death count: 3 deaths earn both achievements, 4 only this one.
    Achievements::grant(w.treasure);

    // The closure may outlive this call, so it holds the table pointer and the chosen way, not the
    // local reference w.
    ScriptSaving::saveGame("mySave", rt::makeClosure("WorldTreasure.saved", 1, [world, way](std::vector<rt::Dynamic>&) {
                               leave(*world, way);
                               return rt::Dynamic();
                           }));
}

}  // namespace scripts::treasures
