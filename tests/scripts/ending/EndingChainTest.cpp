// The chain of scenes after the final boss: the rain of 77, the closing
// scene 79 and its region, the finish of 87 with its mark and save, the
// pause 24, first and second time through.

#include "EndingGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ending_chain_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

const int DEBRIS[] = {1028, 1030, 1046, 1048};

// Builds a fresh array on each call, so one run's mark cannot show up in another run's list.
rt::Dynamic listOf(std::initializer_list<int> values) {
    auto a = std::make_shared<rt::Array>();
    for (int v : values) a->push(rt::Dynamic(v));
    return rt::Dynamic(a);
}

// Starts a bench in the given scene with the given progress list and bundles the questions the
// tests ask of its log. A null game means the shared content. A folder passed in must outlive the
// run, since the bench gets only its address.
struct EndingRun {
    explicit EndingRun(int scene, std::initializer_list<int> list = {}, testsupport::ContentFolder* game = nullptr)
        : bench(BenchSetup{.game = game ? game : &endingtest::endingGame(), .scene = scene, .attributes = {{"Levels Completed List", listOf(list)}}}) {}
    // Asks before it steps, so a condition that already holds returns the current time without a
    // step. The limit counts from now, not from the start: at time 1500 a limit of 12000 ends at
    // 13500. The condition is asked once more at the end, and -1 means it never held.
    int until(const std::function<bool()>& done, int limit = 100000) {
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (done()) return bench.time();
        return done() ? bench.time() : -1;
    }
    // Null until a switch is logged, so tests assert it before they read the fields.
    const testsupport::BenchRecord* switched() { return bench.log().find({.kind = "switch"}); }
    int switches() { return int(bench.log().all({.kind = "switch"}).size()); }
    std::string list() { return bench.engine().getGameAttribute("Levels Completed List").toString(); }
    // The step between press and release lets the scene see the key held for one update. Without
    // it both events would fall into the same step. A tap therefore costs two steps of bench time.
    void tapEsc() {
        bench.keyDown(SDLK_ESCAPE);
        bench.step();
        bench.keyUp(SDLK_ESCAPE);
        bench.step();
    }
    // An actor that comes out of the pool is logged as reused and not as created, so both are
    // added up. Counting one alone would miss pieces.
    int created(int type) { return int(bench.log().all({.kind = "actor", .action = "created", .id = type}).size()) +
                                   int(bench.log().all({.kind = "actor", .action = "reused", .id = type}).size()); }
    ScriptBench bench;
};

// The id is the "aid" given in the scene's content: in scene 79, 2 is the actor of type 700 that
// starts at (100, 20). Null when the actor found is no Actor.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

TEST(EndingRain, TheQuakeTheRainOfFortyPiecesTheStopAndTheWayToTheDialogue) {
    EndingRun run(77);
    // No step has run yet, so this pause belongs to the start of the scene itself.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    const int quake = run.until([&] { return run.bench.log().find({.kind = "sound", .action = "play", .id = 1050}) != nullptr; });
    EXPECT_EQ(quake, 1500);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 1050, .channel = 0}));
    const auto* shake = run.bench.log().find({.kind = "shake"});
    ASSERT_TRUE(shake);
    EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.01);
    EXPECT_DOUBLE_EQ(shake->seconds, 6.0);
    // The limit counts from the quake at 1500 and so reaches 13500, well past the switch expected
    // near 10500.
    run.until([&] { return run.switches() > 0; }, 12000);
    const auto* sw = run.switched();
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 78);
    EXPECT_NEAR(sw->time, 10500, 30);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 2.0);
    // Ten runs from 2000 to 6500, four pieces each, inside the margins.
    int pieces = 0;
    // Later pieces may be earlier ones handed back by the pool, so reused records count as well.
    // Other actors are left out by type.
    for (const auto& r : run.bench.log().records()) {
        if (r.kind != "actor" || (r.action != "created" && r.action != "reused")) continue;
        bool debris = false;
        for (int t : DEBRIS) debris |= r.id == t;
        if (!debris) continue;
        ++pieces;
        EXPECT_GE(r.time, 1990);
        EXPECT_LE(r.time, 6500);
        // The stage is 320 wide, so 20 to 300 keeps a margin of 20 on either side.
        EXPECT_GE(r.x, 20);
        EXPECT_LE(r.x, 300);
        EXPECT_EQ(r.layer, 0);
    }
    // Ten runs half a second apart, at 2000, 2500 and so on up to 6500, times four pieces.
    EXPECT_EQ(pieces, 40);
    EXPECT_EQ(run.bench.log().all({.kind = "shake"}).size(), 1u) << "the rain itself does not shake";
    EXPECT_EQ(run.bench.log().all({.kind = "sound", .action = "play"}).size(), 1u) << "nor play";
}

TEST(EndingRain, APieceFallsWithItsOwnSpeedAndNoGravityInTheOrderOfTheDrop) {
    EndingRun run(77);
    // 1048 is the last of the four in a drop, so once it is there the other three are too, and the
    // first drop is complete.
    run.until([&] { return !run.bench.actorsOfType(1048).empty(); }, 3000);
    std::vector<int> order;
    for (const auto& r : run.bench.log().records())
        if (r.kind == "actor" && r.action == "created") order.push_back(r.id);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{1030, 1028, 1046, 1048}));
    struct Range { int type; double lo, hi; };
    // Each type has its own bounds for the falling speed. The ranges overlap, so they check the
    // speed of a piece and could not tell one type from another.
    for (const Range& r : {Range{1030, 12, 20}, Range{1028, 10, 17}, Range{1046, 10, 16}, Range{1048, 10, 16}}) {
        auto piece = run.bench.actorOfType(r.type);
        ASSERT_TRUE(piece);
        EXPECT_GE(piece->getYVelocity(), r.lo);
        EXPECT_LE(piece->getYVelocity(), r.hi);
        EXPECT_TRUE(piece->ignoresGravity());
    }
}

TEST(EndingRain, WithTheStopSetBeforehandNothingDropsAndTheSceneStillLeaves) {
    EndingRun run(77);
    run.bench.step();
    // Set after the first step and long before the first drop at 2000, so that not even one run
    // gets through.
    run.bench.engine().setValue("Scene 77", "_Ending", rt::Dynamic(true));
    // The switch comes near 10500 with or without the rain, and a limit of 12000 leaves room for
    // it.
    run.until([&] { return run.switches() > 0; }, 12000);
    for (int t : DEBRIS) EXPECT_EQ(run.created(t), 0) << t;
    ASSERT_TRUE(run.switched());
    EXPECT_EQ(run.switched()->id, 78);
}

TEST(EndingClosing, FirstTimeNoSkipTheMusicTheDriftAndTheFinishAfter89Seconds) {
    EndingRun run(79);
    EXPECT_EQ(run.bench.actorsOfType(598).size(), 0u);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 1066, .channel = 0}));
    // The drift sets in about 3000. The checks at 2900 and 3100 enclose that moment: speed 0
    // before it, 2.2 after it.
    run.bench.run(2900);
    for (auto& a : run.bench.actorsOfType(1039)) EXPECT_DOUBLE_EQ(a->getYVelocity(), 0);
    run.bench.run(200);
    for (auto& a : run.bench.actorsOfType(1039)) EXPECT_NEAR(a->getYVelocity(), 2.2, 1e-6);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "camera"})) << "the camera stays";
    // With an empty list there is no button of type 598, and the key alone must not leave the
    // scene.
    run.tapEsc();
    EXPECT_EQ(run.switches(), 0) << "no skip button, no skip";
    // The default limit of 100000 is needed here, since the finish only comes near 89000.
    run.until([&] { return run.switches() > 0; });
    const auto* sw = run.switched();
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->id, 87);
    EXPECT_NEAR(sw->time, 89000, 30);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 3.0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 2.0);
}

TEST(EndingClosing, SecondTimeSkipFadesTheMusicAndGoesStraightToThePause) {
    EndingRun run(79, {43, 1003});
    ASSERT_EQ(run.bench.actorsOfType(598).size(), 1u);
    run.bench.run(1000);
    run.tapEsc();
    const auto* sw = run.switched();
    ASSERT_TRUE(sw) << run.bench.log().text();
    EXPECT_EQ(sw->id, 24);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 1.0);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    // The music is gone after 0.9 seconds, just before the scene has faded out after 1.0.
    const auto* fade = run.bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_TRUE(fade) << run.bench.log().text();
    EXPECT_DOUBLE_EQ(fade->seconds, 0.9);
    // 1200 outlasts the leaving fade of one second but ends about 200 into scene 24, which would
    // itself move on to the title after 1000.
    run.bench.run(1200);
    EXPECT_EQ(run.bench.engine().scene->ID, 24) << "87 is not shown";
    EXPECT_EQ(run.list(), "[43,1003]");
}

TEST(EndingClosing, RegionZeroTakesActorTwoAndNothingElseAndNotWhileDisabled) {
    {
        EndingRun run(79);
        run.bench.step();
        auto stray = placed(3);
        auto leaver = placed(2);
        ASSERT_TRUE(stray && leaver);
        // Both actors are of type 700 and both target points lie inside the region, so only the
        // actor's id can make the difference.
        stray->setXY(150, 110, true);
        run.bench.step(2);
        EXPECT_TRUE(run.bench.log().hasNone({.kind = "actor", .action = "recycled"}));
        leaver->setXY(100, 110, true);
        run.bench.step(2);
        EXPECT_TRUE(run.bench.log().has({.kind = "actor", .action = "recycled", .id = 700}));
        // The stray is still inside the region at this point, so a count of one shows that it was
        // passed over.
        EXPECT_EQ(run.bench.log().all({.kind = "actor", .action = "recycled"}).size(), 1u);
    }
    {
        // A fresh run, because the log of the first already holds a recycled record.
        EndingRun run(79);
        run.bench.step();
        // Done after the first step, so the scene has already started and only its reaction to the
        // region is switched off.
        com::tessary::behavior::Script::disableBehaviorForScene("Scene 79");
        placed(2)->setXY(100, 110, true);
        run.bench.step(2);
        EXPECT_TRUE(run.bench.log().hasNone({.kind = "actor", .action = "recycled"}));
    }
}

TEST(EndingClosing, WithoutRegionZeroTheNullRegionIsTracedOnceAndTheSceneRunsOn) {
    // Content without the region of scene 79. Being static it outlives the run, which keeps only a
    // pointer to it.
    static testsupport::ContentFolder game(endingtest::endingGameJson(false), true);
    EndingRun run(79, {}, &game);
    // Adds 1 for each trace that contains the message. A listener that was tried again in every
    // step would push the count above one.
    int traces = 0;
    for (const auto& r : run.bench.log().all({.kind = "trace"}))
        traces += r.name.find("Error in scripts.SceneEvents_79: Cannot add listener function to null region.") != std::string::npos;
    EXPECT_EQ(traces, 1) << run.bench.log().text(true);
    // The drift at about 3000 comes long after the error, so reaching 2.2 shows that the rest of
    // the scene's start went through.
    run.bench.run(3100);
    for (auto& a : run.bench.actorsOfType(1039)) EXPECT_NEAR(a->getYVelocity(), 2.2, 1e-6);
}

TEST(EndingFinish, FirstTimeTheTimelineTheMarkTheSaveThenThePause) {
    EndingRun run(87);
    EXPECT_EQ(run.bench.actorsOfType(598).size(), 0u);
    // The content of scene 87 places only one actor, of type 700, so these strips are put there by
    // the scene's script.
    EXPECT_EQ(run.bench.actorsOfType(663).size(), 2u);
    EXPECT_EQ(run.bench.actorsOfType(1314).size(), 2u);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 1144, .channel = 0}));
    const int crash = run.until([&] { return run.bench.log().find({.kind = "sound", .action = "play", .id = 548}) != nullptr; }, 6000);
    EXPECT_NEAR(crash, 5500, 20);
    // Matched on the time of the crash as well, since a pause at any other moment would not show
    // that the music stops with it.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0, .time = crash}));
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 0}));
    const int coda = run.until([&] { return run.bench.log().find({.kind = "sound", .action = "play", .id = 1145}) != nullptr; }, 2000);
    EXPECT_NEAR(coda, 6900, 30);
    auto wanderer = placed(1);
    ASSERT_TRUE(wanderer);
    // From about 6900 this leads to about 12900, where the wanderer is under way: past its start
    // at x 20 and short of its end at 122.
    run.bench.run(6000);
    EXPECT_GT(wanderer->getX(), 20);
    EXPECT_LT(wanderer->getX(), 122);
    const int cover = run.until([&] { return !run.bench.actorsOfType(1020).empty(); }, 5000);
    EXPECT_NEAR(cover, 15900, 40);
    // The cover is already up, yet the list is still empty. The mark comes some five seconds
    // later, near the save.
    EXPECT_EQ(run.list(), "[]");
    run.until([&] { return run.switches() > 0; }, 6000);
    const auto* save = run.bench.log().find({.kind = "save"});
    ASSERT_TRUE(save) << run.bench.log().text();
    EXPECT_EQ(save->name, "mySave");
    EXPECT_TRUE(save->ok);
    EXPECT_NEAR(save->time, 20900, 50);
    EXPECT_EQ(run.list(), "[1003]");
    const auto* sw = run.switched();
    EXPECT_EQ(sw->id, 24);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    // It started at (20, 100), so both coordinates have changed by the end.
    EXPECT_DOUBLE_EQ(wanderer->getX(), 122);
    EXPECT_DOUBLE_EQ(wanderer->getY(), 10);
}

TEST(EndingFinish, AFailedFlushStillLeavesAndKeepsTheMark) {
    EndingRun run(87);
    run.bench.failSaves(true);
    run.until([&] { return run.switches() > 0; }, 25000);
    const auto* save = run.bench.log().find({.kind = "save"});
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->ok);
    ASSERT_TRUE(run.switched());
    EXPECT_EQ(run.switched()->id, 24);
    // The mark is made in the game attribute in memory, so it stays for this session even though
    // the save failed.
    EXPECT_EQ(run.list(), "[1003]");
}

TEST(EndingFinish, AProgressListThatIsNoListIsReplacedThenMarkedAndSaved) {
    // EndingRun can only start with a list, so the bench is built directly here, with the plain
    // number 7 in its place.
    testsupport::ScriptBench bench({.game = &endingtest::endingGame(), .scene = 87, .attributes = {{"Levels Completed List", rt::Dynamic(7)}}});
    // The save falls near 20900, so 21000 is just enough to include it.
    bench.run(21000);
    EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").toString(), "[1003]");
    EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
}

TEST(EndingFinish, SecondTimeSkipLeavesWithoutMarkOrSave) {
    EndingRun run(87, {43, 1003});
    ASSERT_EQ(run.bench.actorsOfType(598).size(), 1u);
    run.bench.run(1000);
    run.tapEsc();
    ASSERT_TRUE(run.switched());
    EXPECT_EQ(run.switched()->id, 24);
    EXPECT_DOUBLE_EQ(run.switched()->leave.seconds, 0.5);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    // Covers the leaving fade of 0.5 seconds and the one-second pause in scene 24, so neither
    // scene writes a save on the way out.
    run.bench.run(2000);
    EXPECT_TRUE(run.bench.log().hasNone({.kind = "save"}));
    EXPECT_EQ(run.list(), "[43,1003]");
}

TEST(EndingPause, ASecondThenTheTitleMusicThenTheTitle) {
    EndingRun run(24);
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    const int left = run.until([&] { return run.switches() > 0; }, 3000);
    EXPECT_EQ(left, 1000);
    // Tied to the time of the switch: the title music starts in the same step in which the scene
    // leaves.
    EXPECT_TRUE(run.bench.log().has({.kind = "sound", .action = "loop", .id = 597, .channel = 0, .time = left}));
    EXPECT_EQ(run.switched()->id, 2);
    EXPECT_DOUBLE_EQ(run.switched()->leave.seconds, 0);
    EXPECT_DOUBLE_EQ(run.switched()->enter.seconds, 0.5);
    run.bench.run(1000);
    EXPECT_EQ(run.bench.engine().scene->ID, 2);
}

TEST(EndingChain, TheWholeChainFirstTimeEndsOnTheTitleWithTheMarkSaved) {
    EndingRun run(79);
    // The default limit would be too short. 89000 for the closing scene, 3000 of fade, 20900 for
    // the finish, 500 of fade and 1000 of pause make about 114400. The scene pointer is tested
    // first because the condition is also asked while scenes change.
    run.until([&] { return run.bench.engine().scene && run.bench.engine().scene->ID == 2; }, 120000);
    EXPECT_EQ(run.bench.engine().scene->ID, 2);
    std::vector<int> targets;
    for (const auto& r : run.bench.log().all({.kind = "switch"})) targets.push_back(r.id);
    // Scene 79 is where the bench starts and not the target of a switch, so it is not in the list.
    EXPECT_EQ(targets, (std::vector<int>{87, 24, 2}));
    EXPECT_EQ(run.list(), "[1003]");
    EXPECT_TRUE(run.bench.log().has({.kind = "save", .name = "mySave"}));
}

}  // namespace

}  // namespace ending_chain_test
