// The sink trigger and the sinking platforms: the delayed sink, the glide
// and the death bodies held at a touched platform's top.

#include "MechanismsContent.h"
#include "MechanismsFixture.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace sinking_platforms_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using mechanisms_test::count;
using mechanisms_test::game;
using mechanisms_test::placed;
using testsupport::ScriptBench;

TEST(SinkingPlatforms, TheTriggerSinksEveryPlatform300msLaterBy82PixelsEasingOut) {
    ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
    bench.step();
    auto trigger = placed(30);
    // The starting heights are taken before the touch, so that the drops below are measured from
    // rest.
    const double y0[] = {placed(31)->getY(false), placed(32)->getY(false)};
    bench.log().clear();
    const int t0 = bench.time();
    bench.collide(trigger, placed(1), {.top = true});
    EXPECT_EQ(ScriptBench::view(trigger).animation, "2");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 530, .channel = 3}));
    // A second touch in the same step must add neither a sound nor another round of sink messages.
    bench.collide(trigger, placed(1), {.top = true});
    bench.step();
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 530}), 1) << "once";

    // With the step above, this ends 310 ms after the touch, just past the trigger's timer.
    bench.run(300);
    const auto* rumble = bench.log().find({.kind = "sound", .action = "play", .id = 1244, .channel = 3});
    ASSERT_NE(rumble, nullptr) << bench.log().text();
    EXPECT_NEAR(rumble->time, t0 + 300, 10);
    const auto shakes = bench.log().all({.kind = "shake"});
    ASSERT_EQ(shakes.size(), 2u) << "one per platform";
    EXPECT_DOUBLE_EQ(shakes[0].value.toFloat(), 0.003);
    EXPECT_DOUBLE_EQ(shakes[0].seconds, 3.0);
    EXPECT_EQ(count(bench, {.kind = "message", .name = "_customEvent_Sink"}), 2);

    bench.run(1750);
    // 41 is half of the 82 pixels, so being past it about 1760 ms into the glide, with the rest
    // left for the next 1800, shows the easing.
    for (int i = 0; i < 2; ++i) EXPECT_GT(placed(31 + i)->getY(false) - y0[i], 41) << "fast at first";
    bench.run(1800);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(placed(31 + i)->getY(false) - y0[i], 82, 0.01);
}

TEST(SinkingPlatforms, ATriggerGoneBeforeItsTimerSinksNothing) {
    ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
    bench.step();
    bench.collide(placed(30), placed(1), {.top = true});
    // 200 ms is short of the 300 ms timer, so it is still pending when the trigger goes; the 500
    // after that carry the clock well past it.
    bench.run(200);
    ScriptActors::recycleActor(placed(30));
    bench.run(500);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Sink"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play", .id = 1244}));
}

TEST(SinkingPlatforms, ATouchedPlatformHoldsEveryBodyAtItsTopAndAnUntouchedOneNone) {
    ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
    bench.step();
    auto body = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(511), 1200, 300, 0));
    ASSERT_TRUE(body);
    // These steps show that the body stays at 300 by itself, so a later move must come from the
    // platform.
    bench.step(3);
    EXPECT_NEAR(body->getY(false), 300, 0.001) << "no platform touched";

    auto platform = placed(31);
    bench.collide(platform, placed(2), {.top = true});
    bench.step();
    EXPECT_NEAR(body->getY(false), 300, 0.001) << "another actor does not count";

    bench.collide(platform, placed(1), {.top = true});
    bench.step();
    // Sent straight to the platform, with no trigger and no delay. The body must follow it down,
    // so each step compares with the height the platform has at that moment, less 24 pixels.
    platform->shout("_customEvent_Sink", nullptr);
    for (int i = 0; i < 50; ++i) {
        bench.step();
        EXPECT_NEAR(body->getY(false), platform->getY(false) - 24, 0.001) << i;
    }
    // The hold works on y alone; the body keeps the x it was made with.
    EXPECT_NEAR(body->getX(false), 1200, 0.001);
}

}  // namespace

}  // namespace sinking_platforms_test
