/*
 * Converts between the corner and size in pixels that callers use and the centred shapes that
 * Box2D needs.
 */
#include "com/tessary/models/RegionGeometry.h"

#include "com/tessary/Engine.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models {

// A 100 x 50 shape with its corner at (10, 20) gets its centre at (60, 45).
void RegionGeometry::placeCorner(Actor& shape, double w, double h, double x, double y) {
    shape.setX(x + w / 2);
    shape.setY(y + h / 2);
}

void RegionGeometry::followCentre(Actor& shape, const ActorPtr& actor) {
    if (!actor) return;
    shape.setX(actor->realX + actor->cacheWidth / 2);
    shape.setY(actor->realY + actor->cacheHeight / 2);
}

double RegionGeometry::polygonSpan(float lower, float upper, float skin) {
    return std::floor(Engine::toPixelUnits(std::fabs(upper - lower) - 2 * skin) + 0.5);
}

// A circle takes its radius from the width alone. The minimum extent applies only to the box; w
// and h keep the requested size.
void RegionGeometry::resize(Resize& out, double width, double height) {
    out.w = Engine::toPhysicalUnits(width);
    out.h = Engine::toPhysicalUnits(height);
    const float hw = static_cast<float>(out.w / 2);
    const float hh = static_cast<float>(out.h / 2);
    out.circle.m_radius = hw;
    // Box2D needs a box of some extent.
    out.box.SetAsBox(std::max(hw, b2_linearSlop), std::max(hh, b2_linearSlop));
}

}  // namespace com::tessary::models
