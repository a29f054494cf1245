// The hub's door opening on the bench: armed by the four treasure marks,
// the pose double and the focus in the player's place, the shake and the
// door's six steps, the focus back and the player given back; times in
// engine milliseconds after the step the player entered the trigger.

#include "HubTesting.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSaving.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hub_door_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using hubtest::atHub;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

// The on-screen controls by type; the hub scene places one actor of each, so actorOfType finds it.
constexpr int CONTROLS[] = {486, 488, 490, 612, 1083, 1085, 1087};

// Steps to an absolute bench time, which is why callers add their offset to t0. A time already
// reached runs no step.
void until(ScriptBench& bench, int t) {
    while (bench.time() < t) bench.step();
}

// Reads an attribute of the hub's scene script by its display name, as a number.
double scriptNumber(const char* name) { return Script::getValueForScene("SceneEvents_73", name).toFloat(); }

// The player into the trigger: the time of the step that began it.
int enterTrigger(ScriptBench& bench, double x = 730.3) {
    // The default x of 730.3 lies in the door trigger, which covers x 720 to 752 and y 96 to 144.
    // The player is set there directly, so no walking time enters the measurement.
    auto player = bench.actorOfType(473);
    EXPECT_TRUE(player);
    player->setXY(x, 110.6, true);
    // Contact may take a step or more to be noticed. The loop stops on the step that creates the
    // focus, and the time of that record is the zero of the whole sequence.
    for (int i = 0; i < 3 && !bench.log().find({.kind = "actor", .action = "created", .id = 1006}); ++i) bench.step();
    const BenchRecord* focus = bench.log().find({.kind = "actor", .action = "created", .id = 1006});
    EXPECT_TRUE(focus) << bench.log().text();
    // Failure gives -1, which callers catch by asking for a time of at least 0.
    return focus ? focus->time : -1;
}

// Most stages are checked on both sides of their moment, such as no shake by 3980 and a shake at
// 3990, so a step that comes early fails as well as one that comes late.
TEST(HubDoor, TheSequenceRunsStepByStepAndGivesThePlayerBack) {
    ScriptBench bench(atHub({201, 202, 203, 204}));
    // Held down through the whole sequence, so that the end can show the key being released.
    bench.press("Right");
    const int t0 = enterTrigger(bench);
    ASSERT_GE(t0, 0);

    // 0: the player gives way.
    EXPECT_TRUE(Script::getValueForScene("SceneEvents_73", "Triggered").toBool());
    EXPECT_EQ(ScriptActors::getRegion(1), nullptr);
    // The controls are hidden, not recycled: the actors must still be found here, and they are
    // drawn again at 10470.
    for (int control : CONTROLS) EXPECT_FALSE(bench.actorOfType(control)->drawsImage()) << control;
    EXPECT_TRUE(bench.actorsOfType(473).empty());
    const BenchRecord* focusMade = bench.log().find({.kind = "actor", .action = "created", .id = 1006});
    const BenchRecord* poseMade = bench.log().find({.kind = "actor", .action = "created", .id = 603});
    ASSERT_TRUE(poseMade);
    EXPECT_EQ(poseMade->x, focusMade->x);
    EXPECT_EQ(poseMade->y, focusMade->y);
    EXPECT_EQ(poseMade->layer, 0);
    const double playerX = poseMade->x;
    EXPECT_EQ(scriptNumber("Player X"), playerX);
    const BenchRecord* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->seconds, 2.0);
    // Both pointers are kept for the later stages, where isAlive() has to be asked of these same
    // actors after they have left the scene.
    auto focus = bench.actorOfType(1006);
    auto pose = bench.actorOfType(603);

    // 1000: the focus goes to the door.
    until(bench, t0 + 990);
    EXPECT_EQ(focus->getX(), playerX);
    // The move starts at 1000 and must have ended 2000 ms later, with the focus at 832, 112.
    until(bench, t0 + 1000 + 2000);
    EXPECT_NEAR(focus->getX(), 832, 0.01);
    EXPECT_NEAR(focus->getY(), 112, 0.01);

    // 3990: the shake, the jolt and the door's steps 490 ms apart.
    until(bench, t0 + 3980);
    EXPECT_TRUE(bench.log().hasNone({.kind = "shake"}));
    until(bench, t0 + 3990);
    const BenchRecord* shake = bench.log().find({.kind = "shake"});
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->time, t0 + 3990);
    EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.01);
    EXPECT_DOUBLE_EQ(shake->seconds, 3.5);
    EXPECT_EQ(pose->getAnimation(), "Shock R");
    until(bench, t0 + 6440);
    std::vector<int> knocks;
    for (const auto& r : bench.log().all({.kind = "sound", .action = "play", .id = 548, .channel = 2})) knocks.push_back(r.time - t0);
    // Six knocks 490 ms apart: 3990 + 5 * 490 = 6440. The door starts at animation "1", so six
    // steps bring it to "7".
    EXPECT_EQ(knocks, (std::vector<int>{3990, 4480, 4970, 5460, 5950, 6440}));
    EXPECT_EQ(bench.actorOfType(997)->getAnimation(), "7");

    // 7980: the focus comes back to where the player stood.
    until(bench, t0 + 7970);
    EXPECT_EQ(pose->getAnimation(), "Shock R");
    until(bench, t0 + 7980);
    EXPECT_EQ(pose->getAnimation(), "Idle R");
    // The pose is moved away while the focus travels back. That separates two places that would
    // otherwise coincide: the focus must return to the old playerX, and the player must reappear
    // where the pose is now.
    pose->setXY(801.6, 90.2, true);
    until(bench, t0 + 9960);
    EXPECT_TRUE(focus->isAlive());
    EXPECT_NEAR(focus->getX(), playerX, 1.0);
    until(bench, t0 + 9970);
    EXPECT_TRUE(bench.actorsOfType(1006).empty());

    // 10470: the player where the pose stands, the mark and the controls.
    until(bench, t0 + 10460);
    EXPECT_TRUE(bench.actorsOfType(473).empty());
    // Still down just before the player returns, so the release seen below belongs to the step at
    // 10470.
    EXPECT_TRUE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
    // Read before the step that recycles the pose. The player is expected at these values rounded
    // half up, so an x of 801.6 gives 802.
    const double poseX = pose->getX(), poseY = pose->getY();
    until(bench, t0 + 10470);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    // The recycled player is handed out again.
    const auto made = bench.log().all({.kind = "actor", .id = 473});
    ASSERT_FALSE(made.empty());
    // The filter names no action, so it also catches the record of the first player. The last one
    // is the handing back.
    const BenchRecord* given = &made.back();
    EXPECT_TRUE(given->action == "created" || given->action == "reused") << given->action;
    EXPECT_EQ(given->time, t0 + 10470);
    EXPECT_EQ(given->x, std::floor(poseX + 0.5));
    EXPECT_EQ(given->y, std::floor(poseY + 0.5));
    EXPECT_EQ(given->layer, 0);
    // The type definition has this behavior enabled, so false here means that the script switched
    // it off.
    EXPECT_FALSE(player->isBehaviorEnabled("Camera Follow Player"));
    EXPECT_FALSE(pose->isAlive());
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[201,202,203,204,1002]");
    for (int control : CONTROLS) EXPECT_TRUE(bench.actorOfType(control)->drawsImage()) << control;
    for (const char* control : {"Right", "Left", "Up"}) EXPECT_FALSE(com::tessary::behavior::ScriptInput::isKeyDown(control)) << control;
}

// The sequence ends by showing the controls again, which must not override the "Hide Controls"
// attribute.
TEST(HubDoor, HiddenControlsStayHidden) {
    ScriptBench bench(atHub({201, 202, 203, 204}, {{"Hide Controls", true}}));
    const int t0 = enterTrigger(bench);
    until(bench, t0 + 10470);
    ASSERT_TRUE(bench.actorOfType(473));
    for (int control : CONTROLS) EXPECT_FALSE(bench.actorOfType(control)->drawsImage()) << control;
}

TEST(HubDoor, WithoutAllFourTreasuresTheTriggerStaysArmedAndIsTestedAgain) {
    struct Row {
        std::initializer_list<int> marks;
    };
    // Each row lacks at least one of 201 to 204. Mark 1001 is there because without it, and
    // without all four treasures, the hub places no player to walk in.
    for (const Row& row : {Row{{1001, 201, 202, 203}}, Row{{1001}}, Row{{1001, 202, 203, 204}}}) {
        SCOPED_TRACE(hubtest::listOf(row.marks).toString());
        ScriptBench bench(atHub(row.marks));
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(player);
        hubtest::walkInto(bench, player, 730, 110);
        bench.run(500);
        EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created", .id = 1006}));
        EXPECT_NE(ScriptActors::getRegion(1), nullptr);
        EXPECT_TRUE(player->isAlive());
        EXPECT_FALSE(Script::getValueForScene("SceneEvents_73", "Triggered").toBool());
    }
    // The last treasure found: the next entry opens the door.
    ScriptBench bench(atHub({1001, 201, 202, 203}));
    auto player = bench.actorOfType(473);
    hubtest::walkInto(bench, player, 730, 110);
    // The player has to leave the trigger first, so that coming back counts as a new entry.
    hubtest::walkInto(bench, player, 600, 110);
    // Pushes into the list that the attribute itself holds, so the script sees 204 at the next
    // entry without a new scene.
    ScriptSaving::getGameAttribute("Levels Completed List").asArray()->push(rt::Dynamic(204));
    EXPECT_GE(enterTrigger(bench), 0);
}

// All four marks are set, so the actor's type is the one thing that can keep the door shut. The
// stranger starts at 500, outside the trigger.
TEST(HubDoor, OnlyAPlayerOpensIt) {
    ScriptBench bench(atHub({201, 202, 203, 204}));
    auto stranger = std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(603), 500, 110, 0));
    hubtest::walkInto(bench, stranger, 730, 110);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created", .id = 1006}));
    EXPECT_NE(ScriptActors::getRegion(1), nullptr);
}

}  // namespace

}  // namespace hub_door_test
