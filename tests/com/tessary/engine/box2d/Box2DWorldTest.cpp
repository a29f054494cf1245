/*
 * Checks that a held body stays put while the world steps, falls once let go, and leaves nothing
 * behind for the next body. Gravity points along positive y, so falling means a growing y.
 */
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/physics/BodyData.h"

#include <gtest/gtest.h>

namespace box2_d_world_test {

using com::tessary::engine::Box2DWorld;

namespace {

b2Body* fallingBody(Box2DWorld& world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.world().CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1);
    world.attach(body, {});
    return body;
}

}  // namespace

TEST(Box2DWorld, AHeldBodyStaysAndOneMadeAfterItsDestructionFalls) {
    Box2DWorld world(b2Vec2(0, 10), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
    b2Body* held = fallingBody(world);
    // The transform to hold is stored before the body is held.
    world.dataOf(held)->heldTransform = held->GetTransform();
    world.setHeld(held, true);
    EXPECT_TRUE(world.dataOf(held)->paused);
    for (int i = 0; i < 10; ++i) world.step(0.01, 3, 3);
    EXPECT_FLOAT_EQ(held->GetPosition().y, 0);

    world.setHeld(held, false);
    world.step(0.01, 3, 3);
    EXPECT_GT(held->GetPosition().y, 0);

    // Box2D gives a new body the memory of the last one destroyed.
    world.setHeld(held, true);
    // The body is destroyed while still held, so a hold remembered by address alone would freeze
    // the next body.
    world.destroyBody(held);
    b2Body* next = fallingBody(world);
    world.step(0.01, 3, 3);
    EXPECT_FALSE(world.dataOf(next)->paused);
    EXPECT_GT(next->GetPosition().y, 0);
}

}  // namespace box2_d_world_test
