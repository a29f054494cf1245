#include "com/tessary/engine/box2d/ContactManifold.h"

namespace com::tessary::engine {

namespace {

// The reference face's side: its normal and plane from its own transform,
// each clip point from the other's, pushed to the middle of the two
// surfaces (the radii are the polygons' skins).
void facePoints(const b2Manifold& local, const b2Transform& face, float faceRadius, const b2Transform& clip, float clipRadius,
                b2WorldManifold& m) {
    const b2Vec2 normal = b2Mul(face.q, local.localNormal);
    const b2Vec2 planePoint = b2Mul(face, local.localPoint);
    for (int i = 0; i < local.pointCount; ++i) {
        const b2Vec2 clipPoint = b2Mul(clip, local.points[i].localPoint);
        const b2Vec2 onFace = clipPoint + (faceRadius - b2Dot(clipPoint - planePoint, normal)) * normal;
        const b2Vec2 onClip = clipPoint - clipRadius * normal;
        m.points[i] = 0.5f * (onFace + onClip);
    }
    m.normal = normal;
}

}  // namespace

void ContactManifold::worldOf(const b2Contact& contact, b2WorldManifold& m) {
    const b2Fixture& a = *contact.GetFixtureA();
    const b2Fixture& b = *contact.GetFixtureB();
    worldOf(*contact.GetManifold(), a.GetBody()->GetTransform(), a.GetShape()->m_radius, b.GetBody()->GetTransform(),
            b.GetShape()->m_radius, m);
}

void ContactManifold::worldOf(const b2Manifold& local, const b2Transform& xfA, float radiusA, const b2Transform& xfB, float radiusB,
                              b2WorldManifold& m) {
    m.normal.SetZero();
    for (b2Vec2& p : m.points) p.SetZero();
    if (local.pointCount == 0) return;
    switch (local.type) {
        case b2Manifold::e_faceA:
            facePoints(local, xfA, radiusA, xfB, radiusB, m);
            return;
        case b2Manifold::e_faceB:
            facePoints(local, xfB, radiusB, xfA, radiusA, m);
            // The normal points from A to B.
            m.normal = -m.normal;
            return;
        default:
            // What b2Contact::GetWorldManifold hands on.
            m.Initialize(&local, xfA, radiusA, xfB, radiusB);
    }
}

}  // namespace com::tessary::engine
