// The collision stage's world manifold against Box2D's own, bit for bit,
// over contacts of every kind: either face of a pair as the reference,
// turned bodies far from the origin, polygon skins, circles, edges, and a
// contact whose shapes do not touch yet.
#include "com/tessary/engine/box2d/ContactManifold.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace contact_manifold_test {

namespace {

using com::tessary::engine::ContactManifold;

bool sameBits(const b2Vec2& a, const b2Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The shapes a fixture may take its shape from, and the maker of one.
struct Shapes {
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
};
using Shape = std::function<const b2Shape*(Shapes&)>;

Shape box(float hx, float hy) {
    return [=](Shapes& s) {
        s.polygon.SetAsBox(hx, hy);
        return &s.polygon;
    };
}

Shape circle(float radius) {
    return [=](Shapes& s) {
        s.circle.m_radius = radius;
        return &s.circle;
    };
}

const b2Shape* edge(Shapes& s) {
    s.edge.SetTwoSided(b2Vec2(-5, 0), b2Vec2(5, 0));
    return &s.edge;
}

// A static shape and one above it, falling for some steps.
struct Pair {
    const char* what;
    Shape ground, mover;
    b2Vec2 at;
    float angle;
    int steps;
};

TEST(ContactManifold, GivesBox2DsWorldPointsAndNormalForEveryKindOfContact) {
    const Pair pairs[] = {
        {"a small box resting on a wide one", box(5, 0.5f), box(0.5f, 0.5f), b2Vec2(0.3f, -1.2f), 0, 60},
        {"a wide box resting on a small one", box(0.5f, 0.5f), box(3, 0.5f), b2Vec2(0.1f, -1.2f), 0, 60},
        {"a turned box landing on a corner", box(5, 0.5f), box(0.5f, 0.25f), b2Vec2(1, -1.5f), 0.7f, 25},
        {"a circle on a box", box(5, 0.5f), circle(0.4f), b2Vec2(0.2f, -1.2f), 0, 60},
        {"a circle on a circle", circle(1), circle(0.4f), b2Vec2(0.3f, -1.6f), 0, 40},
        {"a box on an edge", edge, box(0.5f, 0.5f), b2Vec2(0, -0.8f), 0.2f, 60},
        {"a box not touching yet", box(5, 0.5f), box(0.5f, 0.5f), b2Vec2(0, -1.05f), 0, 0},
    };
    std::set<int> kinds;
    bool untouched = false;
    for (const b2Vec2 origin : {b2Vec2(0, 0), b2Vec2(3000.5f, -1200.25f)}) {
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(pair.what);
            b2World world(b2Vec2(0, pair.steps ? 10.0f : 0.0f));
            b2BodyDef groundDef;
            groundDef.position = origin;
            groundDef.angle = 0.05f;
            Shapes groundShapes, moverShapes;
            b2FixtureDef fixture;
            fixture.shape = pair.ground(groundShapes);
            world.CreateBody(&groundDef)->CreateFixture(&fixture);
            b2BodyDef moverDef;
            moverDef.type = b2_dynamicBody;
            moverDef.position = origin + pair.at;
            moverDef.angle = pair.angle;
            fixture.shape = pair.mover(moverShapes);
            fixture.density = 1;
            world.CreateBody(&moverDef)->CreateFixture(&fixture);
            for (int i = 0; i < pair.steps; ++i) world.Step(0.01f, 3, 3);
            if (!pair.steps) world.Step(0, 1, 1);
            ASSERT_NE(world.GetContactList(), nullptr);
            for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
                // Slots nobody fills read zero on both sides.
                b2WorldManifold theirs;
                theirs.normal.SetZero();
                for (b2Vec2& p : theirs.points) p.SetZero();
                c->GetWorldManifold(&theirs);
                b2WorldManifold ours;
                ours.normal.Set(7, 7);
                for (b2Vec2& p : ours.points) p.Set(7, 7);
                ContactManifold::worldOf(*c, ours);
                const int count = c->GetManifold()->pointCount;
                if (count) kinds.insert(c->GetManifold()->type);
                else untouched = true;
                EXPECT_TRUE(sameBits(ours.normal, theirs.normal)) << ours.normal.x << "," << ours.normal.y;
                for (int i = 0; i < b2_maxManifoldPoints; ++i)
                    EXPECT_TRUE(sameBits(ours.points[i], theirs.points[i])) << i << ": " << ours.points[i].x << "," << ours.points[i].y;
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{b2Manifold::e_circles, b2Manifold::e_faceA, b2Manifold::e_faceB}));
    EXPECT_TRUE(untouched);
}

}  // namespace

}  // namespace contact_manifold_test
