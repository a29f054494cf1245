// Slowdown: the factor the horizontal speed keeps per step, by ground,
// direction keys and ducking; on the ground with a key held only the speed
// above walking's maximum is braked.

#include "KitGame.h"

#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace slowdown_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// The whole kit floating without gravity: the test says where the ground is
// with a contact from below before each step, and no floor rubs.
KitSetup floating() {
    KitSetup s = kit::wholeKit();
    s.ground = Ground::Nothing;
    return s;
}

TEST(Slowdown, TheFactorKeptPerStep) {
    struct Case {
        const char* what;
        bool onGround;
        const char* key;  // held direction, or null
        bool duck;
        double vx;
        double after;
        std::vector<std::pair<std::string, rt::Dynamic>> values{};
    };
    const Case cases[] = {
        {"ground, no key", true, nullptr, false, 10, 9},
        {"ground, no key, moving left", true, nullptr, false, -10, -9},
        {"air, no key", false, nullptr, false, 10, 9.9},
        {"ducking on the ground", true, nullptr, true, 10, 9.75},
        {"ducking on the ground, key held", true, "Right", true, 10, 9.75},
        {"ducking in the air, no key", false, nullptr, true, 10, 9.75},
        {"key in the air", false, "Right", false, 30, 29.25},
        {"key on the ground above walking's maximum", true, "Right", false, 30, 27},
        {"key on the ground at walking's maximum", true, "Right", false, 20, 20},
        {"key on the ground, left above the maximum", true, "Left", false, -30, -27},
        {"slope sliding, ground, no key", true, nullptr, false, 10, 10, {{"Is Slope Sliding?", true}}},
        {"slope sliding, air, no key", false, nullptr, false, 10, 10, {{"Is Slope Sliding?", "true"}}},
        {"slope sliding, ducking", true, nullptr, true, 10, 10, {{"Is Slope Sliding?", true}}},
        {"slope sliding as a number", true, nullptr, false, 10, 9, {{"Is Slope Sliding?", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitBench kit(floating());
        auto& p = *kit.player();
        const auto ground = [&] {
            if (c.onGround) kit.touch({.fromBottom = true, .normalsY = {1}});
        };
        ground();
        kit.step();
        // Jumping's own damping in the air stays out of the way.
        kit.setAttribute("Jumping", "_AirSlowdown", true);
        if (c.duck) {
            kit.bench().press("Down");
            ground();
            kit.step();
            ASSERT_EQ(kit.value("Is Ducking?"), rt::Dynamic(true));
        }
        if (c.key) kit.bench().press(c.key);
        for (const auto& [name, v] : c.values) kit.setValue(name, v);
        kit.setValue("Facing Right?", c.vx > 0);
        p.setXVelocity(c.vx);
        ground();
        kit.step();
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(c.onGround));
        // The body keeps its speed as a float.
        EXPECT_NEAR(p.getXVelocity(), c.after, 1e-5);
    }
}

// During a run walking's maximum is the running one: the running speed
// goes through unbraked.
TEST(Slowdown, ARunsMaximumLetsTheRunningSpeedThrough) {
    KitBench kit(floating());
    auto& p = *kit.player();
    const auto ground = [&] { kit.touch({.fromBottom = true, .normalsY = {1}}); };
    ground();
    kit.step();
    kit.bench().press("Run");
    kit.bench().press("Right");
    ground();
    kit.step();
    ASSERT_EQ(kit.say("Walking", "_customBlock_GetMaxWalkSpeed").toFloat(), 25);
    // At the maximum walking pushes no more; its last push lands in this step.
    p.setXVelocity(25);
    ground();
    kit.step();
    p.setXVelocity(25);
    ground();
    kit.step();
    EXPECT_NEAR(p.getXVelocity(), 25, 1e-5);
    p.setXVelocity(30);
    ground();
    kit.step();
    EXPECT_NEAR(p.getXVelocity(), 27, 1e-5);
}

}  // namespace

}  // namespace slowdown_test
