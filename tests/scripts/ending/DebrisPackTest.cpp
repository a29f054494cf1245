// The falling debris on the game's own content pack, in its simple
// physics: a piece made above the view is updated there, falls through the
// view and recycles itself below it, so the rain and the shower leave no
// pile of stuck pieces behind.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/ending/DebrisDrop.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace debris_pack_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

constexpr int DEBRIS[] = {1028, 1030, 1046, 1048};

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// Follows every falling piece from one step to the next: a life begins
// when a piece is first seen falling and ends when it is no longer live
// (or shows up higher again, made anew from the pool in the same step).
class Falls {
public:
    struct Life {
        int steps = 0;
        bool madeAbove = false;
        bool seenInView = false;
    };

    void look(ScriptBench& bench) {
        const double top = ScriptCamera::getScreenY(), bottom = top + ScriptCamera::getScreenHeight();
        std::map<const Actor*, Life> now;
        for (int type : DEBRIS)
            for (const auto& piece : bench.actorsOfType(type)) {
                if (piece->getYVelocity() <= 0) continue;  // thrown up, not falling
                const double y = piece->getY();
                auto was = open_.find(piece.get());
                Life life;
                if (was != open_.end() && y >= lastY_[piece.get()]) {
                    life = was->second;
                } else {
                    if (was != open_.end()) ended_.push_back(was->second);
                    life.madeAbove = y < top;
                }
                ++life.steps;
                life.seenInView = life.seenInView || (y >= top && y < bottom);
                lastY_[piece.get()] = y;
                now[piece.get()] = life;
            }
        for (const auto& [piece, life] : open_)
            if (!now.count(piece)) ended_.push_back(life);
        open_ = std::move(now);
        for (const auto& [piece, life] : open_) longest_ = std::max(longest_, life.steps);
        mostLive_ = std::max(mostLive_, static_cast<int>(open_.size()));
    }

    const std::vector<Life>& ended() const { return ended_; }
    // The most steps any piece has been falling, ended or not.
    int longest() const { return longest_; }
    int mostLive() const { return mostLive_; }
    int live() const { return static_cast<int>(open_.size()); }

private:
    std::map<const Actor*, Life> open_;
    std::map<const Actor*, double> lastY_;
    std::vector<Life> ended_;
    int longest_ = 0;
    int mostLive_ = 0;
};

// A piece falls at 0.7 px a step at the slowest; from 147 px above the view
// it is 200 px below the view's top in under 500 steps.
constexpr int LONGEST_FALL = 500;

void expectEveryEndedPieceFellThroughTheView(const Falls& falls) {
    for (const Falls::Life& life : falls.ended()) {
        EXPECT_TRUE(life.madeAbove);
        EXPECT_TRUE(life.seenInView) << "a piece went without being seen";
    }
}

int count(ScriptBench& bench, const char* action) {
    int n = 0;
    for (int type : DEBRIS) n += static_cast<int>(bench.log().all({.kind = "actor", .action = action, .id = type}).size());
    return n;
}

int held(int type) { return ScriptActors::getActorsOfType(ScriptActors::getActorType(type))->length(); }

TEST(DebrisPack, TheRainAfterTheBossFallsThroughTheViewAndEveryPieceGoesBeforeTheDialogue) {
    ScriptBench bench({.game = &pack(), .scene = 77});
    Falls falls;
    for (int i = 0; i < 1200 && !bench.log().find({.kind = "switch"}); ++i) {
        bench.step();
        falls.look(bench);
    }
    ASSERT_TRUE(bench.log().find({.kind = "switch"}));
    const int made = count(bench, "created") + count(bench, "reused");
    const int recycled = count(bench, "recycled");
    EXPECT_EQ(made, 40) << "ten rain runs of four";
    EXPECT_EQ(recycled, 40) << "the last piece is gone 4 s after the rain stops";
    EXPECT_EQ(static_cast<int>(falls.ended().size()), 40);
    EXPECT_EQ(falls.live(), 0);
    expectEveryEndedPieceFellThroughTheView(falls);
    EXPECT_LE(falls.longest(), LONGEST_FALL);
}

TEST(DebrisPack, TheDropsAndTheShowerBeforeTheBossFallThroughTheView) {
    ScriptBench bench({.game = &pack(), .scene = 75});
    Falls falls;
    auto run = [&](int steps) {
        for (int i = 0; i < steps && bench.engine().scene && bench.engine().scene->ID == 75; ++i) {
            bench.step();
            falls.look(bench);
        }
    };
    run(700);
    for (const char* next : {"Continue1", "Continue2", "Continue3"}) {
        com::tessary::behavior::Script::shoutToScene(std::string("_customEvent_") + next, rt::Array::make());
        run(1400);
    }
    const std::size_t dropped = falls.ended().size();
    EXPECT_EQ(dropped, 15u) << "the three timed drops of five";
    // The shower, until the scene fades out for the boss.
    com::tessary::behavior::Script::shoutToScene("_customEvent_Continue4", rt::Array::make());
    run(480);
    ASSERT_TRUE(bench.log().find({.kind = "switch", .id = 76}));
    EXPECT_GE(falls.ended().size(), dropped + 12) << "the first showers are gone";
    expectEveryEndedPieceFellThroughTheView(falls);
    EXPECT_LE(falls.longest(), LONGEST_FALL) << "no piece is stuck";
}

TEST(DebrisPack, PiecesDroppedForAMinuteAreReusedAndTheirNumberStaysFlat) {
    // The story scene before the boss waits for its first Continue.
    ScriptBench bench({.game = &pack(), .scene = 75});
    Falls falls;
    for (int step = 0; step < 6000; ++step) {
        if (step % 50 == 0) scripts::ending::DebrisDrop::dropFour();
        bench.step();
        falls.look(bench);
    }
    EXPECT_GE(falls.ended().size(), 450u);
    expectEveryEndedPieceFellThroughTheView(falls);
    // Three seconds of drops at the most fall at once.
    EXPECT_LE(falls.mostLive(), 28);
    int all = 0;
    for (int type : DEBRIS) all += held(type);
    EXPECT_LE(all, 40) << "the pool hands the pieces back";
    EXPECT_GT(count(bench, "reused"), 400);
}

}  // namespace

}  // namespace debris_pack_test
