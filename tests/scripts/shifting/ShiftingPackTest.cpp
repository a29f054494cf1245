// The shifting levels on the game's own pack: the first fire level's
// platforms burn about a second into the first cycle and are idle again
// three seconds in; the water level's tiles and the switched level's
// switch, flames and lava are there and answer as the scripts expect.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

TEST(ShiftingPack, TheFirstFireLevelsPlatformsBurnThenIdle) {
    ScriptBench bench({.game = &pack(), .scene = 45});
    const auto tiles = bench.actorsOfType(787);
    ASSERT_FALSE(tiles.empty());
    bench.run(1700 + 1100);
    for (const auto& t : bench.actorsOfType(787)) EXPECT_EQ(t->getAnimation(), "Burn");
    for (const auto& t : bench.actorsOfType(789)) EXPECT_EQ(t->getAnimation(), "Burn");
    bench.run(2000);
    for (const auto& t : bench.actorsOfType(787)) EXPECT_EQ(t->getAnimation(), "Idle");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 786, .channel = 3}));
}

TEST(ShiftingPack, TheSwitchedFireLevelStartsAtItsSwitch) {
    ScriptBench bench({.game = &pack(), .scene = 49});
    bench.step();
    auto sw = bench.actorOfType(845);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(sw && player);
    bench.run(3000);
    EXPECT_NE(bench.actorOfType(787)->getAnimation(), "Grow");
    bench.collide(sw, player, {});
    EXPECT_EQ(sw->getAnimation(), "2");
    EXPECT_EQ(bench.actorOfType(787)->getAnimation(), "Grow");
    EXPECT_EQ(bench.actorOfType(843)->getAnimation(), "2");
    bench.run(1010);
    EXPECT_NEAR(bench.actorOfType(841)->getYVelocity(), -0.6, 1e-6);
}

TEST(ShiftingPack, TheWaterLevelShiftsAndItsWheelLowersTheWater) {
    ScriptBench bench({.game = &pack(), .scene = 33});
    bench.run(1510);
    EXPECT_EQ(bench.actorOfType(727)->getAnimation(), "3");
    auto wheel = bench.actorOfType(751);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(wheel && player);
    bench.collide(wheel, player, {});
    EXPECT_EQ(wheel->getAnimation(), "2");
    bench.run(5100);
    for (const auto& water : bench.actorsOfType(725)) EXPECT_NEAR(water->getY(), 264, 0.5);
}

}  // namespace
