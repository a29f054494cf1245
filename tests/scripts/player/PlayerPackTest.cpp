// The deadly surfaces and the level's doors of the game's own content
// pack: each surface kills the player its own way, each door leads out of
// the level and bursts into stars when the gem sweeps it, and the hall's
// exit (997) answers with its own script alone.

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace player_pack_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

constexpr int GRASS_1 = 4, MECHANISMS = 908;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

std::shared_ptr<Actor> make(int type, double x, double y) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::FRONT));
}

std::size_t made(ScriptBench& bench, int type) {
    return bench.log().all({.kind = "actor", .action = "created", .id = type}).size() +
           bench.log().all({.kind = "actor", .action = "reused", .id = type}).size();
}

TEST(PlayerPack, EachSurfaceOfTheGameKillsThePlayerItsOwnWay) {
    struct Case {
        int surface;
        const char* kind;
        int deathActor;
    };
    const Case cases[] = {{725, "water", 658}, {841, "lava", 784},  {837, "flame", 817}, {839, "flame", 817},
                          {843, "flame", 817}, {948, "beam", 907},  {952, "beam", 907},  {983, "beam", 907},
                          {985, "beam", 907},  {1212, "sand", 1222}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surface) + " " + c.kind);
        ScriptBench bench({.game = &pack(), .scene = GRASS_1});
        bench.step();
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(player);
        // Away from the player: only the contact the test makes counts.
        auto surface = make(c.surface, player->getX() + 200, player->getY());
        ASSERT_TRUE(surface);
        bench.step();
        bench.log().clear();
        bench.collide(surface, player, {.top = true});
        bench.step();
        EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 473})) << bench.log().text();
        EXPECT_EQ(made(bench, c.deathActor), 1u) << bench.log().text();
    }
}

TEST(PlayerPack, TheLevelsDoorsLeadOutAndTheHallsExitHasOnlyItsOwnScript) {
    for (int door : {494, 652, 782, 920, 1200}) {
        SCOPED_TRACE(door);
        ScriptBench bench({.game = &pack(), .scene = GRASS_1});
        bench.step();
        auto player = bench.actorOfType(473);
        auto d = make(door, player->getX() + 200, player->getY());
        ASSERT_TRUE(d);
        bench.step();
        bench.log().clear();
        bench.collide(d, player, {.left = true});
        EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 473})) << bench.log().text();
        EXPECT_EQ(ScriptBench::view(d).animation, "3");
        EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Win", .id = -1}).size(), 1u);
    }
    ScriptBench bench({.game = &pack(), .scene = GRASS_1});
    bench.step();
    auto exit = make(997, 200, 100);
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->behaviors->hasBehavior("Door Behavior")) << "the exit leads to the story, not to the level's win";
}

// On the mechanisms' proving ground over the pack.
TEST(PlayerPack, TheGemSweepsTheDoorsIntoStars) {
    static std::unique_ptr<testsupport::ContentFolder> grounds = testsupport::ProvingGrounds::build();
    ScriptBench bench({.game = grounds.get(), .scene = MECHANISMS});
    bench.step();
    auto gem = bench.actorOfType(492), player = bench.actorOfType(473);
    ASSERT_TRUE(gem && player);
    ASSERT_TRUE(bench.actorOfType(494) && bench.actorOfType(1200));
    bench.log().clear();
    bench.collide(gem, player, {});
    // The gem's own flash and pieces, then each of the two doors' own.
    EXPECT_EQ(made(bench, 958), 3u) << bench.log().text();
    EXPECT_GE(made(bench, 497), 24u);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(494)).animation, "2");
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(1200)).animation, "2");
}

}  // namespace

}  // namespace player_pack_test
