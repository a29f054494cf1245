/*
 * Builds a terrain actor from ready-made collision shapes and keeps its pixel size in step with
 * its fixtures. create constructs the base actor with a placeholder size of 1 by 1, then measures
 * the shapes to get the region size and records that as the original size. setRegionSize later
 * swaps the fixtures for one new shape and moves the actor by half the growth; resetSize goes
 * through it with the recorded size. Placement and following are delegated to RegionGeometry.
 */
#include "com/tessary/models/Terrain.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/RegionGeometry.h"
#include "com/tessary/models/physics/BodyData.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models {

namespace {

// fd only points at the shape, so the shape must live until the fixture has been made from it.
// Restitution 0 gives the terrain no bounce of its own.
void fill(b2FixtureDef& fd, const b2Shape* shape, bool sensor) {
    fd.shape = shape;
    fd.isSensor = sensor;
    fd.friction = 1.0f;
    fd.density = 0.1f;
    fd.restitution = 0;
}

}  // namespace

Terrain::Terrain() = default;

TerrainPtr Terrain::create(const std::shared_ptr<Engine>& owner, double x, double y, const Shapes& shapes, int groupID,
                           int colour) {
    auto t = std::make_shared<Terrain>();
    Args a;
    a.ID = -1;
    a.groupID = groupID;
    a.x = x;
    a.y = y;
    a.layerID = -1;
    a.width = 1;
    a.height = 1;
    a.isStationary = true;
    if (!shapes.empty()) a.shape = shapes.front();
    t->construct(owner, a);
    // The construction size; a terrain's own size is its region size.
    t->cacheWidth = a.width;
    t->cacheHeight = a.height;
    t->boxChanged();

    t->fillColor = colour;
    t->alwaysSimulate = true;
    t->isRegion = false;
    t->isTerrainRegion = true;
    t->terrainGroup = groupID;
    t->copy = shapes.empty() ? nullptr : shapes.front();
    if (b2Body* body = t->body) {
        body->SetSleepingAllowed(true);
        body->SetAwake(false);
        body->SetGravityScale(0);
        if (auto* data = t->ownBodyData()) data->ignoreGravity = true;
    }
    // The first shape's type decides for the whole list: a circle is measured alone, polygons are
    // taken together. With no first shape no region size is set.
    const ShapePtr& first = t->copy;
    if (!first) return t;
    if (first->GetType() == b2Shape::e_circle) {
        t->isCircle = true;
        t->regionWidth = t->originalWidth = Engine::toPixelUnits(first->m_radius * 2);
        t->regionHeight = t->originalHeight = t->regionWidth;
    } else if (first->GetType() == b2Shape::e_polygon) {
        t->isCircle = false;
        b2Transform identity;
        identity.SetIdentity();
        b2AABB box;
        // b2AABB starts uninitialised, so the first shape seeds the box before the others are
        // combined into it. Polygons spanning x from -1 to 1 and from 1 to 3 give about -1 to 3.
        first->ComputeAABB(&box, identity, 0);
        for (const auto& shape : shapes) {
            if (!shape) continue;
            // Without physics there is no body; the size still counts.
            if (t->body) {
                b2FixtureDef fd;
                fill(fd, shape.get(), false);
                t->addOwnFixture(fd, groupID);
            }
            b2AABB more;
            shape->ComputeAABB(&more, identity, 0);
            box.Combine(more);
        }
        // Box2D widens a polygon's box by m_radius on each side, so the radius goes along with the
        // bounds.
        t->regionWidth = t->originalWidth = RegionGeometry::polygonSpan(box.lowerBound.x, box.upperBound.x, first->m_radius);
        t->regionHeight = t->originalHeight = RegionGeometry::polygonSpan(box.lowerBound.y, box.upperBound.y, first->m_radius);
    }
    return t;
}

void Terrain::setLocation(double x, double y) {
    RegionGeometry::placeCorner(*this, regionWidth, regionHeight, x, y);
}

void Terrain::follow(const ActorPtr& actor) {
    RegionGeometry::followCentre(*this, actor);
}

// Half of the size change is added to each coordinate: going from 100 to 160 wide adds 30 to x.
// Without a body or fixtures the size stays as it was, so the shift is 0.
void Terrain::setRegionSize(double width, double height) {
    const double oldW = regionWidth;
    const double oldH = regionHeight;
    RegionGeometry::Resize r;
    RegionGeometry::resize(r, width, height);
    // Solid like the terrain's own fixtures, not a sensor.
    b2FixtureDef fd;
    fill(fd, r.shape(isCircle), false);
    if (body && body->GetFixtureList()) {
        // The old fixtures go first, however many there were; the one added next takes the
        // terrain's stored group.
        destroyOwnFixtures();
        addOwnFixture(fd, terrainGroup);
        // Converted back from r, which is in physics units, so the region size matches the shape
        // that was built.
        regionWidth = Engine::toPixelUnits(r.w);
        regionHeight = Engine::toPixelUnits(r.h);
    }
    setLocation(getX(true) + (regionWidth - oldW) / 2, getY(true) + (regionHeight - oldH) / 2);
}

namespace {

const bool registered = rt::ClassBuilder<Terrain>("com.tessary.models.Terrain", "com.tessary.models.Actor")
                            .field<&Terrain::isCircle>("isCircle")
                            .field<&Terrain::originalWidth>("originalWidth")
                            .field<&Terrain::originalHeight>("originalHeight")
                            .field<&Terrain::regionWidth>("regionWidth")
                            .field<&Terrain::regionHeight>("regionHeight")
                            .method<&Terrain::getFillColor>("getFillColor")
                            .method<&Terrain::setLocation>("setLocation")
                            .method<&Terrain::follow>("follow")
                            .method<&Terrain::getWidth>("getWidth")
                            .method<&Terrain::getHeight>("getHeight")
                            .method<&Terrain::setRegionSize>("setRegionSize")
                            .method<&Terrain::setRegionDiameter>("setRegionDiameter")
                            .method<&Terrain::resetSize>("resetSize")
                            .done();

}  // namespace

}  // namespace com::tessary::models
