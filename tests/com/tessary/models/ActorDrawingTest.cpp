// The actor's drawing transform: smooth motion, pixel snapping, the origin
// and a paused actor.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/PhysicsMode.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace actor_drawing_test {

namespace {

using namespace com::tessary;
using models::Actor;

// Compares the six values with ==, so 0 and -0 count as equal and a NaN makes two matrices differ.
// The bit-for-bit test below therefore does not use it.
bool sameMatrix(const fw::Matrix& p, const fw::Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

class ActorDrawingTest : public ::testing::Test {
protected:
    // The frame is square with its origin at the centre, so the default size of 32 puts the
    // top-left corner at (-16, -16) from the origin.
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
    // This first rebuild has to come before the table, because it goes straight to the real
    // position without trailing.
    a->updateDrawingMatrix();
    EXPECT_EQ(a->drawX, 50) << "the first rebuild draws at the real position";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.behind);
        // With the drawn position put back to 0, the distance behind equals realX, and no row
        // depends on where the one before it ended.
        a->drawX = 0;
        a->realX = row.behind;
        a->updateDrawingMatrix();
        EXPECT_NEAR(a->drawX, row.moved, 1e-9);
        // moveXDistance holds the whole distance measured before the move, 100 in the first row,
        // not the 33 that were covered.
        EXPECT_EQ(a->moveXDistance, row.behind);
    }
}

TEST_F(ActorDrawingTest, PixelSnapRoundsTheTranslationHalfUp) {
    struct Row {
        double x, snapped;
    };
    // Rounding is floor(x + 0.5): 10.5 gives 11, -0.5 gives 0 and -0.51 gives -1. Halves go up on
    // both sides of zero, not away from it.
    const Row rows[] = {{10.5, 11}, {10.49, 10}, {-0.5, 0}, {-0.51, -1}};
    for (double scale : {1.0, 2.0}) {
        Engine::SCALE = scale;
        auto a = actor();
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.x << " at scale " << scale);
            Config::pixelsnap = true;
            a->realX = row.x;
            a->updateDrawingMatrix();
            // The rounding comes before the scaling. At scale 2, 10.5 becomes 11 x 2 = 22, whereas
            // without the snap it is 21.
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
    // With the origin at the centre, the offset from the centre is zero, so the translation is
    // just the real position.
    EXPECT_TRUE(sameMatrix(*a->transformMatrix, fw::Matrix(1, 0, 0, 1, 100, 50))) << "origin at the centre, no turn";
    a->setOriginPoint(0, 0);
    a->realScaleX = 2;
    a->updateDrawingMatrix();
    // The top-left corner stays at the real position, scaled about it.
    double x, y;
    // Scaled by 2, the corner's x of -16 becomes -32, so the translation has to be 132 for the
    // corner to land on 100. In y there is no scaling: -16 + 66 = 50.
    a->transformMatrix->apply(-16, -16, x, y);
    EXPECT_DOUBLE_EQ(x, a->realX);
    EXPECT_DOUBLE_EQ(y, a->realY);
    // The display getters have to agree with the matrix, since other code reads position and scale
    // through them.
    EXPECT_DOUBLE_EQ(a->get_x(), a->transformMatrix->tx);
    EXPECT_DOUBLE_EQ(a->get_scaleX(), 2);
}

// The matrix as the library's calls build it (identity, origin, scale,
// turn, position), compared bit for bit: zeros keep their sign, and a
// scale that is no number stays one.
TEST_F(ActorDrawingTest, TheMatrixIsTheLibrarysCallsToTheBit) {
    struct Row {
        double scaleX, scaleY, angle;
        int originX, originY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows cover a mirrored axis, an origin off the centre, zero and negative zero scales, a
    // NaN, and a turn combined with a mirrored scale.
    const Row rows[] = {{1, 1, 0, 16, 16}, {2, 0.5, 0, 0, 0},   {-1, 1, 0, 3, 16}, {1, -2, 0, 16, 0},
                        {0, 0, 0, 16, 16}, {-0.0, 3, 0, 0, 8}, {nan, 1, 0, 16, 16}, {1.5, -1, 30, 4, 20}};
    // Comparing doubles with == would call 0 and -0 equal and would fail on two identical NaNs.
    // Comparing their bits does neither.
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const bool snap : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.scaleX << " x " << row.scaleY << " at " << row.angle << (snap ? ", snapped" : ""));
            Config::pixelsnap = snap;
            auto a = actor();
            a->setOriginPoint(row.originX, row.originY);
            a->realX = 100.25;
            a->realY = -7.5;
            a->realScaleX = row.scaleX;
            a->realScaleY = row.scaleY;
            a->realAngle = row.angle;
            a->updateDrawingMatrix();
            fw::Matrix m;
            m.identity();
            m.translate(-a->transformPoint->x, -a->transformPoint->y);
            m.scale(row.scaleX, row.scaleY);
            // The turn is left out at angle 0 because it would not be neutral to the bit: with a
            // NaN scale, NaN times sin 0 is NaN and would spread from a into b.
            if (row.angle != 0) m.rotate(row.angle * 0.01745329251994278);
            if (snap) {
                // Snapped, the drawn position (100.25, -7.5) becomes (100, -7), and just then is
                // it scaled.
                m.translate(std::floor(a->drawX + 0.5) * Engine::SCALE, std::floor(a->drawY + 0.5) * Engine::SCALE);
            } else {
                m.translate(a->drawX * Engine::SCALE, a->drawY * Engine::SCALE);
            }
            const fw::Matrix& got = *a->transformMatrix;
            EXPECT_EQ(bits(got.a), bits(m.a));
            EXPECT_EQ(bits(got.b), bits(m.b));
            EXPECT_EQ(bits(got.c), bits(m.c));
            EXPECT_EQ(bits(got.d), bits(m.d));
            EXPECT_EQ(bits(got.tx), bits(m.tx));
            EXPECT_EQ(bits(got.ty), bits(m.ty));
        }
    }
    Config::pixelsnap = false;
}

TEST_F(ActorDrawingTest, APausedActorKeepsItsTransform) {
    auto a = actor();
    a->realX = 10;
    a->updateDrawingMatrix();
    // A copy, not a reference, so that it still holds the old values after the later rebuilds.
    const fw::Matrix kept = a->localMatrix();
    a->paused = true;
    a->realX = 90;
    a->realAngle = 45;
    a->updateDrawingMatrix();
    EXPECT_TRUE(sameMatrix(a->localMatrix(), kept));
    a->paused = false;
    // The changes made during the pause are not lost: this rebuild takes up the position 90 and
    // the angle 45 that the paused one ignored.
    a->updateDrawingMatrix();
    EXPECT_FALSE(sameMatrix(a->localMatrix(), kept));
}

}  // namespace

}  // namespace actor_drawing_test
