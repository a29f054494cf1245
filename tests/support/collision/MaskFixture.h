#pragma once
// Masks on fake actors, and a game model whose groups 0 to 3 all collide,
// put back when the fixture goes.

#include "com/tessary/models/GameModel.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

using Box = std::vector<double>;
inline Box boxOf(const fw::Rectangle& r) { return {r.x, r.y, r.width, r.height}; }
inline Box pointOf(const fw::Point& p) { return {p.x, p.y}; }

class MaskFixture : public ::testing::Test {
protected:
    MaskFixture() {
        using com::tessary::models::GameModel;
        GameModel::instance = std::make_shared<GameModel>();
        GameModel::collisionMap = std::make_shared<std::vector<std::vector<bool>>>(4, std::vector<bool>(4, true));
    }
    ~MaskFixture() override { com::tessary::models::GameModel::resetStatics(); }

    // An actor whose collision box is (x, y, w, h), in the given group.
    std::shared_ptr<FakeActor> actorAt(double x, double y, double w = 32, double h = 32, int group = 0) {
        auto a = std::make_shared<FakeActor>(static_cast<int>(actors_.size()), nullptr);
        a->colX = x;
        a->colY = y;
        a->cacheWidth = w;
        a->cacheHeight = h;
        a->groupID = group;
        actors_.push_back(a);
        return a;
    }

private:
    std::vector<std::shared_ptr<FakeActor>> actors_;
};

}  // namespace testsupport
