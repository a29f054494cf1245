// Decorations settle where they are drawn when they start: one or two
// places back in their layer, at its front or back (kept simulated off
// screen for some), or in the next actor layer behind, passing over a
// background layer. The scene loads the actors back to front as placed.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace drawing_order_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

constexpr int FILLER = 700;
// One type of each kind, and the second of the one-place-back kind.
constexpr int ONE_BACK = 499, ONE_BACK_TOO = 743, TWO_BACK = 776, FRONT = 603, BACK = 855, SIMULATED = 1273, LAYER_BACK = 687;

// Scene 1's layers, front first: Front (an actor layer), Sky (a
// background), Behind (an actor layer). Each row of `layers` is one
// actor layer's placements, back to front.
std::string gameWith(const std::vector<std::pair<std::string, std::vector<int>>>& layers, bool withBehind = true) {
    std::ostringstream o;
    o << R"({"config": {"stageWidth": 320, "stageHeight": 180},
      "backgrounds": [{"id": 91, "name": "Sky", "width": 320, "height": 180, "picture": {"color": "#8090a0"}}],
      "sprites": [{"id": 2, "name": "Box", "animations": [{"id": 0, "name": "1", "frameWidth": 8, "frameHeight": 8}]}],
      "behaviors": [)";
    const int types[] = {ONE_BACK, ONE_BACK_TOO, TWO_BACK, FRONT, BACK, SIMULATED, LAYER_BACK};
    for (std::size_t i = 0; i < std::size(types); ++i)
        o << (i ? "," : "") << R"({"id": )" << 20000 + types[i] << R"(, "name": "ActorEvents_)" << types[i]
          << R"(", "classname": "scripts.ActorEvents_)" << types[i] << R"(", "type": "actor"})";
    o << R"(], "actorTypes": [{"id": )" << FILLER << R"(, "name": "Filler", "sprite": 2})";
    for (int t : types) o << R"(, {"id": )" << t << R"(, "name": "T)" << t << R"(", "sprite": 2, "eventSnippetID": )" << 20000 + t << "}";
    o << R"(], "scenes": [{"id": 1, "width": 2000, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}, {"id": 1, "name": "Sky", "image": 91, "order": 1})";
    if (withBehind) o << R"(, {"id": 2, "name": "Behind", "order": 2})";
    o << R"(], "actors": [)";
    int aid = 1;
    for (const auto& [layer, placed] : layers) {
        const int id = layer == "Front" ? 0 : 2;
        for (int t : placed) {
            o << (aid > 1 ? "," : "") << R"({"aid": )" << aid << R"(, "type": )" << t << R"(, "layer": )" << id << R"(, "x": )" << aid * 10
              << R"(, "y": 40})";
            ++aid;
        }
    }
    o << "]}]}";
    return o.str();
}

// The types of a layer's live actors, back to front.
std::vector<int> order(ScriptBench& bench, int layer) {
    std::vector<std::pair<int, int>> at;
    for (int t : {FILLER, ONE_BACK, ONE_BACK_TOO, TWO_BACK, FRONT, BACK, SIMULATED, LAYER_BACK})
        for (const auto& a : bench.actorsOfType(t)) {
            const auto v = ScriptBench::view(a);
            if (v.layer == layer) at.emplace_back(v.indexInLayer, t);
        }
    std::sort(at.begin(), at.end());
    std::vector<int> types;
    for (const auto& [index, t] : at) types.push_back(t);
    return types;
}

TEST(DrawingOrder, EachKindSettlesItsActorInTheLayer) {
    struct Case {
        const char* what;
        std::vector<int> placed;  // back to front, in the front layer
        std::vector<int> settled;
    };
    const Case cases[] = {
        {"one place back", {FILLER, FILLER, ONE_BACK}, {FILLER, ONE_BACK, FILLER}},
        {"one place back, already at the back", {ONE_BACK, FILLER}, {ONE_BACK, FILLER}},
        // Each starts in turn: C A B becomes A C B, then A B C.
        {"two of them one place back", {FILLER, ONE_BACK, ONE_BACK_TOO}, {ONE_BACK, ONE_BACK_TOO, FILLER}},
        {"two places back", {FILLER, FILLER, FILLER, TWO_BACK}, {FILLER, TWO_BACK, FILLER, FILLER}},
        {"two places back with one behind it", {FILLER, TWO_BACK}, {TWO_BACK, FILLER}},
        {"front", {FRONT, FILLER, FILLER}, {FILLER, FILLER, FRONT}},
        {"back", {FILLER, FILLER, BACK}, {BACK, FILLER, FILLER}},
        {"kept simulated, at the back", {FILLER, SIMULATED}, {SIMULATED, FILLER}},
        {"alone in its layer", {ONE_BACK}, {ONE_BACK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFolder game(gameWith({{"Front", c.placed}}));
        ScriptBench bench({.game = &game, .scene = 1});
        bench.step();
        EXPECT_EQ(order(bench, 0), c.settled);
    }
}

TEST(DrawingOrder, OneLayerBackPassesOverTheBackgroundToTheActorLayerBehind) {
    {
        ContentFolder game(gameWith({{"Front", {FILLER, LAYER_BACK, FILLER}}, {"Behind", {FILLER, FILLER}}}));
        ScriptBench bench({.game = &game, .scene = 1});
        bench.step();
        EXPECT_EQ(order(bench, 0), (std::vector<int>{FILLER, FILLER}));
        // Drawn over the actors already there.
        EXPECT_EQ(order(bench, 2), (std::vector<int>{FILLER, FILLER, LAYER_BACK}));
    }
    {
        SCOPED_TRACE("only a background behind");
        ContentFolder game(gameWith({{"Front", {FILLER, LAYER_BACK, FILLER}}}, false));
        ScriptBench bench({.game = &game, .scene = 1});
        bench.step();
        EXPECT_EQ(order(bench, 0), (std::vector<int>{FILLER, LAYER_BACK, FILLER}));
    }
}

TEST(DrawingOrder, TheSimulatedKindUpdatesItsActorOffScreenAndAgainWhenReused) {
    ContentFolder game(gameWith({{"Front", {FILLER, SIMULATED, BACK}}}));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "normal physics" : "simple physics");
        ScriptBench bench({.game = &game, .scene = 1, .physicsMode = mode});
        bench.step();
        auto kept = bench.actorOfType(SIMULATED);
        auto plain = bench.actorOfType(BACK);
        ASSERT_TRUE(kept && plain);
        EXPECT_TRUE(kept->alwaysSimulates());
        EXPECT_FALSE(plain->alwaysSimulates());
        if (mode == 0) {
            ASSERT_TRUE(kept->getBody());
            EXPECT_TRUE(kept->getBody()->IsAwake());
        }
        if (mode == 1) {
            // Off screen and moving: only the kept one goes on (bodies in
            // normal physics move anyway).
            kept->setX(1500);
            plain->setX(1500);
            kept->setXVelocity(10);
            plain->setXVelocity(10);
            const double keptX = kept->getX(), plainX = plain->getX();
            bench.step(20);
            EXPECT_GT(kept->getX(), keptX + 5);
            EXPECT_EQ(plain->getX(), plainX);
        }

        // Recycling clears the flag; the reused actor's start sets it again.
        bench.engine().recycleActor(kept);
        EXPECT_FALSE(kept->alwaysSimulates());
        auto again = ScriptActors::createRecycledActor(ScriptActors::getActorType(SIMULATED), 100, 40, com::tessary::behavior::Script::FRONT);
        ASSERT_TRUE(again);
        bench.step();
        EXPECT_TRUE(std::dynamic_pointer_cast<Actor>(again)->alwaysSimulates());
    }
}

}  // namespace

}  // namespace drawing_order_test
