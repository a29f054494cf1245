// Falling and ducking: "Is Falling?" and "Is Ducking?" with their animation
// requests; neither moves the player.

#include "KitGame.h"

#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace falling_ducking_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// Counts across all categories, over whatever the bench's log holds, so a test that wants a count
// per step or phase clears the log first.
int requestsOf(KitBench& kit, const std::string& animation) {
    int n = 0;
    for (const auto& [a, category] : kit.requests())
        if (a == animation) ++n;
    return n;
}

// Only messages with exactly one argument equal to the category count. Like requestsOf, it sees
// what was logged since the last clear.
int clearings(KitBench& kit, const std::string& category) {
    int n = 0;
    for (const auto& r : kit.bench().log().all({.kind = "message", .action = "say", .name = "_customBlock_ClearAnimCat"})) {
        auto args = r.value.asArray();
        if (args && args->length() == 1 && args->get(0).toString() == category) ++n;
    }
    return n;
}

bool truthy(const rt::Dynamic& v) { return v == rt::Dynamic(true); }

TEST(Falling, WalkingOffALedgeFallsOnlyOnceMoreThan3PixelsBelowTheGround) {
    KitSetup s = kit::wholeKit();
    s.ground = Ground::Ledge;
    // The ledge's top is at 80 and a player frame is 24 high, so y 56 puts the feet right on it.
    s.playerY = 56;
    KitBench kit(s);
    kit.step(10);
    ASSERT_TRUE(truthy(kit.value("On Ground?")));
    // The resting height on the ledge is the base for the 3 pixel limit below.
    const double groundY = kit.player()->getY();
    kit.bench().press("Right");
    int airSteps = 0;
    int falling = 0;
    double lastY = groundY;
    for (int i = 0; i < 300; ++i) {
        // Emptying the log before every step turns the request counts below into counts for that
        // one step.
        kit.bench().log().clear();
        kit.step();
        const double y = kit.player()->getY();
        const bool onGround = truthy(kit.value("On Ground?"));
        // The airSteps test is needed because the steps still walked on the ledge also report
        // ground.
        if (airSteps > 0 && onGround) break;  // landed below
        if (onGround) {
            lastY = y;
            continue;
        }
        ++airSteps;
        // With a ground height of 56, y 59 is still no fall, while y 59.5 is one if the player
        // also moved down in that step.
        if (y - groundY <= 3) {
            EXPECT_FALSE(truthy(kit.value("Is Falling?"))) << "y " << y;
            EXPECT_EQ(requestsOf(kit, "Fall R"), 0);
        } else if (y > lastY) {
            // Past the limit, only steps that end lower than the one before are judged. Each must
            // bring exactly one request.
            EXPECT_TRUE(truthy(kit.value("Is Falling?"))) << "y " << y;
            EXPECT_EQ(requestsOf(kit, "Fall R"), 1);
            ++falling;
        }
        lastY = y;
    }
    // These minimums keep the test from passing when the player never left the ledge or hardly
    // fell.
    EXPECT_GT(airSteps, 5);
    EXPECT_GT(falling, 3);
    // Landed: the value stays as it was, the category goes.
    EXPECT_TRUE(truthy(kit.value("On Ground?")));
    // The lower floor's top is at 144, less 24 for the player gives 120, with one pixel of
    // tolerance.
    EXPECT_GE(kit.player()->getY(), 119);
    EXPECT_TRUE(truthy(kit.value("Is Falling?")));
    // The log was last cleared just before the landing step, so this clearing belongs to that step
    // alone.
    EXPECT_EQ(clearings(kit, "Falling"), 1);
    kit.step(5);
    EXPECT_TRUE(truthy(kit.value("Is Falling?")));
    // The flag is still true here, so the shown animation has to follow the cleared category and
    // not the flag.
    EXPECT_NE(testsupport::ScriptBench::view(kit.player()).animation, "Fall R");
}

TEST(Falling, TheRiseOfAJumpIsNotAFallTheFirstStepDownAfterTheApexIs) {
    KitBench kit(kit::wholeKit());
    kit.step(10);
    kit.bench().press("Up");
    double lastY = kit.player()->getY();
    bool rose = false;
    bool fell = false;
    // The loop ends at the first step down, so later falling steps are not judged. The 200 steps
    // only bound a jump that never comes down.
    for (int i = 0; i < 200 && !fell; ++i) {
        kit.step();
        const double y = kit.player()->getY();
        if (truthy(kit.value("On Ground?"))) {
            // While standing, lastY follows the ground, so the first step in the air is compared
            // with the take-off height.
            lastY = y;
            continue;
        }
        // y grows downwards, so a smaller y is a rise. The apex itself, with y unchanged, takes
        // the "no fall" branch below.
        if (y < lastY) rose = true;
        if (y > lastY) {
            EXPECT_TRUE(rose);
            EXPECT_TRUE(truthy(kit.value("Is Falling?"))) << "the first step down, y " << y;
            fell = true;
        } else {
            EXPECT_FALSE(truthy(kit.value("Is Falling?"))) << "rising, y " << y;
        }
        lastY = y;
    }
    EXPECT_TRUE(fell);
}

// Floating without gravity: the test moves the player. A speed set before a
// step moves it in that step's physics, before the handlers read y.
std::unique_ptr<KitBench> floatingStill() {
    KitSetup s = kit::wholeKit();
    // This ground choice also makes build() set the gravity to 0, so a speed the test sets is not
    // changed by falling.
    s.ground = Ground::Nothing;
    auto kit = std::make_unique<KitBench>(s);
    // The first step compares with "Old Y" 0; the second settles it.
    kit->step(2);
    // Confirms that the settling worked. Every caller starts from a player that is in the air but
    // not falling.
    EXPECT_FALSE(truthy(kit->value("Is Falling?")));
    return kit;
}

TEST(Falling, MovingDownAwayFromTheGroundHeightInTheAir) {
    struct Case {
        const char* what;
        std::vector<double> vy;  // per step; 10 moves 1 px in a step
        std::vector<std::pair<std::string, rt::Dynamic>> values;
        bool falling;
        int fallRequests;
    };
    // At y 120 with the ground height 0: any move down is a fall.
    const Case cases[] = {
        {"moving down", {10, 10, 10}, {}, true, 3},
        {"moving down, then still", {10, 10, 0, 0}, {}, false, 2},
        {"moving down, then up", {10, 10, -10, -10}, {}, false, 2},
        {"still", {0, 0}, {}, false, 0},
        {"wall sliding", {10, 10, 10}, {{"Is Wall Sliding?", true}}, false, 0},
        {"wall sliding as text", {10, 10, 10}, {{"Is Wall Sliding?", "true"}}, false, 0},
        {"wall sliding as a number", {10, 10, 10}, {{"Is Wall Sliding?", 1}}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kit = floatingStill();
        // Set after the settling steps and before the first move, so the value is in place for
        // every step that counts.
        for (const auto& [name, v] : c.values) kit->setValue(name, v);
        // Drops what the settling steps logged. fallRequests then covers only the steps driven by
        // vy.
        kit->bench().log().clear();
        for (double vy : c.vy) {
            kit->player()->setYVelocity(vy);
            kit->step();
        }
        // The flag is the state after the last step, the count a sum over all of them: {10, 10, 0,
        // 0} gives two requests and ends with false.
        EXPECT_EQ(kit->value("Is Falling?"), rt::Dynamic(c.falling));
        EXPECT_EQ(requestsOf(*kit, "Fall R"), c.fallRequests);
    }
}

// "Old Y" is written in the air only: back in the air, the first step
// compares with the last step in the air before, not with the ground.
TEST(Falling, BackInTheAirTheFirstStepComparesWithTheLastStepInTheAirBefore) {
    auto kit = floatingStill();
    kit->player()->setYVelocity(10);
    // With no gravity the speed set once lasts for all three steps, which carry the player 3 px
    // down.
    kit->step(3);
    ASSERT_TRUE(truthy(kit->value("Is Falling?")));
    // Height of the last step in the air. The steps on the ground below must leave it alone.
    const double airY = kit->attribute("Falling", "Old Y").toFloat();
    // Carried up on the ground, then a pixel down in the last ground step.
    for (double vy : {-30.0, -30.0, -30.0, -30.0, -30.0, 10.0}) {
        // Five steps at -30 lift the player 3 px each and the last lowers it 1 px, so it ends 14
        // px above airY.
        kit->player()->setYVelocity(vy);
        // The made-up contact from below stands in for a floor. It is given before every step,
        // since the scene has nothing to stand on.
        kit->touch({.fromBottom = true, .normalsY = {1}});
        kit->step();
        ASSERT_TRUE(truthy(kit->value("On Ground?")));
        EXPECT_EQ(kit->attribute("Falling", "Ground Y").toFloat(), kit->player()->getY());
    }
    EXPECT_EQ(kit->attribute("Falling", "Old Y").toFloat(), airY);
    // Being on the ground does not reset the flag. It keeps the value of the last step in the air.
    EXPECT_TRUE(truthy(kit->value("Is Falling?")));
    // Without a touch this step is in the air, and the speed of 10 still moves the player down.
    // Compared with the last ground step that would be a fall, but against airY the player is
    // still higher.
    kit->step();
    EXPECT_LT(kit->player()->getY(), airY);
    EXPECT_FALSE(truthy(kit->value("Is Falling?")));
}

TEST(Ducking, TheDuckKeyInTheAirShowsOverTheFallingAnimation) {
    auto kit = floatingStill();
    kit->player()->setYVelocity(10);
    kit->step(3);
    ASSERT_TRUE(truthy(kit->value("Is Falling?")));
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Fall R");
    kit->bench().press("Down");
    kit->step();
    EXPECT_TRUE(truthy(kit->value("Is Ducking?")));
    // Both flags are true at once, so the next check decides which of the two requests wins.
    EXPECT_TRUE(truthy(kit->value("Is Falling?")));
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Duck R");
    kit->bench().release("Down");
    // Cleared after the release and before the step, so the one clearing counted below comes from
    // the first step with the key up.
    kit->bench().log().clear();
    kit->step();
    EXPECT_FALSE(truthy(kit->value("Is Ducking?")));
    EXPECT_EQ(clearings(*kit, "Ducking"), 1);
    // The clearing step is not enough to show the falling animation again, so one more step is run
    // before looking.
    kit->step();
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Fall R");
}

TEST(Ducking, OnTheGroundWalkingNeitherTurnsNorPushes) {
    KitBench kit(kit::wholeKit());
    kit.step(10);
    ASSERT_TRUE(truthy(kit.value("On Ground?")));
    kit.bench().press("Down");
    // One step with Down alone makes the player duck before Left is pressed, so Left always meets
    // a ducking player.
    kit.step();
    kit.bench().press("Left");
    kit.bench().log().clear();
    kit.step(5);
    EXPECT_TRUE(truthy(kit.value("Is Ducking?")));
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(true));
    // One request for each of the five steps since the log was cleared, still facing right
    // although Left is held.
    EXPECT_EQ(requestsOf(kit, "Duck R"), 5);
    EXPECT_EQ(requestsOf(kit, "Walk L"), 0);
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Duck R");
    EXPECT_NEAR(kit.player()->getXVelocity(), 0, 1e-6);
}

}  // namespace

}  // namespace falling_ducking_test
