// The fire and sand stories before their treasures (scenes 57 and 107):
// three Continue events, the lava for three seconds while "Spawn Lava"
// holds, and the way out.

#include "DialogueGame.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

namespace lava_story_test {

namespace {

using storytest::DialogueRun;

struct LavaCase {
    int scene;
    int firstPanel, lastPanel;
    int character, drop;
    int next;
};
const LavaCase cases[] = {{57, 882, 888, 886, 890, 58}, {107, 1299, 1295, 1293, 1297, 108}};

std::vector<testsupport::BenchRecord> drops(DialogueRun& run, int type) { return run.bench.log().all({.kind = "actor", .action = "created", .id = type}); }

// Runs scene 57 up to the second panel's press; the time of the Continue2.
int toContinue2(DialogueRun& run) {
    run.pressPanel(882);
    return run.pressPanel(884);
}

TEST(LavaStory, FireTheSecondPanelBringsTheShockTheMoveAndFifteenDrops) {
    DialogueRun run({.scene = 57});
    const int c1 = run.pressPanel(882);
    EXPECT_EQ(run.until([&] { return run.count(884) == 1; }) - c1, 5060);
    const auto* second = run.bench.log().find({.kind = "actor", .action = "created", .id = 884});
    EXPECT_DOUBLE_EQ(second->x, 142);
    EXPECT_DOUBLE_EQ(second->y, 60);
    EXPECT_EQ(run.anim(), "Talk");
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 636, .channel = 0}));

    const int c = run.pressPanel(884);
    EXPECT_EQ(run.until([&] { return run.anim() == "Shock L"; }) - c, 500);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 635, .channel = 0, .time = c + 500}));
    EXPECT_TRUE(run.bench.log().has({.kind = "shake", .time = c + 500}));
    EXPECT_DOUBLE_EQ(run.bench.log().find({.kind = "shake", .time = c + 500})->seconds, 3.0);
    auto character = run.bench.actorOfType(886);
    run.bench.run(1300);
    EXPECT_NEAR(character->getX(), 99, 1.5) << "half way from 150 to 48 over 2.6 s";
    run.at(c, 6000);
    const auto made = drops(run, 890);
    ASSERT_EQ(made.size(), 15u);
    EXPECT_EQ(made.front().time, c + 690);
    EXPECT_EQ(made.back().time, c + 3490);
    for (const auto& d : made) {
        EXPECT_DOUBLE_EQ(d.y, 112);
        EXPECT_GE(d.x, 77);
        EXPECT_LE(d.x, 176);
        EXPECT_EQ(d.layer, 0);
    }
    EXPECT_FALSE(run.bench.engine().scene == nullptr);
    EXPECT_EQ(run.count(888), 1);
    const auto* third = run.bench.log().find({.kind = "actor", .action = "created", .id = 888});
    EXPECT_EQ(third->time, c + 5880);
    EXPECT_DOUBLE_EQ(third->x, 108);
    EXPECT_DOUBLE_EQ(third->y, 48);
}

TEST(LavaStory, TheDropsFollowTheSeed) {
    auto xs = [](std::uint64_t seed) {
        DialogueRun run({.scene = 57}, {.seed = seed});
        const int c = toContinue2(run);
        run.at(c, 4000);
        std::vector<double> out;
        for (const auto& d : drops(run, 890)) out.push_back(d.x);
        return out;
    };
    EXPECT_EQ(xs(3), xs(3));
    EXPECT_NE(xs(3), xs(4));
}

TEST(LavaStory, SpawnLavaOffFromTheContentShakesAndMovesButDropsNothing) {
    for (const LavaCase& k : cases) {
        DialogueRun run({.scene = k.scene, .spawnLava = false});
        int c = 0;
        if (k.scene == 57) {
            c = toContinue2(run);
        } else {
            c = run.pressPanel(k.firstPanel) + 7000;
        }
        run.at(c, 4000);
        EXPECT_TRUE(drops(run, k.drop).empty()) << k.scene;
        EXPECT_EQ(run.bench.log().all({.kind = "shake"}).size(), 2u) << k.scene;
        EXPECT_LT(run.bench.actorOfType(k.character)->getY(), 100) << k.scene;
    }
}

TEST(LavaStory, ContinueTwoTwiceStartsTwoTimersAndBothStop) {
    DialogueRun run({.scene = 57});
    const int c = toContinue2(run);
    run.bench.step(30);
    com::tessary::behavior::Script::shoutToScene("_customEvent_Continue2", nullptr);
    run.at(c, 8000);
    const auto made = drops(run, 890);
    EXPECT_GT(made.size(), 15u);
    EXPECT_LE(made.back().time, c + 3490) << "the first stop ends both";
    run.bench.run(2000);
    EXPECT_EQ(drops(run, 890).size(), made.size());
}

TEST(LavaStory, TheLastPanelLeadsToTheTreasureWithItsMusic) {
    for (const LavaCase& k : cases) {
        DialogueRun run({.scene = k.scene});
        run.pressPanel(k.firstPanel);
        if (k.scene == 57) run.pressPanel(884);
        const int c = run.pressPanel(k.lastPanel);
        const int shock = k.scene == 57 ? 1000 : 800;
        run.at(c, shock);
        EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0, .time = c + shock})) << k.scene;
        EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 2, .time = c + shock})) << k.scene;
        EXPECT_EQ(run.anim(), "Shock L") << k.scene;
        EXPECT_EQ(run.bench.actorOfType(k.character)->getAnimation(), "2") << k.scene;
        run.until([&] { return !run.switches().empty(); }, 4000);
        ASSERT_EQ(run.switches().size(), 1u) << k.scene;
        EXPECT_EQ(run.switches()[0].id, k.next);
        EXPECT_EQ(run.switches()[0].time, c + shock + 2290) << k.scene;
        EXPECT_DOUBLE_EQ(run.switches()[0].leave.seconds, 1.0);
        EXPECT_DOUBLE_EQ(run.switches()[0].enter.seconds, 0.5);
    }
}

TEST(LavaStory, SandTheFirstChainRaisesTheLavaPartItself) {
    DialogueRun run({.scene = 107});
    const int c = run.pressPanel(1299);
    const int shout = run.until([&] { return run.bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Continue2"}).size() == 1; }) - c;
    EXPECT_EQ(shout, 6920);
    run.at(c, shout + 4000);
    const auto made = drops(run, 1297);
    ASSERT_EQ(made.size(), 15u);
    // Continue2 runs inside the chain's timer here, so its step comes a tick early too.
    EXPECT_EQ(made.front().time, c + shout + 680);
    EXPECT_EQ(run.count(1295), 0);
    run.at(c, shout + 4600);
    EXPECT_EQ(run.count(1295), 1);
    const auto* panel = run.bench.log().find({.kind = "actor", .action = "created", .id = 1295});
    EXPECT_DOUBLE_EQ(panel->x, 176);
    EXPECT_DOUBLE_EQ(panel->y, 72);
    EXPECT_NEAR(run.bench.actorOfType(1293)->getY(), 43, 0.5);
    EXPECT_NEAR(run.bench.actorOfType(1293)->getX(), 112, 0.5);
}

TEST(LavaStory, SandWithTwoHeroesShoutsTwice) {
    DialogueRun run({.scene = 107, .heroes = 2});
    run.until([&] { return run.count(1299) == 2; });
    const int c = run.pressPanel(1299);
    run.at(c, 8000);
    // Each panel's shout starts a chain per hero.
    EXPECT_EQ(run.bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Continue2"}).size(), 4u);
}

TEST(LavaStory, SkipPausesAndLoopsTheTreasureMusicWhileTheLavaGoesOnInTheFade) {
    for (const LavaCase& k : cases) {
        DialogueRun run({.scene = k.scene});
        int c = 0;
        if (k.scene == 57) {
            c = toContinue2(run);
        } else {
            c = run.pressPanel(k.firstPanel) + 6920;
        }
        run.at(c, 1000);
        const std::size_t before = drops(run, k.drop).size();
        run.tapEsc();
        const auto sw = run.switches();
        ASSERT_EQ(sw.size(), 1u) << k.scene;
        EXPECT_EQ(sw[0].id, k.next);
        EXPECT_DOUBLE_EQ(sw[0].leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(sw[0].enter.seconds, 0.4);
        run.bench.run(450);
        EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 637, .channel = 0, .time = sw[0].time + 400})) << k.scene;
        EXPECT_GT(drops(run, k.drop).size(), before) << k.scene;
        run.bench.run(2000);
        EXPECT_EQ(run.bench.engine().scene->ID, k.next);
    }
}

}  // namespace

}  // namespace lava_story_test
