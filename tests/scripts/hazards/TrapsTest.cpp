// The deadly traps: "KillPlayer" on every step of contact with a player,
// guarded or not; the sliding traps stopping; the falling trap on its
// marker; the moving trap's path after "Move".

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace traps_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Every trap far from the others so that only the contacts a test makes
// are seen; no gravity.
ContentFolder& level() {
    // Types 755 and 759 are each placed twice, so a test can see what one sliding trap does to the
    // others. With no gravity, a vertical speed can only come from a script or from the test. The
    // moving trap starts at (168, 104), which is also where its path ends.
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 240},
      "behaviors": [
        {"id": 20679, "name": "ActorEvents_679", "classname": "scripts.ActorEvents_679", "type": "actor"},
        {"id": 20673, "name": "ActorEvents_673", "classname": "scripts.ActorEvents_673", "type": "actor"},
        {"id": 20644, "name": "ActorEvents_644", "classname": "scripts.ActorEvents_644", "type": "actor"},
        {"id": 20563, "name": "ActorEvents_563", "classname": "scripts.ActorEvents_563", "type": "actor"},
        {"id": 20534, "name": "ActorEvents_534", "classname": "scripts.ActorEvents_534", "type": "actor"},
        {"id": 20532, "name": "ActorEvents_532", "classname": "scripts.ActorEvents_532", "type": "actor"},
        {"id": 20626, "name": "ActorEvents_626", "classname": "scripts.ActorEvents_626", "type": "actor"},
        {"id": 20541, "name": "ActorEvents_541", "classname": "scripts.ActorEvents_541", "type": "actor"},
        {"id": 20539, "name": "ActorEvents_539", "classname": "scripts.ActorEvents_539", "type": "actor"},
        {"id": 20755, "name": "ActorEvents_755", "classname": "scripts.ActorEvents_755", "type": "actor"},
        {"id": 20759, "name": "ActorEvents_759", "classname": "scripts.ActorEvents_759", "type": "actor"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true},
        {"id": 766, "name": "Marker", "sprite": 2, "groupID": 1},
        {"id": 679, "name": "Blade", "sprite": 2, "groupID": 1, "eventSnippetID": 20679},
        {"id": 673, "name": "Spikes Up", "sprite": 2, "groupID": 1, "eventSnippetID": 20673},
        {"id": 644, "name": "Spikes Down", "sprite": 2, "groupID": 1, "eventSnippetID": 20644},
        {"id": 563, "name": "Spikes Left", "sprite": 2, "groupID": 1, "eventSnippetID": 20563},
        {"id": 534, "name": "Spikes Right", "sprite": 2, "groupID": 1, "eventSnippetID": 20534},
        {"id": 532, "name": "Saw", "sprite": 2, "groupID": 1, "eventSnippetID": 20532},
        {"id": 626, "name": "Crusher", "sprite": 2, "groupID": 1, "eventSnippetID": 20626},
        {"id": 541, "name": "Hit Trap", "sprite": 2, "groupID": 1, "eventSnippetID": 20541},
        {"id": 539, "name": "Moving Trap", "sprite": 2, "groupID": 1, "eventSnippetID": 20539, "bodyType": 1},
        {"id": 755, "name": "Falling Slider", "sprite": 2, "groupID": 1, "eventSnippetID": 20755, "bodyType": 2, "fixedRotation": true},
        {"id": 759, "name": "Slider", "sprite": 2, "groupID": 1, "eventSnippetID": 20759, "bodyType": 2, "fixedRotation": true}],
      "scenes": [
        {"id": 12, "width": 2000, "height": 2000, "gravityY": 0, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 1000, "y": 1000},
                    {"aid": 2, "type": 701, "layer": 0, "x": 1500, "y": 1500},
                    {"aid": 3, "type": 766, "layer": 0, "x": 1800, "y": 1800},
                    {"aid": 10, "type": 679, "layer": 0, "x": 100, "y": 600},
                    {"aid": 11, "type": 673, "layer": 0, "x": 200, "y": 600},
                    {"aid": 12, "type": 644, "layer": 0, "x": 300, "y": 600},
                    {"aid": 13, "type": 563, "layer": 0, "x": 400, "y": 600},
                    {"aid": 14, "type": 534, "layer": 0, "x": 500, "y": 600},
                    {"aid": 15, "type": 532, "layer": 0, "x": 600, "y": 600},
                    {"aid": 16, "type": 626, "layer": 0, "x": 700, "y": 600},
                    {"aid": 17, "type": 541, "layer": 0, "x": 800, "y": 600},
                    {"aid": 18, "type": 539, "layer": 0, "x": 168, "y": 104},
                    {"aid": 19, "type": 755, "layer": 0, "x": 100, "y": 1200},
                    {"aid": 20, "type": 755, "layer": 0, "x": 300, "y": 1200},
                    {"aid": 21, "type": 759, "layer": 0, "x": 500, "y": 1200},
                    {"aid": 22, "type": 759, "layer": 0, "x": 700, "y": 1200}]}]
    })");
    return game;
}

// Finds an actor by its "aid" in the scene, not by its type, which is how the two traps of one
// type are told apart. It needs a bench with the scene loaded.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Counts the messages to any receiver; a test that cares who got them checks the record's id.
int kills(ScriptBench& bench) { return static_cast<int>(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayer"}).size()); }

// Contact of the trap and the actor for `steps` steps.
void touch(ScriptBench& bench, const std::shared_ptr<Actor>& trap, const std::shared_ptr<Actor>& other, int steps = 1) {
    // One report before each step, so the contact looks unbroken to the script. Every round also
    // moves the time on by 10 ms.
    for (int i = 0; i < steps; ++i) {
        bench.collide(trap, other, {.top = true});
        bench.step();
    }
}

TEST(Traps, APlayerInContactGetsKillPlayerEveryStepAndOnlyGuardedTrapsSkipTheDying) {
    struct Case {
        // The placed actor to test; of the two traps of types 755 and 759 the first is used.
        int aid;
        int type;
        // True when the trap looks at the player's state first and leaves a dying one alone.
        bool guarded;
    };
    const Case cases[] = {{10, 679, false}, {11, 673, false}, {12, 644, false}, {13, 563, false}, {14, 534, false}, {15, 532, false},
                          {16, 626, true},  {17, 541, true},  {18, 539, true},  {19, 755, true},  {21, 759, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        auto trap = placed(c.aid);
        ASSERT_TRUE(trap);
        // Ties the table to the content: a changed aid fails here and not as a puzzling count
        // further down.
        ASSERT_EQ(trap->typeID, c.type);
        auto player = placed(1);
        // The walker goes first, while the count is still 0, so any message it caused would stand
        // out.
        touch(bench, trap, placed(2), 2);
        EXPECT_EQ(kills(bench), 0) << "a non-player gets nothing";
        touch(bench, trap, player, 3);
        // Three steps of contact, three messages: being told once does not silence the trap.
        EXPECT_EQ(kills(bench), 3) << bench.log().text();
        const auto* kill = bench.log().find({.kind = "message", .name = "_customEvent_KillPlayer"});
        EXPECT_EQ(kill->id, player->ID);
        // Set directly, since no script in this level would make the player die.
        player->dying = true;
        touch(bench, trap, player);
        // One more contact with a player who is now dying: an unguarded trap goes from 3 to 4, a
        // guarded one stays at 3.
        EXPECT_EQ(kills(bench), c.guarded ? 3 : 4);
    }
}

TEST(Traps, SomeTrapsChangeTheirDrawingOrderWhenMade) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    // Three actors are placed before the blade, so index 0 means that it moved itself.
    EXPECT_EQ(ScriptBench::view(placed(10)).indexInLayer, 0) << "the blade goes to the bottom";
    // The crusher one place down: below the trap placed before it.
    EXPECT_LT(ScriptBench::view(placed(16)).indexInLayer, ScriptBench::view(placed(15)).indexInLayer);
}

TEST(Traps, ASlidingTrapThatKillsStopsEverySlidingTrapSidewaysOnly) {
    // One killer of each sliding type, 759 and then 755. Either must stop both types.
    for (int killer : {21, 19}) {
        SCOPED_TRACE(killer);
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        // All four get the same sideways speed, including the three that touch nobody.
        for (int aid : {19, 20, 21, 22}) placed(aid)->setXVelocity(4.35);
        // Only trap 20 falls, and it is never the killer, so it shows that stopping leaves the
        // vertical speed alone.
        placed(20)->setYVelocity(20);
        bench.log().clear();
        touch(bench, placed(killer), placed(1));
        EXPECT_EQ(kills(bench), 1);
        for (int aid : {19, 20, 21, 22}) EXPECT_DOUBLE_EQ(placed(aid)->getXVelocity(), 0) << aid;
        EXPECT_DOUBLE_EQ(placed(20)->getYVelocity(), 20) << "a falling trap goes on falling";
    }
}

TEST(Traps, TheFallingTrapDropsOnItsMarkerAndGoes2500msAfterTheFirstContact) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    auto trap = placed(19);
    auto marker = placed(3);
    bench.log().clear();
    // Taken before the first contact, as the 2500 ms count from that one and not from the last.
    const int first = bench.time();
    // Five contacts over 50 ms: each could start a timer of its own, and the trap must still go
    // only once and on time.
    touch(bench, trap, marker, 5);
    // There is no gravity here, so this speed comes from the trap's answer to the marker.
    EXPECT_DOUBLE_EQ(trap->getYVelocity(), 20);
    EXPECT_EQ(kills(bench), 0);
    // Ends 2650 ms after the first contact, which is also past 2500 ms from the fifth, so a second
    // removal would be in the log.
    bench.run(2600);
    // Actor records carry the type as their id, so 755 matches both falling traps, and a size of 1
    // means that only one has gone.
    const auto gone = bench.log().all({.kind = "actor", .action = "recycled", .id = 755});
    ASSERT_EQ(gone.size(), 1u) << bench.log().text();
    EXPECT_EQ(gone[0].time, first + 2500);
    EXPECT_FALSE(placed(20)->recycled) << "the other falling trap stays";
}

// Where the moving trap is after each step, and when it changes.
struct Sample {
    // Bench time just after the step, not time since the message.
    int time;
    double x, y;
    std::string animation;
};

// Positions pass through physics units: a few millionths off.
bool at(const Sample& s, double x, double y) { return std::abs(s.x - x) < 0.001 && std::abs(s.y - y) < 0.001; }

// Takes one sample after every 10 ms step, so the first is already 10 ms after the call. A
// remainder below 10 ms is dropped by the division.
std::vector<Sample> follow(ScriptBench& bench, const std::shared_ptr<Actor>& trap, int milliseconds) {
    std::vector<Sample> samples;
    for (int i = 0; i < milliseconds / 10; ++i) {
        bench.step();
        samples.push_back({bench.time(), trap->getX(false), trap->getY(false), ScriptBench::view(trap).animation});
    }
    return samples;
}

TEST(Traps, MoveTakesTheMovingTrapAlongItsPathOneStepShortPerChainedTimer) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    auto trap = placed(18);
    // Puts the trap in its resting animation first, so that the change to "2" is seen as a change.
    trap->setAnimation("1");
    // Zero point for every time compared below.
    const int sent = bench.time();
    // As the switch sends it, from its collision handler.
    trap->shout("_customEvent_Move", nullptr);
    // Read before any step has run: the message is handled inside shout().
    EXPECT_EQ(ScriptBench::view(trap).animation, "2") << "at once";
    // Gives 1700 samples, enough to see the trap home at about 16.3 s with some time to spare.
    const auto samples = follow(bench, trap, 17000);

    // The first step at which the trap has left each corner of the path.
    const double corners[][2] = {{168, 104}, {56, 184}, {56, 40}, {296, 40}, {296, 104}};
    std::vector<int> starts;
    std::size_t i = 0;
    // The index is carried on from corner to corner, so the corners must come in this order. The
    // first loop skips samples until the trap arrives, the second until it has left again.
    // Reaching the end of the samples means that it never came or never moved on.
    for (const auto& corner : corners) {
        while (i < samples.size() && !at(samples[i], corner[0], corner[1])) ++i;
        while (i < samples.size() && at(samples[i], corner[0], corner[1])) ++i;
        ASSERT_LT(i, samples.size()) << "never left (" << corner[0] << ", " << corner[1] << ")";
        starts.push_back(samples[i].time - sent);
    }
    // Each move starts in the step after its timer; the gaps are the waits
    // less one step for every timer started inside a timer.
    const int lead = starts[0] - 800;
    EXPECT_GE(lead, 0);
    EXPECT_LE(lead, 10);
    EXPECT_EQ(starts, (std::vector<int>{800 + lead, 6890 + lead, 9980 + lead, 13070 + lead, 14160 + lead}));
    // Stays at -1 if the trap never turns back to "1", which then fails the comparison below.
    int turned = -1;
    for (const auto& s : samples) {
        if (s.animation == "1") {
            turned = s.time - sent;
            break;
        }
    }
    // Compared without the lead that the starts are allowed: 16250 ms after the message, or 2090
    // ms after the 14160 of the last start.
    EXPECT_EQ(turned, 16250);
    // The last sample is 750 ms after the turn, so the trap has come to rest at its starting
    // place.
    EXPECT_TRUE(at(samples.back(), 168, 104));
    EXPECT_EQ(samples.back().animation, "1");
}

TEST(Traps, ASecondMoveRunsASecondChainAndRecyclingTheTrapStopsIt) {
    {
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        auto trap = placed(18);
        trap->shout("_customEvent_Move", nullptr);
        bench.run(2000);
        // Sent 2 s into the first chain, which goes on running beside the new one.
        trap->shout("_customEvent_Move", nullptr);
        // Alone, the first chain would have the trap home at 16.3 s; the
        // second still carries it there at 17 s and is home by 18.3 s.
        bench.run(15000);
        // At 17 s the trap is on the last stretch, from x 296 to 168 at y 104. Being more than 1
        // short of home shows that the second chain is moving it.
        EXPECT_GT(trap->getX(false), 169);
        EXPECT_NEAR(trap->getY(false), 104, 0.001);
        // Brings the time to 18.4 s. The second chain is home at about 2000 + 16250 = 18250 ms.
        bench.run(1400);
        EXPECT_NEAR(trap->getX(false), 168, 0.001);
        EXPECT_EQ(ScriptBench::view(trap).animation, "1");
    }
    {
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        auto trap = placed(18);
        trap->shout("_customEvent_Move", nullptr);
        // At 3 s the first move has begun, at about 0.8 s, and the later ones are still waiting on
        // their timers.
        bench.run(3000);
        ScriptActors::recycleActor(trap);
        // Ends at 18 s, when a chain that was still alive would have brought the trap home.
        bench.run(15000);
        EXPECT_TRUE(trap->recycled);
        // Home is the one place a finished chain would leave it, so being anywhere else means that
        // the remaining moves did not run.
        EXPECT_FALSE(std::abs(trap->getX(false) - 168) < 0.001 && std::abs(trap->getY(false) - 104) < 0.001)
            << "the chain stopped with it";
    }
}

}  // namespace

}  // namespace traps_test
