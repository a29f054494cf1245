// Running: the run key raises walking's acceleration and maximum in two
// stages through walking's blocks and gives walking its values back when it
// is let go; the running, full-running and slipping animations.

#include "KitGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace running_test {

namespace {

using kit::KitBench;
using kit::KitSetup;

double walkAccel(KitBench& kit) { return kit.say("Walking", "_customBlock_GetWalkAccel").toFloat(); }
double walkMax(KitBench& kit) { return kit.say("Walking", "_customBlock_GetMaxWalkSpeed").toFloat(); }

// Requests for one category since the log was cleared.
std::vector<std::string> requestsFor(KitBench& kit, const std::string& category) {
    std::vector<std::string> out;
    for (const auto& [animation, cat] : kit.requests())
        if (cat == category) out.push_back(animation);
    return out;
}

int clearings(KitBench& kit, const std::string& category) {
    int n = 0;
    for (const auto& r : kit.bench().log().all({.kind = "message", .action = "say", .name = "_customBlock_ClearAnimCat"})) {
        auto args = r.value.asArray();
        if (args && args->length() == 1 && args->get(0).toString() == category) ++n;
    }
    return n;
}

// The whole kit standing on the floor.
std::unique_ptr<KitBench> standing(KitSetup s = kit::wholeKit()) {
    auto kit = std::make_unique<KitBench>(s);
    kit->step(10);
    EXPECT_EQ(kit->value("On Ground?"), rt::Dynamic(true));
    return kit;
}

// The whole kit floating without gravity, standing by a contact from below
// before each step, with walking prevented from pushing (the test keeps the
// facing): the handlers read the speed exactly as set.
struct Held {
    explicit Held(KitSetup s = kit::wholeKit()) {
        s.ground = kit::Ground::Nothing;
        s.changes.push_back({178, {{"Prevent Walking?", true}}});
        kit = std::make_unique<KitBench>(s);
        step(0, 2);
    }
    void step(double vx, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            kit->player()->setXVelocity(vx);
            kit->touch({.fromBottom = true, .normalsY = {1}});
            kit->step();
            EXPECT_EQ(kit->value("On Ground?"), rt::Dynamic(true));
        }
    }
    void startRun(bool right = true) {
        kit->setValue("Facing Right?", right);
        kit->bench().press("Run");
        kit->bench().press(right ? "Right" : "Left");
        step(0);
        EXPECT_EQ(walkMax(*kit), 25);
    }
    std::unique_ptr<KitBench> kit;
};

TEST(Running, ARunStartsReachesFullSpeedAndGivesWalkingItsValuesBack) {
    auto kit = standing();
    EXPECT_EQ(walkAccel(*kit), 85);
    EXPECT_EQ(walkMax(*kit), 20);
    kit->bench().press("Run");
    kit->bench().press("Right");
    kit->bench().log().clear();
    kit->step();
    EXPECT_EQ(walkAccel(*kit), 100);
    EXPECT_EQ(walkMax(*kit), 25);
    EXPECT_EQ(kit->value("Is Running?"), rt::Dynamic(true));
    EXPECT_EQ(kit->attribute("Running", "Old Accel").toFloat(), 85);
    EXPECT_EQ(kit->attribute("Running", "Old Max Speed").toFloat(), 20);
    kit->bench().log().clear();
    kit->step();
    EXPECT_EQ(requestsFor(*kit, "Running"), std::vector<std::string>{"Run R"});
    kit->step(2);
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Run R");

    // Letting the direction go ends the running state, not the run.
    kit->bench().release("Right");
    kit->bench().log().clear();
    kit->step();
    EXPECT_EQ(kit->value("Is Running?"), rt::Dynamic(false));
    EXPECT_EQ(kit->attribute("Running", "At Full Speed?"), rt::Dynamic(false));
    EXPECT_EQ(clearings(*kit, "Running"), 1);
    EXPECT_EQ(walkAccel(*kit), 100);
    EXPECT_EQ(walkMax(*kit), 25);

    // Letting the run key go gives walking its own values back at once.
    kit->bench().press("Right");
    kit->step();
    kit->bench().release("Run");
    kit->bench().log().clear();
    kit->step();
    EXPECT_EQ(walkAccel(*kit), 85);
    EXPECT_EQ(walkMax(*kit), 20);
    EXPECT_EQ(kit->value("Is Running?"), rt::Dynamic(false));
    EXPECT_EQ(kit->attribute("Running", "Elapsed Time").toFloat(), 0);
    EXPECT_EQ(kit->attribute("Running", "Key Released?"), rt::Dynamic(true));
    EXPECT_GE(clearings(*kit, "Running"), 1);
    EXPECT_TRUE(requestsFor(*kit, "Running").empty());
}

TEST(Running, FortyCountedStepsAtTheMiddleSpeedReachTheFullStage) {
    Held held;
    KitBench& kit = *held.kit;
    held.startRun();
    held.step(30);
    EXPECT_EQ(kit.attribute("Running", "Elapsed Time").toFloat(), 1);
    held.step(30, 38);
    EXPECT_EQ(kit.attribute("Running", "Elapsed Time").toFloat(), 39);
    EXPECT_EQ(walkMax(kit), 25);
    EXPECT_EQ(kit.attribute("Running", "At Full Speed?"), rt::Dynamic(false));
    held.step(30);
    EXPECT_EQ(walkMax(kit), 35);
    EXPECT_EQ(kit.attribute("Running", "At Full Speed?"), rt::Dynamic(true));
    kit.bench().log().clear();
    held.step(30, 2);
    EXPECT_EQ(requestsFor(kit, "Running"), (std::vector<std::string>{"Full Run R", "Full Run R"}));
    EXPECT_EQ(testsupport::ScriptBench::view(kit.player()).animation, "Full Run R");
    // Between the two stages the maximum is sent again in every step; at
    // the full speed or above it is not.
    const auto sends = [&] {
        return kit.bench().log().all({.kind = "message", .action = "say", .name = "_customBlock_MaxWalkSpeed"}).size();
    };
    kit.bench().log().clear();
    held.step(30, 3);
    EXPECT_EQ(sends(), 3u);
    kit.bench().log().clear();
    held.step(35, 3);
    EXPECT_EQ(sends(), 0u);
    // Below the middle speed the stage goes, and comes back with the count.
    held.step(20);
    EXPECT_EQ(kit.attribute("Running", "At Full Speed?"), rt::Dynamic(false));
    kit.bench().log().clear();
    held.step(20);
    EXPECT_EQ(requestsFor(kit, "Running"), std::vector<std::string>{"Run R"});
    held.step(-25);
    EXPECT_EQ(kit.attribute("Running", "At Full Speed?"), rt::Dynamic(true));
    EXPECT_EQ(walkMax(kit), 35);
}

// The data files keep numbers in single precision: 0.4 s written in the
// content is a hair over 0.4, and the full stage comes one step later.
TEST(Running, ATimeToMaxSpeedFromTheContentIsSinglePrecision) {
    KitSetup s = kit::wholeKit();
    s.changes = {{110, {{"Time To Max Speed", 0.4}}}};
    Held held(s);
    held.startRun();
    held.step(30, 40);
    EXPECT_EQ(walkMax(*held.kit), 25);
    held.step(30);
    EXPECT_EQ(walkMax(*held.kit), 35);
}

TEST(Running, TheRunKeyInTheAirStartsNoRunUntilTheFirstStepOnTheGround) {
    KitSetup s = kit::wholeKit();
    s.playerY = 20;
    KitBench kit(s);
    kit.step();
    ASSERT_NE(kit.value("On Ground?"), rt::Dynamic(true));
    kit.bench().press("Run");
    kit.bench().press("Right");
    kit.step();
    EXPECT_EQ(kit.value("Is Running?"), rt::Dynamic(true));
    EXPECT_EQ(walkAccel(kit), 85);
    EXPECT_EQ(walkMax(kit), 20);
    EXPECT_EQ(kit.attribute("Running", "Key Released?"), rt::Dynamic(true));
    int landed = 0;
    for (int i = 1; i <= 200 && !landed; ++i) {
        kit.step();
        if (kit.value("On Ground?") == rt::Dynamic(true)) {
            landed = i;
        } else {
            ASSERT_EQ(walkAccel(kit), 85) << "step " << i;
        }
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(walkAccel(kit), 100);
    EXPECT_EQ(walkMax(kit), 25);
    EXPECT_EQ(kit.attribute("Running", "Key Released?"), rt::Dynamic(false));
}

TEST(Running, SlippingWhileStillMovingAgainstTheHeldDirection) {
    struct Case {
        const char* what;
        bool right;
        double vx;
        bool canSlide;
        const char* animation;
    };
    const Case cases[] = {
        {"right at -1", true, -1, true, "Slip R"},
        {"right at -0.99", true, -0.99, true, "Run R"},
        {"right at -5, no sliding", true, -5, false, "Run R"},
        {"left at 1", false, 1, true, "Slip L"},
        {"left at 0.99", false, 0.99, true, "Run L"},
        {"left at 3", false, 3, true, "Slip L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitSetup s = kit::wholeKit();
        s.changes = {{110, {{"Can Slide?", c.canSlide}}}};
        Held held(s);
        held.startRun(c.right);
        held.kit->bench().log().clear();
        held.step(c.vx);
        EXPECT_EQ(requestsFor(*held.kit, "Running"), std::vector<std::string>{c.animation});
    }
}

TEST(Running, TheCounterStopsBelowTheMiddleSpeedAndGoesOnFromWhereItWas) {
    Held held;
    held.startRun();
    held.step(30, 10);
    EXPECT_EQ(held.kit->attribute("Running", "Elapsed Time").toFloat(), 10);
    held.step(24.9, 5);
    held.step(-24.9, 2);
    EXPECT_EQ(held.kit->attribute("Running", "Elapsed Time").toFloat(), 10);
    held.step(25, 1);
    held.step(-27, 2);
    EXPECT_EQ(held.kit->attribute("Running", "Elapsed Time").toFloat(), 13);
    EXPECT_EQ(walkMax(*held.kit), 25);
}

TEST(Running, PreventRunningDoesNothingAtAll) {
    KitSetup s = kit::wholeKit();
    s.changes = {{110, {{"Prevent Running?", true}}}};
    auto kit = standing(s);
    kit->bench().log().clear();
    kit->bench().press("Run");
    kit->bench().press("Right");
    for (int i = 0; i < 60; ++i) {
        kit->player()->setXVelocity(30);
        kit->step();
    }
    kit->bench().release("Run");
    kit->bench().release("Right");
    kit->step(3);
    EXPECT_TRUE(kit->value("Is Running?").isNull());
    EXPECT_EQ(walkAccel(*kit), 85);
    EXPECT_EQ(walkMax(*kit), 20);
    EXPECT_EQ(kit->attribute("Running", "Elapsed Time").toFloat(), 0);
    EXPECT_EQ(kit->attribute("Running", "Key Released?"), rt::Dynamic(true));
    EXPECT_TRUE(requestsFor(*kit, "Running").empty());
    EXPECT_EQ(clearings(*kit, "Running"), 0);
}

// Walking answers nothing while disabled: the run saves 0 and 0 and gives
// walking exactly that back at its end.
TEST(Running, WalkingDisabledAtTheRunStartGetsZeroAtTheRunEnd) {
    auto kit = standing();
    kit->player()->behaviors->disableBehavior("Walking");
    kit->bench().press("Run");
    kit->bench().press("Right");
    kit->step();
    EXPECT_EQ(kit->attribute("Running", "Old Accel").toFloat(), 0);
    EXPECT_EQ(kit->attribute("Running", "Old Max Speed").toFloat(), 0);
    kit->player()->behaviors->enableBehavior("Walking");
    kit->step(3);
    kit->bench().release("Run");
    kit->step();
    EXPECT_EQ(walkAccel(*kit), 0);
    EXPECT_EQ(walkMax(*kit), 0);
}

}  // namespace

}  // namespace running_test
