/*
 * Runs a collectable treasure from its start-up to the scene change that follows its pickup. start
 * matches the actor type to a table row and hangs a periodic sparkle and a collision listener on
 * the actor. The first touch runs collected, which either switches scene at once in the World Tour
 * or goes on through recordAndSave and saved. The row number is a template argument of these
 * handlers, so each step finds its data without captured state.
 */
#include "scripts/treasures/SecretTreasure.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/mechanisms/Once.h"
#include "scripts/mechanisms/Pickups.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/treasures/Achievements.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scripts::treasures {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using levels::LeavePlay;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.treasures.SecretTreasure";

// The achievement applies to both ways out. tourScene and tourMusic are read only in the World
// Tour; bannerY, jingle, mark and returnScene only outside it.
struct Secret {
    int type;
    Achievement find;
    int tourScene;
    int tourMusic;
    double bannerY;
    int jingle;
    int mark;
    int returnScene;
};
constexpr Secret secrets[] = {
    {646, Achievements::GRASS_SECRET, 41, 768, 90, 649, 201, 23},
    {665, Achievements::WATER_SECRET, 55, 874, 538, 769, 202, 30},
    {667, Achievements::FIRE_SECRET, 72, 990, 138, 875, 203, 20},
    {669, Achievements::GOLDEN_SECRET, 76, 1038, 96, 991, 204, 20},
};

// The on-screen control set, in the order a find clears it.
constexpr int CONTROLS[] = {486, 488, 490, 612, 1083, 1085, 1087};
constexpr double TOUR_LEAVE_SECONDS = 1.0, TOUR_ENTER_SECONDS = 0.5;
constexpr double RETURN_LEAVE_SECONDS = 0.5, RETURN_ENTER_SECONDS = 0.4;
constexpr std::uint32_t BLACK = 0;

// Null when the script is not an actor's script or its actor is not an Actor, so test the result
// before dereferencing it.
std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

std::string who(const Secret& s) { return "ActorEvents_" + std::to_string(s.type); }

// A timer tied to the treasure that loops the sound on the music channel.
void loopLater(int ms, int soundID, const SceneActorPtr& treasure) {
    // The ID is captured by value because the timer fires after the caller has returned; the sound
    // itself is looked up only then.
    Script::runLater(ms, rt::makeClosure("SecretTreasure.music", 1, [soundID](std::vector<rt::Dynamic>&) {
                         ScriptSound::loopSoundOnChannel(ScriptSound::getSound(soundID), 0);
                         return rt::Dynamic();
                     }),
                     treasure);
}

rt::Dynamic sparkle(Script& self, std::vector<rt::Dynamic>&) {
    if (auto treasure = own(self)) mechanisms::Pickups::sparkleAround(*treasure, SecretTreasure::SPARKLE_RIGHT_INSET);
    return rt::Dynamic();
}

// The save's completion; whether the save worked changes nothing (a failed
// flush traces itself).
template <std::size_t Row>
rt::Dynamic saved(Script& self, std::vector<rt::Dynamic>&) {
    const Secret& s = secrets[Row];
    ScriptScenes::switchScene(s.returnScene, ScriptScenes::createFadeOut(RETURN_LEAVE_SECONDS, BLACK),
                              ScriptScenes::createFadeIn(RETURN_ENTER_SECONDS, BLACK));
    // The 400 ms delay is shorter than the 500 ms fade-out, so the music comes due while the old
    // scene is still fading.
    loopLater(SecretTreasure::RETURN_MUSIC_MS, SecretTreasure::RETURN_MUSIC, own(self));
    return rt::Dynamic();
}

// The mark is set before the save so that the slot holds it. The scene switch waits in saved, the
// save's completion.
template <std::size_t Row>
rt::Dynamic recordAndSave(Script& self, std::vector<rt::Dynamic>&) {
    story::ProgressMark::markOnce(secrets[Row].mark);
    ScriptSaving::saveGame("mySave", std::make_shared<ScriptHandler>("SecretTreasure.saved", 1, self, &saved<Row>, false));
    return rt::Dynamic();
}

template <std::size_t Row>
rt::Dynamic collected(Script& self, std::vector<rt::Dynamic>&) {
    // This test has to come first: everything below grants, recycles and starts timers, and must
    // not run again for a later touch.
    if (!mechanisms::Once::fire(self, "_CanHit")) return rt::Dynamic();
    const Secret& s = secrets[Row];
    auto treasure = own(self);
    Achievements::grant(s.find);
    // A mode that is not a number (a damaged save) counts as absent.
    const double mode = support::GameAttributes::number("Time Trial Mode");
    if (mode > 0) Script::sayToScene("Time Count", "_customEvent_InterruptTimer", rt::Array::make());
    for (int type : CONTROLS) LeavePlay::recycleAll({type});
    // The pose needs the player's position, so it is made before the player is recycled. If no
    // pose can be made, the player is recycled all the same.
    support::LiveActors::ofType(SecretTreasure::PLAYER, [&s](const SceneActorPtr& a) {
        auto player = std::dynamic_pointer_cast<Actor>(a);
        if (!player) return;
        if (auto pose = LeavePlay::create(who(s), SecretTreasure::POSE, player->getX(), player->getY(), Script::FRONT)) pose->setAnimation("Win");
        ScriptActors::recycleActor(a);
    });
    // Returning here skips the banner, the mark and the save. The tour music is due at 900 ms,
    // inside the 1000 ms fade-out.
    if (mode == SecretTreasure::WORLD_TOUR) {
        ScriptScenes::switchScene(s.tourScene, ScriptScenes::createFadeOut(TOUR_LEAVE_SECONDS, BLACK),
                                  ScriptScenes::createFadeIn(TOUR_ENTER_SECONDS, BLACK));
        loopLater(SecretTreasure::TOUR_MUSIC_MS, s.tourMusic, treasure);
        return rt::Dynamic();
    }
    LeavePlay::create(who(s), SecretTreasure::BANNER, 0, s.bannerY, Script::FRONT);
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(s.jingle), 0);
    Script::runLater(SecretTreasure::SAVE_DELAY_MS, std::make_shared<ScriptHandler>("SecretTreasure.record", 1, self, &recordAndSave<Row>, false),
                     treasure);
    return rt::Dynamic();
}

// Expands the row numbers into one handler address per row, so collections[2] is collected<2>, the
// handler for type 667. A row added to secrets gets its handler without a change here.
template <std::size_t... Rows>
constexpr auto collectors(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&collected<Rows>...};
}
constexpr auto collections = collectors(std::make_index_sequence<std::size(secrets)>());

}  // namespace

// Type 667, for example, matches row 2 and gets collections[2] as its listener. A type without a
// row is only traced: it gets no sparkle and no listener.
void SecretTreasure::start(Script& self, int actorTypeID) {
    for (std::size_t row = 0; row < std::size(secrets); ++row) {
        if (secrets[row].type != actorTypeID) continue;
        auto treasure = own(self);
        if (treasure) treasure->moveDown();
        Script::runPeriodically(SPARKLE_MS, std::make_shared<ScriptHandler>("SecretTreasure.sparkle", 1, self, &sparkle, false), treasure);
        self.addCollisionListener(treasure, std::make_shared<ScriptHandler>("SecretTreasure.collected", 2, self, collections[row], true));
        return;
    }
    RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no secret treasure.");
}

}  // namespace scripts::treasures
