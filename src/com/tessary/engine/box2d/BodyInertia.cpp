#include "com/tessary/engine/box2d/BodyInertia.h"

namespace com::tessary::engine {

namespace {
// Below this share of the inertia about the origin, a float keeps the
// centred inertia to no better than a tenth.
constexpr float KEPT_SHARE = 1e-6f;
}  // namespace

bool BodyInertia::holds(const b2Body& body, const b2FixtureDef* added) {
    if (body.GetType() != b2_dynamicBody) return true;
    // The sums in Box2D's order: a fixture is put first in the list.
    float mass = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    auto add = [&](const b2Shape& shape, float density) {
        if (density == 0.0f) return;
        b2MassData md;
        shape.ComputeMass(&md, density);
        mass += md.mass;
        centre += md.mass * md.center;
        inertia += md.I;
    };
    if (added && added->shape) add(*added->shape, added->density);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) add(*f->GetShape(), f->GetDensity());
    if (mass > 0.0f) centre *= 1.0f / mass;
    if (!(inertia > 0.0f)) return true;
    const float centred = inertia - mass * b2Dot(centre, centre);
    return centred > KEPT_SHARE * inertia;
}

}  // namespace com::tessary::engine
