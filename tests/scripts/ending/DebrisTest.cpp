// The falling debris takes itself away 200 pixels below the view's top,
// only in the steps in which the engine updates it; the faint decoration
// and the drifting type's unused offset.

#include "EndingGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace debris_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

// Goes through the pool, so the result may be a piece that was recycled before. The cast gives
// null for anything that is not an Actor, which is why tests assert the pointer before they use
// it.
std::shared_ptr<Actor> drop(int type, double y) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), 100, y, Script::FRONT));
}

// Counts over the whole log of the bench, so the number adds up: one piece recycled twice gives 2.
int recycled(ScriptBench& bench, int type) { return int(bench.log().all({.kind = "actor", .action = "recycled", .id = type}).size()); }

TEST(Debris, ThePieceGoesOnePixelPastTheLineBelowTheViewsTop) {
    for (int type : {1028, 1030, 1046, 1048}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &endingtest::endingGame(), .scene = 500});
        bench.step();
        auto piece = drop(type, 200);
        ASSERT_TRUE(piece);
        // The content ignores gravity for these types, so the piece still lies at 200 after three
        // updates. With the view's top at 0 the line is 200 too, and only a greater y counts as
        // past it.
        bench.step(3);
        EXPECT_EQ(recycled(bench, type), 0) << "exactly on the line it stays";
        piece->setY(201);
        bench.step();
        EXPECT_EQ(recycled(bench, type), 1);
        // From the pool again, this time below the line at once.
        auto again = drop(type, 260);
        EXPECT_EQ(again, piece) << "the pool hands the same piece back";
        bench.step();
        EXPECT_EQ(recycled(bench, type), 2) << "recycled at its first update";
    }
}

TEST(Debris, TheLineMovesWithTheViewAndADisabledPieceStays) {
    ScriptBench bench({.game = &endingtest::endingGame(), .scene = 500});
    bench.step();
    auto piece = drop(1048, 230);
    // This must come before the first step, because at 230 the piece is already past the line and
    // would go at once.
    piece->behaviors->disableBehavior("ActorEvents_1048");
    bench.step(3);
    EXPECT_EQ(recycled(bench, 1048), 0) << "disabled, never";
    piece->behaviors->enableBehavior("ActorEvents_1048");
    bench.step();
    EXPECT_EQ(recycled(bench, 1048), 1);
}

TEST(Debris, InSimplePhysicsAPieceOffTheViewIsNotCheckedInNormalPhysicsItIs) {
    struct Case {
        bool simple;
        int expected;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.simple ? "simple" : "normal");
        // The physics mode is part of the content, so each case needs its own folder. It is
        // declared before the bench, which holds a pointer to it and must go first.
        testsupport::ContentFolder game(endingtest::endingGameJson(true, c.simple), true);
        ScriptBench bench({.game = &game, .scene = 500});
        bench.step();
        auto piece = drop(1030, 190);  // below the view's bottom edge, above the line
        bench.step(3);
        // 300 is well past the line at 200, so whether the piece goes now depends only on whether
        // it is still updated.
        piece->setY(300);
        bench.step(3);
        EXPECT_EQ(recycled(bench, 1030), c.expected);
    }
}

TEST(EndingDecor, TheDecorationIsFaintAtOnceAlwaysSimulatedAndBeneathItsLayer) {
    ScriptBench bench({.game = &endingtest::endingGame(), .scene = 500});
    // Dropped first on the same layer, so that index 0 for the decoration cannot come from its
    // merely being the first one there.
    auto below = drop(700, 10);
    auto decor = drop(1044, 10);
    ASSERT_TRUE(decor);
    EXPECT_NEAR(ScriptBench::view(decor).alpha, 0.6, 1e-9) << "before any step";
    EXPECT_TRUE(decor->alwaysSimulates());
    EXPECT_EQ(ScriptBench::view(decor).indexInLayer, 0);
    EXPECT_GT(ScriptBench::view(below).indexInLayer, 0) << "the one set up before it lies above";
}

TEST(EndingDecor, TheDriftersOffsetIsReadByNothing) {
    ScriptBench bench({.game = &endingtest::endingGame(), .scene = 500});
    auto drifter = drop(1039, 10);
    ASSERT_TRUE(drifter);
    // Any use of the offset as a shift would show in the position, for example as x 105 instead of
    // 100.
    drifter->setValue("ActorEvents_1039", "_XOffset", rt::Dynamic(5));
    bench.step(5);
    EXPECT_DOUBLE_EQ(drifter->getValue("ActorEvents_1039", "_XOffset").toFloat(), 5);
    EXPECT_DOUBLE_EQ(drifter->getX(), 100);
    EXPECT_DOUBLE_EQ(drifter->getY(), 10);
}

}  // namespace

}  // namespace debris_test
