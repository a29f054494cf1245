// The deadly surfaces: each sends its event once in its life to the first
// live player or death body that touches it; dead players, other actors
// and a null collided actor leave it armed; off screen only lava stops
// reporting; disabling it keeps its state.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Array.h"
#include "scripts/player/PlayerGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace hazard_contact_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::RecordMatch;
using testsupport::ScriptBench;
using namespace playertest;

using ActorPtr = std::shared_ptr<Actor>;

// No id is set here, so this matches the event sent to any actor; shoutsTo narrows it to one
// recipient.
RecordMatch shoutOf(const std::string& event) { return {.kind = "message", .action = "shout", .name = event}; }

// Compares the record's id with the actor's ID, so an event that reached another actor is not
// counted. The actor is dereferenced without a check, so callers assert it first.
size_t shoutsTo(ScriptBench& bench, const ActorPtr& actor, const std::string& event) {
    size_t n = 0;
    for (const auto& r : bench.log().all(shoutOf(event))) n += r.id == actor->ID ? 1 : 0;
    return n;
}

// The result is null when the created object is not an Actor, so tests assert it before use.
ActorPtr makeActor(int type, double x = 300, double y = 20) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::FRONT));
}

// `behaviour` is the key for reading `_Hit` from the hazard and `event` is the name of the shout.
// The two do not follow from each other: Water sends the Drown event.
struct Surface {
    int type;
    const char* behaviour;
    const char* event;
};
const Surface surfaces[] = {{SAND, "Sand", "_customEvent_Sand"},
                            {WATER, "Water", "_customEvent_Drown"},
                            {FIRE, "Burn", "_customEvent_Burn"},
                            {LAVA, "Lava", "_customEvent_Lava"},
                            {ELECTRIC, "Elec", "_customEvent_Elec"}};

TEST(HazardContact, EachSurfaceSendsItsOwnEventToThePlayer) {
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.event);
        // A fresh bench for each surface, because a contact can remove the player, as the
        // two-surface test below shows for sand, and the next surface would then find no live one.
        ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
        auto player = bench.actorOfType(PLAYER);
        auto hazard = bench.actorOfType(s.type);
        ASSERT_TRUE(player && hazard);
        bench.step();
        bench.collide(hazard, player, {.top = true});
        EXPECT_EQ(shoutsTo(bench, player, s.event), 1u) << bench.log().text();
        // The match has no name, so a second shout of any kind, to any actor, would make this 2.
        EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout"}).size(), 1u) << "no other event";
        EXPECT_TRUE(hazard->getValue(s.behaviour, "_Hit").toBool());
    }
}

TEST(HazardContact, APlayerStandingInLavaGetsOneEvent) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto lava = bench.actorOfType(LAVA);
    ASSERT_TRUE(player && lava);
    // The player's death handling off: the bench's records stand in for it.
    player->disableBehavior("Player Killed");
    for (int i = 0; i < 50; ++i) {
        // The sides vary with i: 0 gives top and left, 1 gives neither, 2 top alone, 3 left alone.
        // With the right-side contact after it that makes 100 contacts over 50 steps, and they
        // must still yield one event.
        bench.collide(lava, player, {.top = i % 2 == 0, .left = i % 3 == 0});
        bench.collide(lava, player, {.right = true});
        bench.step();
    }
    EXPECT_EQ(shoutsTo(bench, player, "_customEvent_Lava"), 1u) << bench.log().text();
    // A live player rules out the other explanation for a single event, namely that the later
    // contacts found it dead.
    EXPECT_TRUE(player->isAlive());
}

TEST(HazardContact, TwoSurfacesInOneStepTheSecondFindsThePlayerGoneAndStaysArmed) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto sand = bench.actorOfType(SAND);
    auto water = bench.actorOfType(WATER);
    ASSERT_TRUE(player && sand && water);
    bench.step();
    bench.collide(sand, player, {.top = true});
    // No step lies between the two contacts, so the player must already be gone when the first
    // collide returns. Were its removal put off to the next step, the water would fire too.
    bench.collide(water, player, {.top = true});
    EXPECT_EQ(shoutsTo(bench, player, "_customEvent_Sand"), 1u);
    // Counted for all recipients, so the body left by the sand death must not have received the
    // event either.
    EXPECT_EQ(bench.log().all(shoutOf("_customEvent_Drown")).size(), 0u) << bench.log().text();
    EXPECT_FALSE(player->isAlive());
    EXPECT_FALSE(water->getValue("Water", "_Hit").toBool());
    EXPECT_EQ(bench.actorsOfType(1222).size(), 1u) << "one death actor";

    bench.step();
    // The water's latch can only be proved open by a live player, and the first one is gone, so a
    // new one is made.
    auto next = makeActor(PLAYER);
    ASSERT_TRUE(next && next->isAlive());
    bench.collide(water, next, {.top = true});
    EXPECT_EQ(shoutsTo(bench, next, "_customEvent_Drown"), 1u) << bench.log().text();
}

TEST(HazardContact, ActorsThatAreNotALivePlayerOrBodyLeaveTheSurfaceArmed) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto lava = bench.actorOfType(LAVA);
    ASSERT_TRUE(player && lava);
    bench.step();
    auto gone = makeActor(PLAYER);
    ASSERT_TRUE(gone);
    // This second player is recycled while the placed one stays alive, which gives a dead player
    // to collide with and a live one for the final check.
    ScriptActors::recycleActor(gone);
    bench.collide(lava, gone, {.top = true});
    bench.collide(lava, bench.actorOfType(ENEMY), {.top = true});
    bench.collide(lava, bench.actorOfType(BLOCK), {.left = true});
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    EXPECT_FALSE(lava->getValue("Lava", "_Hit").toBool());

    // The same lava now fires, so the silence above came from the actors that touched it and not
    // from a surface that could not send.
    bench.collide(lava, player, {.top = true});
    EXPECT_EQ(shoutsTo(bench, player, "_customEvent_Lava"), 1u) << bench.log().text();
}

TEST(HazardContact, ADeathBodyFallingInGetsTheEventUnlessThePlayerSpentIt) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto sand = bench.actorOfType(SAND);
    auto lava = bench.actorOfType(LAVA);
    ASSERT_TRUE(player && sand && lava);
    bench.step();
    player->disableBehavior("Player Killed");
    // Spends the lava on the player first. The latch belongs to the surface and not to its victim,
    // so the body below gets nothing from the lava but still gets the event of the unspent sand.
    bench.collide(lava, player, {.top = true});
    auto body = makeActor(DEATH_BODY);
    ASSERT_TRUE(body);
    bench.collide(sand, body, {.top = true});
    bench.collide(lava, body, {.top = true});
    EXPECT_EQ(shoutsTo(bench, body, "_customEvent_Sand"), 1u) << bench.log().text();
    EXPECT_EQ(shoutsTo(bench, body, "_customEvent_Lava"), 0u) << "the lava fired for the player";
}

TEST(HazardContact, HitInTheContentNeverSends) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto spent = bench.actorOfType(SPENT_LAVA);
    ASSERT_TRUE(player && spent);
    // Steps between the contacts show that passing time does not arm it again.
    for (int i = 0; i < 5; ++i) {
        bench.collide(spent, player, {.top = true});
        bench.step();
    }
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    EXPECT_TRUE(player->isAlive());
}

TEST(HazardContact, OnlyLavaIsLeftUnsimulatedOffScreen) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    for (const Surface& s : surfaces) {
        auto hazard = bench.actorOfType(s.type);
        ASSERT_TRUE(hazard);
        // Expected true for sand, water, fire and electric, false for lava.
        EXPECT_EQ(hazard->alwaysSimulates(), s.type != LAVA) << s.behaviour;
    }
}

TEST(HazardContact, DisablingKeepsTheStateAndEnablingResumesIt) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto fire = bench.actorOfType(FIRE);
    ASSERT_TRUE(player && fire);
    player->disableBehavior("Player Killed");
    fire->disableBehavior("Burn");
    bench.collide(fire, player, {.top = true});
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    fire->enableBehavior("Burn");
    // The contact made while disabled must not have set the latch, or this one would leave the
    // count at 0.
    bench.collide(fire, player, {.top = true});
    EXPECT_EQ(shoutsTo(bench, player, "_customEvent_Burn"), 1u);
    fire->disableBehavior("Burn");
    // Enabling must not start the behaviour afresh: a cleared `_Hit` would let the next contact
    // raise the count to 2.
    fire->enableBehavior("Burn");
    bench.collide(fire, player, {.top = true});
    EXPECT_EQ(shoutsTo(bench, player, "_customEvent_Burn"), 1u) << "still spent";
}

TEST(HazardContact, AContactWithNoLastCollidedActorSendsNothing) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
    auto player = bench.actorOfType(PLAYER);
    auto sand = bench.actorOfType(SAND);
    ASSERT_TRUE(player && sand);
    bench.step();
    auto record = std::make_shared<com::tessary::models::actor::Collision>();
    record->thisActor = record->actorA = sand;
    record->otherActor = record->actorB = player;
    record->points = rt::Array::make();
    // The static is cleared just before the listeners are called directly. The record still names
    // the player as the other actor, so a script that took its target from the record would send
    // and fail this test.
    Actor::lastCollided.reset();
    Engine::invokeListeners2(sand->collisionListeners, record);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    EXPECT_FALSE(sand->getValue("Sand", "_Hit").toBool());
}

}  // namespace

}  // namespace hazard_contact_test
