// The actor's drawing transform: smooth motion, pixel snapping, the origin
// and a paused actor.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/PhysicsMode.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

namespace actor_drawing_test {

namespace {

using namespace com::tessary;
using models::Actor;

bool sameMatrix(const fw::Matrix& p, const fw::Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

class ActorDrawingTest : public ::testing::Test {
protected:
    std::shared_ptr<Actor> actor(int size = 32) {
        auto anim = rig.animation(1, "a", size, size);
        Actor::Args a;
        a.sprite = rig.sprite({anim});
        a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
        return rig.make(a);
    }
    testsupport::ActorRig rig;
};

TEST_F(ActorDrawingTest, SmoothMotionTrailsTheRealPosition) {
    struct Row {
        double behind, moved;
    };
    // Distance behind, and how far one rebuild moves the drawn x.
    const Row rows[] = {{100, 33}, {5, 3}, {3, 3}, {2, 2}, {-100, -33}, {-5, -3}, {100000, 100000}};
    auto a = actor();
    a->enableSmoothMotion();
    a->realX = 50;
    a->updateDrawingMatrix();
    EXPECT_EQ(a->drawX, 50) << "the first rebuild draws at the real position";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.behind);
        a->drawX = 0;
        a->realX = row.behind;
        a->updateDrawingMatrix();
        EXPECT_NEAR(a->drawX, row.moved, 1e-9);
        EXPECT_EQ(a->moveXDistance, row.behind);
    }
}

TEST_F(ActorDrawingTest, PixelSnapRoundsTheTranslationHalfUp) {
    struct Row {
        double x, snapped;
    };
    const Row rows[] = {{10.5, 11}, {10.49, 10}, {-0.5, 0}, {-0.51, -1}};
    for (double scale : {1.0, 2.0}) {
        Engine::SCALE = scale;
        auto a = actor();
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.x << " at scale " << scale);
            Config::pixelsnap = true;
            a->realX = row.x;
            a->updateDrawingMatrix();
            EXPECT_DOUBLE_EQ(a->transformMatrix->tx, row.snapped * scale);
            EXPECT_DOUBLE_EQ(a->drawX, row.x) << "the drawn position itself is not rounded";
            Config::pixelsnap = false;
            a->updateDrawingMatrix();
            EXPECT_DOUBLE_EQ(a->transformMatrix->tx, row.x * scale);
        }
    }
}

TEST_F(ActorDrawingTest, TheOriginScaleAndAngleBuildTheMatrix) {
    auto a = actor();
    a->realX = 100;
    a->realY = 50;
    a->updateDrawingMatrix();
    EXPECT_TRUE(sameMatrix(*a->transformMatrix, fw::Matrix(1, 0, 0, 1, 100, 50))) << "origin at the centre, no turn";
    a->setOriginPoint(0, 0);
    a->realScaleX = 2;
    a->updateDrawingMatrix();
    // The top-left corner stays at the real position, scaled about it.
    double x, y;
    a->transformMatrix->apply(-16, -16, x, y);
    EXPECT_DOUBLE_EQ(x, a->realX);
    EXPECT_DOUBLE_EQ(y, a->realY);
    EXPECT_DOUBLE_EQ(a->get_x(), a->transformMatrix->tx);
    EXPECT_DOUBLE_EQ(a->get_scaleX(), 2);
}

TEST_F(ActorDrawingTest, APausedActorKeepsItsTransform) {
    auto a = actor();
    a->realX = 10;
    a->updateDrawingMatrix();
    const fw::Matrix kept = a->localMatrix();
    a->paused = true;
    a->realX = 90;
    a->realAngle = 45;
    a->updateDrawingMatrix();
    EXPECT_TRUE(sameMatrix(a->localMatrix(), kept));
    a->paused = false;
    a->updateDrawingMatrix();
    EXPECT_FALSE(sameMatrix(a->localMatrix(), kept));
}

}  // namespace

}  // namespace actor_drawing_test
