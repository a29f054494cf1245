// The mechanisms over the game's pack: the proving ground's pickup bursts
// in both physics modes, its pieces flying off as the routine set them.

#include "MechanismsFixture.h"

#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace mechanisms_pack_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

constexpr int PROVING_GROUND = 908, PLAYER = 473, GEM = 492, PIECE = 497;

TEST(MechanismsPack, BurstPiecesFlyOutInBothPhysicsModes) {
    static const std::unique_ptr<ContentFolder> pack = testsupport::ProvingGrounds::build();
    // A static piece would keep its place in normal physics.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "normal physics" : "simple physics");
        ScriptBench bench({.game = pack.get(), .scene = PROVING_GROUND, .physicsMode = mode});
        bench.step();
        auto gem = bench.actorOfType(GEM);
        ASSERT_TRUE(gem);
        const double cx = gem->getXCenter(), cy = gem->getYCenter();
        bench.collide(gem, bench.actorOfType(PLAYER), {.top = true});
        std::vector<std::shared_ptr<Actor>> pieces;
        for (const auto& p : bench.actorsOfType(PIECE))
            if (std::abs(p->getXCenter() - cx) < 1 && std::abs(p->getYCenter() - cy) < 1) pieces.push_back(p);
        ASSERT_EQ(pieces.size(), 8u);
        bench.step(5);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const double moved = std::hypot(pieces[i]->getXCenter() - cx, pieces[i]->getYCenter() - cy);
            EXPECT_GT(moved, 1) << "piece " << i << " stayed at the centre";
        }
    }
}

}  // namespace

}  // namespace mechanisms_pack_test
