// A small shape far from its body's origin: Box2D's float sums lose its
// inertia and Box2D aborts ("m_I > 0.0f"); the data fuzz entry found such a
// sprite. The check says so first, and a body whose rotation is then fixed
// takes the shape.
#include "com/tessary/engine/box2d/BodyInertia.h"

#include <gtest/gtest.h>

namespace body_inertia_test {

namespace {

using com::tessary::engine::BodyInertia;

TEST(BodyInertia, AShapeFarFromTheOriginNextToItsSizeIsCaughtBeforeBox2DAborts) {
    b2World world(b2Vec2(0, 10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const struct {
        float offset, half;
        bool holds;
    } cases[] = {{0, 0.5f, true}, {100, 0.5f, true}, {1e4f, 0.01f, false}, {1e5f, 0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(c.half, c.half, b2Vec2(c.offset, c.offset), 0);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        EXPECT_EQ(BodyInertia::holds(*body, &fixture), c.holds);
        if (!c.holds) body->SetFixedRotation(true);
        body->CreateFixture(&fixture);
        EXPECT_TRUE(BodyInertia::holds(*body) == c.holds);
        world.Step(0.01f, 3, 3);
        EXPECT_GT(body->GetMass(), 0);
    }
    // Bodies that do not turn by the physics always hold.
    def.type = b2_kinematicBody;
    b2Body* moved = world.CreateBody(&def);
    b2PolygonShape far;
    far.SetAsBox(0.01f, 0.01f, b2Vec2(1e4f, 1e4f), 0);
    b2FixtureDef fixture;
    fixture.shape = &far;
    fixture.density = 1;
    EXPECT_TRUE(BodyInertia::holds(*moved, &fixture));
}

}  // namespace

}  // namespace body_inertia_test
