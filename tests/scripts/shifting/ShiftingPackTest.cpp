// The shifting levels on the game's own pack: the first fire level's
// platforms burn about a second into the first cycle and are idle again
// three seconds in; the water level's tiles and the switched level's
// switch, flames and lava are there and answer as the scripts expect; the
// water secret waits for the player at its start; the twin switch drives
// its level's parts; the fire shifts burn only while burning, the lava and
// the water kill.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shifting_pack_test {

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

// Lava in the ground would stay put (a simple move that meets a solid
// stops): the level's lava lies in pits and rises out of them.
TEST(ShiftingPack, TheSwitchedFireLevelsLavaRisesOutOfItsPits) {
    ScriptBench bench({.game = &pack(), .scene = 49});
    bench.step();
    auto sw = bench.actorOfType(845);
    auto player = bench.actorOfType(473);
    const auto lava = bench.actorsOfType(841);
    ASSERT_TRUE(sw && player && !lava.empty());
    std::vector<double> before;
    for (const auto& l : lava) before.push_back(l->getY());
    bench.collide(sw, player, {});
    bench.run(3000);
    // Two seconds at 0.6 tenths of a pixel per step.
    for (std::size_t i = 0; i < lava.size(); ++i) EXPECT_NEAR(before[i] - lava[i]->getY(), 12, 1.5) << "lava " << i;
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

TEST(ShiftingPack, TheWaterSecretWaitsForThePlayerToWalkIntoItsStart) {
    using com::tessary::behavior::ScriptActors;
    ScriptBench bench({.game = &pack(), .scene = 41});
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player && ScriptActors::getRegion(0) && ScriptActors::getRegion(1));
    bench.run(3100);
    const std::string resting = bench.actorOfType(727)->getAnimation();
    EXPECT_NE(resting, "3") << "no cycle before the player walks in";
    // Into the start region, on the floor.
    player->setX(66);
    bench.step(2);
    EXPECT_FALSE(ScriptActors::getRegion(0)) << "the start region is removed once entered";
    bench.run(1500);
    EXPECT_EQ(bench.actorOfType(727)->getAnimation(), "3");
    EXPECT_TRUE(ScriptActors::getRegion(1));
}

TEST(ShiftingPack, TheTwinSwitchLevelsSwitchDrivesItsParts) {
    ScriptBench bench({.game = &pack(), .scene = 48});
    bench.step();
    auto sw = bench.actorOfType(528);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(sw && player && bench.actorOfType(526) && bench.actorOfType(537) && bench.actorOfType(539) && bench.actorOfType(960));
    bench.log().clear();
    bench.collide(sw, player, {});
    EXPECT_EQ(sw->getAnimation(), "2");
    EXPECT_EQ(bench.actorOfType(526)->getAnimation(), "2");
    EXPECT_EQ(bench.actorOfType(537)->getAnimation(), "2");
    const auto shouts = bench.log().all({.kind = "message", .action = "shout"});
    ASSERT_EQ(shouts.size(), 2u) << bench.log().text();
    EXPECT_EQ(shouts[0].name, "_customEvent_Move");
    EXPECT_EQ(shouts[0].id, bench.actorOfType(539)->ID);
    EXPECT_EQ(shouts[1].name, "_customEvent_Change");
    EXPECT_EQ(shouts[1].id, bench.actorOfType(960)->ID);
}

TEST(ShiftingPack, AFireShiftBurnsOnlyWhileBurning) {
    // The player stood in a fire shift's box: while it idles nothing
    // touches (no shape), while it burns its shape kills.
    ScriptBench bench({.game = &pack(), .scene = 45});
    auto player = bench.actorOfType(473);
    auto fire = bench.actorOfType(787);
    ASSERT_TRUE(player && fire);
    bench.step(5);
    player->setX(fire->getX());
    player->setY(fire->getY() - 4);
    player->setYVelocity(0);
    const testsupport::RecordMatch burn{.kind = "message", .name = "_customEvent_Burn"};
    bench.step(20);
    EXPECT_EQ(fire->getAnimation(), "Idle");
    EXPECT_TRUE(bench.log().hasNone(burn));
    // "Burn" from 1.9 s to 3.69 s of the first cycle.
    while (bench.time() < 2000) {
        player->setX(fire->getX());
        player->setY(fire->getY() - 4);
        player->setYVelocity(0);
        bench.step();
    }
    EXPECT_EQ(fire->getAnimation(), "Burn");
    EXPECT_TRUE(bench.log().has(burn));
}

TEST(ShiftingPack, TheLavaAndTheWaterKillThePlayer) {
    struct Case {
        int scene, surface;
        const char* event;
    };
    for (const Case& c : {Case{49, 841, "_customEvent_Lava"}, Case{33, 725, "_customEvent_Drown"}}) {
        SCOPED_TRACE(c.event);
        ScriptBench bench({.game = &pack(), .scene = c.scene});
        bench.step();
        auto surface = bench.actorOfType(c.surface);
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(surface && player);
        bench.collide(surface, player, {.top = true});
        EXPECT_TRUE(bench.log().has({.kind = "message", .name = c.event, .id = player->ID}));
    }
}

}  // namespace

}  // namespace shifting_pack_test
