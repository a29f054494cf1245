// Jumping: take-off with its sound and puffs, the held rise, the cut on an
// early release, the press kept for a landing, and the air damping.

#include "KitGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace jumping_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// One reading of the player after a step: the bench time, the vertical speed and whether "Is
// Jumping?" was exactly true.
struct Step {
    int time;
    double vy;
    bool jumping;
};

// Steps the bench, recording the vertical speed after each step.
std::vector<Step> record(KitBench& kit, int steps) {
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i) {
        kit.step();
        out.push_back({kit.bench().time(), kit.player()->getYVelocity(), kit.value("Is Jumping?") == rt::Dynamic(true)});
    }
    return out;
}

// A take-off is recognised by its sound, 261 on channel 2. The count runs from the last time the
// log was cleared.
int takeOffs(KitBench& kit) {
    return static_cast<int>(kit.bench().log().all({.kind = "sound", .action = "play", .id = 261, .channel = 2}).size());
}

TEST(Jumping, ATapTakesOffOnceWithTheSoundAndTwoPuffs) {
    KitBench kit;
    // Twenty steps let the player settle on the floor, and the log is emptied so that only the
    // jump is counted.
    kit.step(20);
    kit.bench().log().clear();
    // Taken before the jump, because the puffs are expected where the player stood and not where
    // it has risen to.
    const double x = kit.player()->getX(), y = kit.player()->getY();
    kit.bench().press("Up");
    kit.step();
    const int takeOff = kit.bench().time();
    EXPECT_DOUBLE_EQ(kit.player()->getYVelocity(), -35);
    EXPECT_TRUE(kit.bench().log().has({.kind = "sound", .action = "play", .id = 261, .channel = 2, .time = takeOff}));
    const auto made = kit.bench().log().all({.kind = "actor", .action = "created", .id = 476});
    ASSERT_EQ(made.size(), 2u);
    // The log tells where and when the puffs were made, the live actors how they move, so both are
    // needed.
    auto puffs = kit.bench().actorsOfType(476);
    // Sorting by ID gives the pair a fixed order: the lower ID must be the puff that goes left.
    std::sort(puffs.begin(), puffs.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    ASSERT_EQ(puffs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(made[i].time, takeOff);
        EXPECT_EQ(made[i].layer, 2);
        // From x 100, y 120 both puffs start at 104, 142: half the player's width less 4, and its
        // height less 2.
        EXPECT_EQ(made[i].x, x + 16 * 0.5 - 4);
        EXPECT_EQ(made[i].y, y + 24 - 2);
        EXPECT_DOUBLE_EQ(puffs[i]->getXVelocity(), i == 0 ? -2 : 2);
        const double vy = puffs[i]->getYVelocity();
        EXPECT_TRUE(vy == -2 || vy == -1 || vy == 0) << vy;
    }
    // With 10 ms steps the key goes up well before the held rise begins at 75 ms, so this stays a
    // tap.
    kit.step(3);
    kit.bench().release("Up");
    // Gravity alone from here: no renewal and no cut.
    const auto steps = record(kit, 30);
    // Gravity's share is measured from the first two steps and not taken from the scene. Every
    // later rising step must add the same amount.
    const double gravityStep = steps[1].vy - steps[0].vy;
    EXPECT_GT(gravityStep, 0);
    // Stops once the speed is no longer upwards, so the landing cannot disturb the comparison.
    for (std::size_t i = 1; i < steps.size() && steps[i].vy < 0; ++i)
        EXPECT_NEAR(steps[i].vy - steps[i - 1].vy, gravityStep, 1e-3) << "at " << steps[i].time;
    EXPECT_EQ(takeOffs(kit), 1);
}

TEST(Jumping, ALongPressRenewsTheSpeedInSevenRisingStepsThenAReleaseCutsItOnce) {
    KitBench kit;
    kit.step(20);
    kit.bench().press("Up");
    const auto held = record(kit, 20);
    // The first reading is the take-off step itself, and the times below are measured from it.
    ASSERT_DOUBLE_EQ(held[0].vy, -35);
    const auto firstJumping = std::find_if(held.begin(), held.end(), [](const Step& s) { return s.jumping; });
    ASSERT_NE(firstJumping, held.end());
    // The rise starts 75 ms after take-off.
    EXPECT_GE(firstJumping->time - held[0].time, 70);
    EXPECT_LE(firstJumping->time - held[0].time, 80);
    std::vector<int> renewed;
    // Starts at 1 to leave out the take-off. A step that ends at exactly -35 had its speed set
    // again, because gravity would otherwise have changed it.
    for (std::size_t i = 1; i < held.size(); ++i)
        if (held[i].vy == -35) renewed.push_back(held[i].time);
    ASSERT_EQ(renewed.size(), 7u);
    // The seven renewals follow each other without a gap: with a rise first seen at 80 ms they
    // fall at 80, 90 and so on up to 140 ms.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(renewed[i], firstJumping->time + 10 * i);

    const double before = held.back().vy;
    // The release must come while the player still rises, as the cut is about upward speed.
    ASSERT_LT(before, 0);
    const double gravityStep = held.back().vy - held[held.size() - 2].vy;
    kit.bench().release("Up");
    const auto after = record(kit, 5);
    // Gravity acts first, then the cut: from -30 with a gravity step of 2, the speed becomes -28 *
    // 0.75 = -21.
    EXPECT_NEAR(after[0].vy, (before + gravityStep) * 0.75, 1e-3);
    // Later steps differ by gravity alone, which shows that the cut is not repeated while the key
    // stays up.
    for (std::size_t i = 1; i < after.size(); ++i) EXPECT_NEAR(after[i].vy - after[i - 1].vy, gravityStep, 1e-3);
}

// The step (from 1) in which the player dropped from y 60 lands.
int landingStep() {
    KitSetup s;
    s.playerY = 60;
    KitBench kit(s);
    for (int i = 1; i <= 200; ++i) {
        kit.step();
        if (kit.value("On Ground?") == rt::Dynamic(true)) return i;
    }
    // Zero means no landing within 200 steps. The caller's lower bound then fails instead of
    // working with a false step number.
    return 0;
}

TEST(Jumping, APressShortlyBeforeLandingJumpsInTheLandingStep) {
    const int landing = landingStep();
    // The earliest press comes 20 steps before the landing, so the landing has to be later than
    // that for the step counts below to stay positive.
    ASSERT_GT(landing, 25);
    for (int early : {10, 20}) {
        SCOPED_TRACE(std::to_string(early * 10) + " ms before landing");
        KitSetup s;
        s.playerY = 60;
        KitBench kit(s);
        // The same drop as in landingStep, split up: with a landing in step 40 and early 10, it is
        // 30 steps, the press, 9 steps, then the landing step.
        kit.step(landing - early);
        kit.bench().press("Up");
        kit.step(early - 1);
        EXPECT_EQ(takeOffs(kit), 0);
        kit.step();
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
        // A press 100 ms before the landing is still remembered and jumps at once, while one 200
        // ms before is forgotten.
        if (early == 10) {
            EXPECT_EQ(takeOffs(kit), 1);
            EXPECT_DOUBLE_EQ(kit.player()->getYVelocity(), -35);
        }
        // The extra steps would reveal a jump that came late.
        kit.step(30);
        EXPECT_EQ(takeOffs(kit), early == 10 ? 1 : 0);
    }
}

TEST(Jumping, HoldingTheKeyThroughALandingDoesNotJumpAgain) {
    KitBench kit;
    kit.step(20);
    kit.bench().press("Up");
    int landedSteps = 0;
    for (int i = 0; i < 500; ++i) {
        kit.step();
        if (kit.value("On Ground?") == rt::Dynamic(true)) ++landedSteps;
    }
    // Shows that the player really came down and stood there with the key held, so the single
    // take-off means something.
    EXPECT_GT(landedSteps, 50);
    EXPECT_EQ(takeOffs(kit), 1);
    kit.bench().release("Up");
    // The step between release and press lets the behaviour see the key up. That is what makes the
    // second press a new one.
    kit.step();
    kit.bench().press("Up");
    kit.step();
    EXPECT_EQ(takeOffs(kit), 2);
}

// With 163 as the only behaviour, no ground and no gravity, nothing else of the kit changes the
// horizontal speed the tests set.
KitSetup jumpingInTheAir() {
    KitSetup s;
    for (auto& a : kit::packAttachments())
        if (a.id == 163) s.behaviours.push_back(a);
    s.ground = Ground::Nothing;
    return s;
}

TEST(Jumping, InTheAirWithNoDirectionHeldTheSpeedIsDividedByThreeAtMostEvery150Ms) {
    KitBench kit(jumpingInTheAir());
    kit.step();
    kit.player()->setXVelocity(9);
    kit.step();
    EXPECT_NEAR(kit.player()->getXVelocity(), 3, 1e-6);
    const int first = kit.bench().time();
    int second = 0;
    for (int i = 0; i < 30 && !second; ++i) {
        const double before = kit.player()->getXVelocity();
        kit.step();
        // Looks for the next step that cuts the speed to a third, here from 3 to 1. The loop gives
        // up after 30 steps.
        if (std::abs(kit.player()->getXVelocity() - before / 3) < 1e-6) second = kit.bench().time();
    }
    ASSERT_GT(second, 0);
    EXPECT_GE(second - first, 150);
    // The upper limit allows one more 10 ms step after the 150 ms have passed.
    EXPECT_LE(second - first, 160);

    kit.player()->setXVelocity(0);
    kit.step(20);
    EXPECT_EQ(kit.player()->getXVelocity(), 0);
    // At rest there is nothing to damp, so even 200 ms later the slowdown flag is still off.
    EXPECT_EQ(kit.attribute("Jumping", "Air Slowdown"), rt::Dynamic(false));
}

TEST(Jumping, TheDampingTestsTheFixedDirectionControls) {
    for (const char* control : {"Left", "Right"}) {
        SCOPED_TRACE(control);
        KitBench kit(jumpingInTheAir());
        kit.step();
        kit.bench().press(control);
        kit.player()->setXVelocity(9);
        // A held direction must keep the whole 9. Damping would have made it 3 in the first of
        // these steps.
        kit.step(3);
        EXPECT_NEAR(kit.player()->getXVelocity(), 9, 1e-6);
    }
    KitBench kit(jumpingInTheAir());
    // The player floats, so the flag is set by hand. It alone has to stop the damping, as no
    // direction is held.
    kit.setValue("On Ground?", true);
    kit.player()->setXVelocity(9);
    kit.step(3);
    EXPECT_NEAR(kit.player()->getXVelocity(), 9, 1e-6);
}

TEST(Jumping, DisabledItNeitherJumpsNorDamps) {
    {
        KitBench kit;
        kit.step(20);
        kit.player()->behaviors->disableBehavior("Jumping");
        // Set by hand as a marker: it stays true only if the disabled behaviour no longer writes
        // it.
        kit.setValue("Is Jumping?", true);
        kit.bench().press("Up");
        kit.step(5);
        EXPECT_EQ(takeOffs(kit), 0);
        EXPECT_EQ(kit.value("Is Jumping?"), rt::Dynamic(true));
        // 120 is standing height: the floor's top at 144 less the 24 pixel player.
        EXPECT_NEAR(kit.player()->getY(), 120, 1);
    }
    KitBench air(jumpingInTheAir());
    air.player()->behaviors->disableBehavior("Jumping");
    air.player()->setXVelocity(9);
    air.step(3);
    EXPECT_NEAR(air.player()->getXVelocity(), 9, 1e-6);
}

TEST(Jumping, TheJumpAnimationShowsWhileRising) {
    KitBench kit;
    kit.step(20);
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Idle R");
    kit.bench().press("Up");
    // 120 ms is past the 75 ms at which the rise begins, so the jump animation has had time to be
    // requested.
    kit.step(12);
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Jump R");
    kit.bench().release("Up");
    for (int i = 0; i < 500 && kit.value("On Ground?") != rt::Dynamic(true); ++i) kit.step();
    EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
    // The jump's category is cleared on the ground; the default shows from the next step.
    kit.step();
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Idle R");
}

}  // namespace

}  // namespace jumping_test
