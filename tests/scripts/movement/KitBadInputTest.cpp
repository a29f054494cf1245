// The movement kit with content it does not expect: no puff type, a
// behaviour under another name, a player recycled with a timer pending.

#include "KitGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kit_bad_input_test {

namespace {

using kit::KitBench;
using kit::KitSetup;

// Matches part of the trace text over the whole log. The counts grow through a test unless it
// clears the log.
int traces(KitBench& kit, const std::string& text) {
    int n = 0;
    for (const auto& r : kit.bench().log().all({.kind = "trace"}))
        if (r.name.find(text) != std::string::npos) ++n;
    return n;
}

TEST(MovementKitBadInput, WithoutThePuffTypeJumpsAndLandingsTraceTheCreation) {
    KitSetup s;
    s.puffType = false;
    s.playerY = 60;
    KitBench kit(s);
    kit.step(100);
    ASSERT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
    // The log is not cleared in this test, so the counts add up: 3 for the first landing, 2 more
    // for the jump, 3 more for the second landing.
    EXPECT_EQ(traces(kit, "Tried to create actor with null or invalid type."), 3) << kit.bench().log().text(true);
    kit.bench().press("Up");
    kit.step();
    EXPECT_DOUBLE_EQ(kit.player()->getYVelocity(), -35);
    EXPECT_EQ(traces(kit, "Tried to create actor with null or invalid type."), 5);
    kit.bench().release("Up");
    // Waits until the player has left the floor. Without this the next loop would end at once on
    // the ground flag of the take-off.
    for (int i = 0; i < 50 && kit.value("On Ground?") == rt::Dynamic(true); ++i) kit.step();
    for (int i = 0; i < 500 && kit.value("On Ground?") != rt::Dynamic(true); ++i) kit.step();
    ASSERT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
    kit.step(10);
    EXPECT_EQ(traces(kit, "Tried to create actor with null or invalid type."), 8);
}

TEST(MovementKitBadInput, WalkingUnderAnotherNameLeavesTheOthersRunning) {
    KitSetup s;
    s.behaviours = kit::packAttachments();
    // 1178 is the copy of Walking that build() defines under the name "Walk", so the player still
    // walks but no longer answers to the old name.
    for (auto& a : s.behaviours)
        if (a.id == 178) a.id = 1178;
    KitBench kit(s);
    kit.step(20);
    // Nobody on the player has the old name, so the message gives null, while the same message to
    // "Walk" gets the normal answer.
    EXPECT_TRUE(kit.say("Walking", "_customBlock_GetWalkAccel").isNull());
    EXPECT_EQ(kit.say("Walk", "_customBlock_GetWalkAccel").toFloat(), 85);
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Idle R");
    kit.bench().press("Right");
    kit.step(10);
    EXPECT_GT(kit.player()->getXVelocity(), 0);
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Walk R");
    kit.bench().press("Up");
    kit.step();
    EXPECT_DOUBLE_EQ(kit.player()->getYVelocity(), -35);
}

TEST(MovementKitBadInput, ARecycledPlayerIsNotTouchedByItsPendingBuffer) {
    KitSetup s;
    // Starting at the top keeps the player in the air long enough for the press to fall before any
    // landing.
    s.playerY = 0;
    KitBench kit(s);
    kit.step(5);
    ASSERT_EQ(kit.attribute("Jumping", "Key Released?"), rt::Dynamic(true));
    kit.bench().press("Up");
    kit.step();
    // This copy of the pointer is for the engine call and the check of isAlive after the player
    // has been recycled.
    auto player = kit.player();
    kit.bench().engine().recycleActor(player);
    // 300 ms, to let the timer started by the press run out while the player is gone.
    kit.step(30);
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(kit.attribute("Jumping", "Key Released?"), rt::Dynamic(true));
}

TEST(MovementKitBadInput, ARunOrDuckKeyNamingNoControlIsNeverHeld) {
    KitSetup s = kit::wholeKit();
    // The game defines only Left, Right, Up, Down and Run as controls, so neither of these names
    // can match.
    s.changes = {{110, {{"Run Key", "Sprint"}}}, {112, {{"Duck Key", "Crouch"}}}};
    KitBench kit(s);
    kit.step(10);
    kit.bench().press("Run");
    kit.bench().press("Down");
    kit.bench().press("Right");
    kit.step(20);
    // The run flag may also be unset, so it is only required not to be true. The duck flag must be
    // exactly false.
    EXPECT_NE(kit.value("Is Running?"), rt::Dynamic(true));
    EXPECT_EQ(kit.value("Is Ducking?"), rt::Dynamic(false));
    // The plain walking values show that holding Run did not raise the acceleration or the top
    // speed.
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetWalkAccel").toFloat(), 85);
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetMaxWalkSpeed").toFloat(), 20);
    EXPECT_GT(kit.player()->getXVelocity(), 0);
}

TEST(MovementKitBadInput, WithoutWalkingRunningAndSlowdownStillRun) {
    KitSetup s;
    for (auto& a : kit::packAttachments(true))
        if (a.id != 178) s.behaviours.push_back(a);
    KitBench kit(s);
    kit.step(10);
    kit.bench().press("Run");
    kit.bench().press("Right");
    kit.step();
    EXPECT_EQ(kit.value("Is Running?"), rt::Dynamic(true));
    // No behaviour named Walking is there to supply an acceleration, and the stored value reads as
    // 0.
    EXPECT_EQ(kit.attribute("Running", "Old Accel").toFloat(), 0);
    for (int i = 0; i < 45; ++i) {
        // Nothing speeds the player up without Walking, so the test sets the speed anew before
        // each step to bring Running to full speed.
        kit.player()->setXVelocity(30);
        kit.step();
    }
    EXPECT_EQ(kit.attribute("Running", "At Full Speed?"), rt::Dynamic(true));
    kit.bench().release("Run");
    kit.bench().release("Right");
    kit.player()->setXVelocity(10);
    kit.step();
    EXPECT_EQ(kit.value("Is Running?"), rt::Dynamic(false));
    // Slowdown alone on the floor.
    EXPECT_LT(std::abs(kit.player()->getXVelocity()), 10);
}

TEST(MovementKitBadInput, WithoutThePuffTypeTheTrailMakesNoDust) {
    KitSetup s = kit::wholeKit();
    s.puffType = false;
    // With no delay, dust would be tried from step to step, so ten steps are enough to see it.
    s.changes = {{224, {{"Delay", 0}}}};
    KitBench kit(s);
    kit.step(10);
    kit.setValue("Is Slope Sliding?", true);
    // Discards the traces logged so far, so the count below belongs to the trail alone.
    kit.bench().log().clear();
    for (int i = 0; i < 10; ++i) {
        kit.player()->setXVelocity(10);
        kit.step();
    }
    EXPECT_TRUE(kit.bench().log().hasNone({.kind = "actor", .action = "created"}));
    // Each failed creation leaves a trace. Ten sliding steps are expected to bring nine of them.
    EXPECT_EQ(traces(kit, "Tried to create actor with null or invalid type."), 9);
}

}  // namespace

}  // namespace kit_bad_input_test
