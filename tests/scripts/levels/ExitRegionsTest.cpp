// Levels left through an exit region: the exit's order of effects, the
// time-trial reload, the kill regions and sparkles of one level and the
// platform drop of another.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace exit_regions_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// The exit region of every level sits at (90, 190) - (150, 230); the
// player starts outside it. Scene 37's platform drop region is 0 and its
// exit 1; scene 67's kill regions are 1 to 3.
ContentFolder& levels() {
    // Built once and shared by all tests in this file; each bench starts its own scene from it.
    // The behavior names "Scene 9", "Scene 37" and so on are the keys the tests pass to
    // getValueForScene, so renaming one breaks those reads. Scenes 28, 41, 55 and 72 are empty and
    // serve only as places to land in. Scene 9 holds three left buttons (aid 4 to 6) so that one
    // can be dead and one dying.
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 240},
      "sounds": [
        {"id": 638, "name": "Jingle", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}},
        {"id": 648, "name": "Grass Loop", "loop": true, "tone": {"wave": "sine", "frequency": 330, "seconds": 0.1}},
        {"id": 768, "name": "Water Loop", "loop": true, "tone": {"wave": "sine", "frequency": 350, "seconds": 0.1}},
        {"id": 874, "name": "Fire Loop", "loop": true, "tone": {"wave": "sine", "frequency": 370, "seconds": 0.1}},
        {"id": 990, "name": "Gold Loop", "loop": true, "tone": {"wave": "sine", "frequency": 390, "seconds": 0.1}}],
      "behaviors": [
        {"id": 1, "name": "One Way Platform", "classname": "scripts.ActorEvents_995", "type": "actor"},
        {"id": 10, "name": "Scene 9", "classname": "scripts.SceneEvents_9", "type": "scene"},
        {"id": 11, "name": "Scene 37", "classname": "scripts.SceneEvents_37", "type": "scene"},
        {"id": 12, "name": "Scene 50", "classname": "scripts.SceneEvents_50", "type": "scene"},
        {"id": 13, "name": "Scene 67", "classname": "scripts.SceneEvents_67", "type": "scene"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [
        {"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 16},
        {"id": 1, "name": "Run R", "frameWidth": 16, "frameHeight": 16},
        {"id": 2, "name": "Fall L", "frameWidth": 16, "frameHeight": 16},
        {"id": 3, "name": "0", "frameWidth": 16, "frameHeight": 16},
        {"id": 4, "name": "1", "frameWidth": 16, "frameHeight": 16},
        {"id": 5, "name": "3", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 603, "name": "Pose", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1, "bodyType": 2, "fixedRotation": true},
        {"id": 497, "name": "Sparkle", "sprite": 2, "groupID": 1},
        {"id": 743, "name": "Platform", "sprite": 2, "groupID": 1, "behaviors": [{"id": 1, "enabled": true}]},
        {"id": 612, "name": "Hide Button", "sprite": 2, "groupID": 1},
        {"id": 486, "name": "Left Button", "sprite": 2, "groupID": 1},
        {"id": 488, "name": "Right Button", "sprite": 2, "groupID": 1},
        {"id": 490, "name": "Jump Button", "sprite": 2, "groupID": 1},
        {"id": 1083, "name": "Pad Left", "sprite": 2, "groupID": 1},
        {"id": 1085, "name": "Pad Right", "sprite": 2, "groupID": 1},
        {"id": 1087, "name": "Pad Jump", "sprite": 2, "groupID": 1}],
      "scenes": [
        {"id": 9, "width": 640, "height": 480, "behaviors": [{"id": 10}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 701, "layer": 0, "x": 300, "y": 10},
                    {"aid": 3, "type": 612, "layer": 0, "x": 400, "y": 400},
                    {"aid": 4, "type": 486, "layer": 0, "x": 420, "y": 400},
                    {"aid": 5, "type": 486, "layer": 0, "x": 440, "y": 400},
                    {"aid": 6, "type": 486, "layer": 0, "x": 460, "y": 400},
                    {"aid": 7, "type": 488, "layer": 0, "x": 480, "y": 400},
                    {"aid": 8, "type": 490, "layer": 0, "x": 500, "y": 400},
                    {"aid": 9, "type": 1083, "layer": 0, "x": 520, "y": 400},
                    {"aid": 10, "type": 1085, "layer": 0, "x": 540, "y": 400},
                    {"aid": 11, "type": 1087, "layer": 0, "x": 560, "y": 400}],
         "regions": [{"id": 0, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 37, "width": 640, "height": 480, "behaviors": [{"id": 11}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 65, "type": 701, "layer": 0, "x": 300, "y": 10},
                    {"aid": 3, "type": 743, "layer": 0, "x": 400, "y": 300},
                    {"aid": 4, "type": 743, "layer": 0, "x": 450, "y": 300}],
         "regions": [{"id": 0, "name": "Drop", "x": 300, "y": 190, "box": [60, 40]},
                     {"id": 1, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 50, "width": 640, "height": 480, "behaviors": [{"id": 12}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10}],
         "regions": [{"id": 0, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]}]},
        {"id": 67, "width": 2000, "height": 1200, "behaviors": [{"id": 13}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10}],
         "regions": [{"id": 0, "name": "Exit", "x": 90, "y": 190, "box": [60, 40]},
                     {"id": 1, "name": "Pit A", "x": 300, "y": 300, "box": [40, 40]},
                     {"id": 2, "name": "Pit B", "x": 400, "y": 300, "box": [40, 40]},
                     {"id": 3, "name": "Pit C", "x": 500, "y": 300, "box": [40, 40]}]},
        {"id": 28, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]},
        {"id": 41, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]},
        {"id": 55, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]},
        {"id": 72, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]}]
    })", true);
    return game;
}

// The id is the placement's "aid" within the bench's current scene, so 1 is the player in each of
// the four levels. The result is null if the lookup gives no Actor.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Puts the actor at (x, y) and steps until the regions have seen it.
void walkInto(ScriptBench& bench, const std::shared_ptr<Actor>& actor, double x, double y) {
    // The clock moves on by two steps here, so a test that needs the exact time of the entry sets
    // the position itself and steps once.
    actor->setXY(x, y, true);
    bench.step(2);
}

// Gives type ids in the order the log returns them and keeps duplicates, so two recycled left
// buttons appear as 486 twice.
std::vector<int> recycledTypes(ScriptBench& bench) {
    std::vector<int> types;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) types.push_back(r.id);
    return types;
}

// Runs the same exit for four levels, with a fresh bench for each row. What differs between levels
// is held in the table; the sound 638, the fade lengths and the timings are common to all of them.
TEST(ExitRegions, TheExitTakesThePlayerOutOfPlayAndLeavesInTheLevelsColours) {
    // An empty trialMode leaves the attribute unset, which is not the same setup as 0. The target
    // is the scene switched to, the colour is used for both fades, and loop is the sound that
    // starts on channel 0 before the level is left.
    struct Case {
        int scene;
        std::optional<int> trialMode;
        const char* pose;  // null: none
        double poseXVelocity;
        int target;
        std::uint32_t colour;
        int loop;
    };
    // The first two rows differ only in the trial mode: unset and 0 must both give the normal
    // exit. Modes above that are left to the time-trial test.
    const Case cases[] = {{9, std::nullopt, "Run R", 6, 28, 0x1B2821, 648}, {9, 0, "Run R", 6, 28, 0x1B2821, 648},
                          {37, std::nullopt, "Fall L", 0, 41, 0x1A2529, 768}, {67, std::nullopt, nullptr, 0, 72, 0x292018, 990},
                          {50, std::nullopt, nullptr, 0, 55, 0x231515, 874}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        BenchSetup setup{.game = &levels(), .scene = c.scene};
        if (c.trialMode) setup.attributes.emplace_back("Time Trial Mode", *c.trialMode);
        ScriptBench bench(setup);
        bench.step();
        std::shared_ptr<Actor> deadControl;
        if (c.scene == 9) {
            // A dead control is left, a dying one goes with the rest.
            deadControl = placed(5);
            // Placements 5 and 6 are both left buttons. With 4 untouched, 5 dead and 6 dying,
            // exactly two of the three must be recycled.
            deadControl->dead = true;
            placed(6)->dying = true;
        }
        auto player = placed(1);
        // The fractions make the rounding visible: 100.6 goes up to 101 and 200.4 down to 200, the
        // corner the pose is checked against below. Truncation would give 100 for x.
        player->setXY(100.6, 200.4, true);
        bench.log().clear();
        bench.step();
        // Only one step has passed since the player was moved, so this is the time of the entry
        // itself, and the records below are compared with it exactly.
        const int entered = bench.time();

        const auto* sw = bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw) << bench.log().text(true);
        EXPECT_EQ(sw->id, c.target);
        EXPECT_FALSE(sw->reload);
        EXPECT_EQ(sw->time, entered);
        EXPECT_EQ(sw->leave.kind, "FadeOutTransition");
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 2.0);
        EXPECT_EQ(sw->leave.colour, c.colour);
        EXPECT_EQ(sw->enter.kind, "FadeInTransition");
        EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
        EXPECT_EQ(sw->enter.colour, c.colour);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 638, .channel = 0, .time = entered}));
        // In scene 37 region 0 is the platform drop, so the exit there is region 1.
        EXPECT_EQ(ScriptActors::getRegion(c.scene == 37 ? 1 : 0), nullptr) << "the exit region is removed";
        // Read before the clock runs on, while the level's own script is still the one that
        // answers.
        EXPECT_TRUE(Script::getValueForScene("Scene " + std::to_string(c.scene), "Level Completed").toBool());

        // The pose is made before the player goes, at its rounded corner.
        const auto created = bench.log().all({.kind = "actor", .action = "created", .id = 603});
        // The pose may be newly made or taken from recycled actors, and the log names these
        // differently. Both are collected and their sum must be one.
        const auto reused = bench.log().all({.kind = "actor", .action = "reused", .id = 603});
        if (c.pose) {
            ASSERT_EQ(created.size() + reused.size(), 1u) << bench.log().text();
            auto pose = bench.actorOfType(603);
            ASSERT_TRUE(pose);
            EXPECT_EQ(ScriptBench::view(pose).animation, c.pose);
            EXPECT_EQ(ScriptBench::view(pose).layer, 0);
            // One field serves both axes: scene 9 gives its pose 6 across and 6 down, scene 37
            // gives 0 and 0. A level with unequal speeds would need a second field in the table.
            EXPECT_DOUBLE_EQ(pose->getXVelocity(), c.poseXVelocity);
            EXPECT_DOUBLE_EQ(pose->getYVelocity(), c.poseXVelocity);
            const auto& made = created.empty() ? reused.front() : created.front();
            EXPECT_DOUBLE_EQ(made.x, 101);
            EXPECT_DOUBLE_EQ(made.y, 200);
        } else {
            EXPECT_TRUE(created.empty() && reused.empty());
        }
        // Scene 9 is the only level here with controls placed, so elsewhere the player stands
        // alone in the list. The order is part of the check: player, hide button, the buttons for
        // left, right and jump, then the pads in the same order.
        const std::vector<int> order = c.scene == 9 ? std::vector<int>{473, 612, 486, 486, 488, 490, 1083, 1085, 1087} : std::vector<int>{473};
        EXPECT_EQ(recycledTypes(bench), order) << bench.log().text();
        if (c.scene == 9) {
            EXPECT_FALSE(deadControl->recycled) << "the dead control is left";
        }
        // The loop starts 1900 ms after the entry, 100 ms before the 2.0 s leaving fade ends, so
        // it is looked for before the scene has changed.
        bench.run(1900);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = c.loop, .channel = 0, .time = entered + 1900}));
        // This makes 2500 ms since the entry, more than the 2.0 s and 0.4 s of the two fades
        // together, so the target scene is in place.
        bench.run(600);
        ASSERT_TRUE(bench.engine().scene);
        EXPECT_EQ(bench.engine().scene->ID, c.target);
        // The loop has to carry over into the next scene, so nothing may stop channel 0 during the
        // change. The line after it makes sure the sound was started as a loop and not also played
        // once.
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "stop", .channel = 0}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play", .channel = 0, .time = entered + 1900}));
    }
}

TEST(ExitRegions, TheRecordShowsThePoseBeforeThePlayerGoes) {
    ScriptBench bench({.game = &levels(), .scene = 9});
    bench.step();
    bench.log().clear();
    walkInto(bench, placed(1), 100, 200);
    std::vector<std::string> order;
    // Keeps just the records of the pose (603) and the player (473), whatever the action, and so
    // reduces the log to the order of these two.
    for (const auto& r : bench.log().records()) {
        if (r.kind == "actor" && (r.id == 603 || r.id == 473)) order.push_back(r.action + " " + std::to_string(r.id));
    }
    ASSERT_GE(order.size(), 2u) << bench.log().text();
    // The action may be "created" or "reused", so only the type id is looked for. The player's
    // entry has a single valid form and is compared whole.
    EXPECT_NE(order[0].find("603"), std::string::npos) << bench.log().text();
    EXPECT_EQ(order[1], "recycled 473");
}

// Mode 3 turns the exit of scene 50 into a reload of scene 50 itself. The leaving fade is 0.6 s
// instead of 2.0 s, and both fades are black instead of the level's 0x231515.
TEST(ExitRegions, InATimeTrialTheExitReloadsTheLevelInBlack) {
    ScriptBench bench({.game = &levels(), .scene = 50, .attributes = {{"Time Trial Mode", 3}}});
    bench.step();
    bench.log().clear();
    walkInto(bench, placed(1), 100, 200);
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << bench.log().text(true);
    EXPECT_TRUE(sw->reload);
    EXPECT_EQ(sw->id, 50);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.6);
    EXPECT_EQ(sw->leave.colour, 0u) << "black given, not the default colour";
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
    EXPECT_EQ(sw->enter.colour, 0u);
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 473}));
    // Long enough for anything of the normal exit to show itself: its loop would come at 1900 ms
    // and its target scene, 55, after the 2.0 s fade. None of it may appear, and the reload must
    // stay the only switch.
    bench.run(2500);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 638}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 874}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch", .id = 55}));
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    ASSERT_TRUE(bench.engine().scene);
    EXPECT_EQ(bench.engine().scene->ID, 50);
    EXPECT_FALSE(Script::getValueForScene("Scene 50", "Level Completed").toBool()) << "a new script";
}

// The player is taken out of play at once; a switch or reload asked for
// while the level still fades in would be dropped and leave the level
// without a player, so it is asked for again once the fade has ended.
TEST(ExitRegions, AnExitInsideTheEnteringFadeLeavesRightAfterIt) {
    // Here landsIn is the scene expected at the end, which for a reload is the level itself.
    struct Case {
        int scene;
        int trialMode;
        int landsIn;
        bool reload;
    };
    // One row for each way out: mode 0 in scene 9 switches to 28, mode 3 in scene 50 reloads 50.
    const Case cases[] = {{9, 0, 28, false}, {50, 3, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &levels(), .scene = c.scene, .enterFade = 0.8, .attributes = {{"Time Trial Mode", c.trialMode}}});
        bench.step();
        bench.log().clear();
        // The entry falls within the first few steps, long before the 800 ms fade is over.
        walkInto(bench, placed(1), 100, 200);
        ASSERT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 473})) << "the player goes at once";
        // Runs past the end of the fade. The single switch shows that asking again does not
        // produce a second one, and its time, 800 to 830 ms, shows that it neither came early nor
        // waited longer than needed.
        bench.run(1200);
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, c.landsIn);
        EXPECT_EQ(switches[0].reload, c.reload);
        EXPECT_GE(switches[0].time, 800);
        EXPECT_LE(switches[0].time, 830) << "right after the fade";
        // Leaves time for the longer of the two exits, 2.0 s out and 0.4 s in, before the scene is
        // read.
        bench.run(2500);
        ASSERT_TRUE(bench.engine().scene);
        EXPECT_EQ(bench.engine().scene->ID, c.landsIn);
    }
}

TEST(ExitRegions, OnlyTheFirstPlayerEntryLeaves) {
    ScriptBench bench({.game = &levels(), .scene = 9});
    bench.step();
    bench.log().clear();
    // Placement 2 is the walker. Its entry must leave the region in place, because the second half
    // of this test needs the exit to be still working.
    walkInto(bench, placed(2), 100, 200);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_FALSE(Script::getValueForScene("Scene 9", "Level Completed").toBool()) << "a non-player sets nothing";
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);

    // Two players in the region in one step: one exit.
    auto second = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(473), 10, 100, Script::FRONT));
    ASSERT_TRUE(second);
    placed(1)->setXY(100, 200, true);
    // Both x values, 100 and 120, lie between the region's edges at 90 and 150.
    second->setXY(120, 200, true);
    bench.step(3);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 638}).size(), 1u);
    // Counted over created and reused together, since the second exit could otherwise hide under
    // the other action.
    EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = 603}).size() +
                  bench.log().all({.kind = "actor", .action = "reused", .id = 603}).size(),
              1u);
}

TEST(ExitRegions, KillRegionsSendKillPlayerToALivePlayerOnEachEntry) {
    ScriptBench bench({.game = &levels(), .scene = 67});
    bench.step();
    auto player = placed(1);
    bench.log().clear();
    // (410, 310) lies in Pit B, which spans 400 to 440 across and 300 to 340 down. For message
    // records the id is compared with the actor's own ID, not its type.
    walkInto(bench, player, 410, 310);
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayer", .id = player->ID}).size(), 1u) << bench.log().text();
    // The player has to leave the pit first: the message is tied to entering, so moving within the
    // region would not count as a second entry.
    walkInto(bench, player, 10, 10);
    walkInto(bench, player, 410, 310);
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayer"}).size(), 2u) << "a second entry, another";
    walkInto(bench, player, 10, 10);
    player->dying = true;
    // A different pit, Pit A at 300 to 340, entered from outside. The count staying at 2 is
    // therefore due to the dying flag and not to a missed entry.
    walkInto(bench, player, 310, 310);
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayer"}).size(), 2u) << "a dying player gets none";
}

TEST(ExitRegions, SparklesAppearInsideTheViewsTopLeftSquareOnTheirPeriods) {
    ScriptBench bench({.game = &levels(), .scene = 67});
    bench.step();
    auto& e = bench.engine();
    // moveCamera takes the centre of the view, so half the screen is added to put the top left
    // corner at (100.7, 40.2). The assertion after it confirms this before any position is judged.
    e.moveCamera(100.7 + e.screenWidth / 2.0, 40.2 + e.screenHeight / 2.0);
    ASSERT_DOUBLE_EQ(com::tessary::behavior::ScriptCamera::getScreenX(), 100.7);
    // With the first step already taken, this brings the clock to 10400 ms, the first time at
    // which the 800 ms and 1300 ms periods fall together.
    bench.run(10390);
    std::vector<int> seen;
    for (const auto& r : bench.log().records()) {
        if (r.kind != "actor" || r.id != 497 || (r.action != "created" && r.action != "reused")) continue;
        // The bounds come from the corner with its fraction dropped, 100 and 40, plus 288 on each
        // axis: 100 + 288 = 388 and 40 + 288 = 328. Both ends are allowed.
        EXPECT_GE(r.x, 100);
        EXPECT_LE(r.x, 388);
        EXPECT_GE(r.y, 40);
        EXPECT_LE(r.y, 328);
        seen.push_back(r.time);
    }
    ASSERT_GE(seen.size(), 2u) << bench.log().text();
    // The first sparkle of each period comes after one full period, at 800 and 1300 ms, and not at
    // the start of the scene.
    EXPECT_EQ(seen[0], 800);
    EXPECT_EQ(seen[1], 1300);
    // At 10400 both are due: 13 of the one, 8 of the other.
    EXPECT_EQ(seen.size(), 21u) << bench.log().text();
    EXPECT_EQ(seen[19], 10400);
    EXPECT_EQ(seen[20], 10400);
    // As many sparkles are in play as were made, so none has been recycled and the last two
    // indexes are the pair from 10400 ms. Their animations tell the periods apart: "1" belongs to
    // 800 ms, "0" to 1300 ms.
    auto sparkles = bench.actorsOfType(497);
    ASSERT_EQ(sparkles.size(), 21u);
    EXPECT_EQ(ScriptBench::view(sparkles[19]).animation, "1") << "the 800 ms one first";
    EXPECT_EQ(ScriptBench::view(sparkles[20]).animation, "0");
}

TEST(ExitRegions, ThePlaceActorDropsThePlatformsOnce) {
    {
        // Each half has its own scope, so the first bench is gone before the second one starts
        // scene 37 afresh with its platforms and region.
        ScriptBench bench({.game = &levels(), .scene = 37});
        bench.step();
        walkInto(bench, placed(1), 310, 200);
        EXPECT_NE(ScriptActors::getRegion(0), nullptr) << "a player does nothing";
        for (const auto& p : bench.actorsOfType(743)) EXPECT_TRUE(p->behaviors->isBehaviorEnabled("One Way Platform"));
        walkInto(bench, placed(1), 10, 10);
        bench.log().clear();
        // Placement 65 is a walker, and its entry into region 0 sets off the drop: both platforms
        // lose their one-way behavior and change to animation "3", and the region goes.
        walkInto(bench, placed(65), 310, 200);
        const auto platforms = bench.actorsOfType(743);
        ASSERT_EQ(platforms.size(), 2u);
        for (const auto& p : platforms) {
            EXPECT_FALSE(p->behaviors->isBehaviorEnabled("One Way Platform"));
            EXPECT_EQ(ScriptBench::view(p).animation, "3");
        }
        EXPECT_EQ(ScriptActors::getRegion(0), nullptr);
        int removedTraces = 0;
        // Adds one for each trace whose text holds "does not exist", the mark of removing a region
        // that is already gone. With two platforms handled in one drop, zero such traces show that
        // the removal was not repeated.
        for (const auto& r : bench.log().all({.kind = "trace"})) removedTraces += r.name.find("does not exist") != std::string::npos;
        EXPECT_EQ(removedTraces, 0) << "removed once: " << bench.log().text(true);
    }
    {
        ScriptBench bench({.game = &levels(), .scene = 37});
        bench.step();
        // Both platforms are taken away before the walker enters. The same entry then finds
        // nothing to drop, and the region must survive it.
        for (const auto& p : bench.actorsOfType(743)) ScriptActors::recycleActor(p);
        walkInto(bench, placed(65), 310, 200);
        EXPECT_NE(ScriptActors::getRegion(0), nullptr) << "no platform, the region stays";
    }
}

}  // namespace

}  // namespace exit_regions_test
