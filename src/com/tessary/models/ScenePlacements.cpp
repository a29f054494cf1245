// Reading what a scene places besides its tiles and layers: actors,
// regions, terrain regions and terrain outlines.
#include "com/tessary/models/Scene.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/io/tdx/scene/TdxActorInstance.h"
#include "com/tessary/io/tdx/scene/physics/TdxRegion.h"
#include "com/tessary/io/tdx/scene/physics/TdxTerrainRegion.h"
#include "com/tessary/io/tdx/shape/TdxCircle.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/shape/TdxPolyRegion.h"
#include "com/tessary/io/tdx/shape/TdxWireframe.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "com/tessary/models/scene/RegionDef.h"
#include "com/tessary/models/scene/TerrainDef.h"
#include "com/tessary/models/scene/Wireframe.h"
#include "com/tessary/utils/PolyDecompBayazit.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "tdx/io/TdxList.h"

#include <cmath>

namespace com::tessary::models {

namespace {
constexpr const char* kClass = "com.tessary.models.Scene";
using io::ShapeReader;
using io::tdx::shape::TdxCircle;
using io::tdx::shape::TdxPolyRegion;

// Copies the reader's plain points into shared fw::Point objects, in the order read, for the
// decomposer to work on.
std::vector<fw::PointPtr> outline(TdxPolyRegion& poly) {
    std::vector<fw::PointPtr> points;
    for (const auto& p : ShapeReader::readPoints(poly.getPoints())) points.push_back(std::make_shared<fw::Point>(p.x, p.y));
    return points;
}

// The radius arrives in scene units and goes through toPhysicalUnits before it is narrowed to
// Box2D's float. The centre is not set, so it stays at Box2D's default, the local origin of the
// body that carries the shape.
std::shared_ptr<b2Shape> physicsCircle(double radius) {
    auto circle = std::make_shared<b2CircleShape>();
    circle->m_radius = static_cast<float>(ShapeReader::toPhysicalUnits(radius));
    return circle;
}

// Used for trace messages only. A record gives its type's name, and the two fallbacks tell an
// absent shape from a value of some other kind.
std::string shapeName(const rt::Dynamic& shape) {
    if (auto object = shape.as<::tdx::core::TdxObject>()) return object->getTdxType()->getName();
    return shape.isNull() ? "null" : "a value that is no record";
}
}  // namespace

// ---- placed actors ----

rt::MapPtr Scene::readActors(::tdx::io::TdxList& list) {
    // Keyed by element ID, so of two placements with the same ID the later one in the list takes
    // the slot.
    auto result = rt::Map::make(rt::Map::KeyKind::Int);
    const int n = list.length();
    // `next` runs once in each pass, even when the placement is then dropped, so a null result
    // loses that entry alone and the reading goes on with the following record.
    for (int i = 0; i < n; ++i)
        if (auto a = readActorInstance(list.next<io::tdx::scene::TdxActorInstance>())) result->set(a->elementID, a);
    return result;
}

std::shared_ptr<scene::ActorInstance> Scene::readActorInstance(io::tdx::scene::TdxActorInstance& r) {
    const int elementID = r.getAid();
    const int x = r.getX();
    const int y = r.getY();
    double scaleX = r.getScaleX();
    double scaleY = r.getScaleY();
    const int layerID = r.getZ();
    // For example 89.9 becomes 89 and -89.9 becomes -89. The finite and range tests must come
    // before the cast, because casting NaN or too large a double to int is undefined in C++.
    const double rawAngle = r.getAngle();
    // Truncated toward zero; a value no integer holds counts as 0.
    const int angle = std::isfinite(rawAngle) && std::fabs(rawAngle) < 2147483647.0 ? static_cast<int>(rawAngle) : 0;
    const int groupID = r.getGroupID();
    const int actorID = r.getId();
    const bool customized = r.getCustomized();
    // Behavior values are read only for a customized placement; the others carry null here.
    rt::MapPtr behaviorValues = customized ? io::AttributeValues::readBehaviors(r.getSnippets()) : nullptr;
    // A zero on either axis resets both: a scale of 0 by 2 becomes 1 by 1, not 1 by 2.
    if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1.0;
    // The registry traces a missing resource itself.
    if (!Data::get()->resource(actorID)) return nullptr;
    auto a = std::make_shared<scene::ActorInstance>(elementID, x, y, scaleX, scaleY, layerID, angle, groupID, actorID, behaviorValues,
                                                    customized);
    // A resource of another kind cannot be placed: dropped like a missing one.
    if (!a->actorType) {
        RT_TRACE(kClass, "Placement " + std::to_string(elementID) + " of scene " + std::to_string(ID) + ": resource " +
                             std::to_string(actorID) + " is not an actor type; placement dropped.");
        return nullptr;
    }
    // The actor type's group replaces the one read from the record, which was only passed through
    // the constructor.
    a->groupID = a->actorType->groupID;
    return a;
}

// ---- regions and terrain ----

rt::MapPtr Scene::readRegions(::tdx::io::TdxList& list) {
    auto result = rt::Map::make(rt::Map::KeyKind::Int);
    const int n = list.length();
    for (int i = 0; i < n; ++i)
        if (auto r = readRegion(list.next<io::tdx::scene::physics::TdxRegion>())) result->set(r->ID, r);
    return result;
}

// Builds the region's shapes in the member shapeList, which the decomposer's callback fills by way
// of addPolygonRegion. Returns null for an unknown kind of shape, and readRegions then leaves the
// region out.
std::shared_ptr<scene::RegionDef> Scene::readRegion(io::tdx::scene::physics::TdxRegion& r) {
    const int id = r.getId();
    const std::string regionName = r.getName();
    const double x = r.getX();
    const double y = r.getY();
    // shapeList is shared by all region and terrain reads, so without this the shapes of the
    // region read before would end up in this one.
    shapeList.clear();
    const rt::Dynamic shape = r.getShape();
    if (auto poly = shape.as<TdxPolyRegion>()) {
        // addPolygonPiece reads currW and currH from the members, so both must be set before
        // decompose starts calling back.
        currW = poly->getWidth();
        currH = poly->getHeight();
        // Without physics no shape is built: the region gets the empty list and a rectangle of the
        // outline's width and height instead.
        if (Engine::NO_PHYSICS) return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y, 0,
                                                                            std::make_shared<fw::Rectangle>(0, 0, currW, currH));
        // Box2D polygons must be convex, so an outline that may be concave is cut into convex
        // pieces, each added to shapeList by the callback. The region is built only after that,
        // from the filled list.
        std::make_shared<utils::PolyDecompBayazit>(outline(*poly))->decompose([this](const utils::PolyDecompBayazitPtr& piece) { addPolygonRegion(piece); });
        return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y);
    }
    if (auto circle = shape.as<TdxCircle>()) {
        const double radius = circle->getRadius();
        // The rectangle encloses the circle and stays in scene units: a radius of 25 gives 50 by
        // 50.
        if (Engine::NO_PHYSICS) return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y, 0,
                                                                            std::make_shared<fw::Rectangle>(0, 0, 2 * radius, 2 * radius));
        shapeList.push_back(physicsCircle(radius));
        return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y);
    }
    RT_TRACE(kClass, "Region " + std::to_string(id) + " of scene " + std::to_string(ID) + " has a shape of " + shapeName(shape) +
                         ", neither a polygon region nor a circle; region skipped.");
    return nullptr;
}

rt::MapPtr Scene::readTerrainRegions(::tdx::io::TdxList& list) {
    auto result = rt::Map::make(rt::Map::KeyKind::Int);
    const int n = list.length();
    for (int i = 0; i < n; ++i)
        if (auto t = readTerrainRegion(list.next<io::tdx::scene::physics::TdxTerrainRegion>())) result->set(t->ID, t);
    return result;
}

// Follows the same path as readRegion, with two differences: the position is converted to physical
// units here, and there is no separate branch for running without physics.
std::shared_ptr<scene::TerrainDef> Scene::readTerrainRegion(io::tdx::scene::physics::TdxTerrainRegion& r) {
    const int id = r.getId();
    const std::string terrainName = r.getName();
    const int groupID = r.getGroupID();
    const double x = ShapeReader::toPhysicalUnits(r.getX());
    const double y = ShapeReader::toPhysicalUnits(r.getY());
    const int fillColor = r.getColor();
    // Empties the list that the previous region or terrain read has filled.
    shapeList.clear();
    const rt::Dynamic shape = r.getShape();
    if (auto poly = shape.as<TdxPolyRegion>()) {
        currW = poly->getWidth();
        currH = poly->getHeight();
        std::make_shared<utils::PolyDecompBayazit>(outline(*poly))->decompose([this](const utils::PolyDecompBayazitPtr& piece) { addPolygonTerrain(piece); });
    } else if (auto circle = shape.as<TdxCircle>()) {
        shapeList.push_back(physicsCircle(circle->getRadius()));
    } else {
        RT_TRACE(kClass, "Terrain region " + std::to_string(id) + " of scene " + std::to_string(ID) + " has a shape of " +
                             shapeName(shape) + ", neither a polygon region nor a circle; terrain region skipped.");
        return nullptr;
    }
    return std::make_shared<scene::TerrainDef>(shapeList, id, terrainName, x, y, groupID, fillColor);
}

// Traces the piece as the decomposer delivered it, before any fanning, together with the outline
// size that addPolygonPiece will use.
void Scene::addPolygonRegion(const utils::PolyDecompBayazitPtr& piece) {
    RT_TRACE(kClass, "THE POLY: " + piece->get_points()->toString());
    RT_TRACE(kClass, std::to_string(currW) + ", " + std::to_string(currH));
    addPolygonPiece(piece);
}

void Scene::addPolygonTerrain(const utils::PolyDecompBayazitPtr& piece) {
    RT_TRACE(kClass, "THE POLY: " + piece->get_points()->toString());
    RT_TRACE(kClass, std::to_string(currW) + ", " + std::to_string(currH));
    addPolygonPiece(piece);
}

// Bayazit's pieces are convex but may have more vertices than a Box2D
// polygon takes, and a refused piece would leave a hole; so a larger piece
// is fanned from its first vertex into convex pieces of at most that many.
void Scene::addPolygonPiece(const utils::PolyDecompBayazitPtr& piece) {
    // Null points are left out first, so the vertex count below covers only points that can be
    // used.
    std::vector<ShapeReader::Point> points;
    for (const auto& p : piece->points)
        if (p) points.push_back({p->x, p->y});
    const std::size_t n = points.size();
    const std::size_t most = b2_maxPolygonVertices;
    // A piece within the limit goes in whole. When createPolygon yields no polygon, nothing is
    // added to shapeList.
    if (n <= most) {
        if (auto p = ShapeReader::createPolygon("TdxPolyRegion", points, currW, currH).polygon) shapeList.push_back(p);
        return;
    }
    // Each fan holds point 0 and up to most - 1 consecutive points. The step is one less than
    // that, so neighbouring fans share an edge and leave no gap. With a limit of 8 and 12 points,
    // the first fan is 0 and 1 to 7, the second 0 and 7 to 11. The condition leaves at least two
    // points besides point 0, so no fan is smaller than a triangle.
    for (std::size_t first = 1; first + 1 < n; first += most - 2) {
        std::vector<ShapeReader::Point> fan{points[0]};
        for (std::size_t k = first; k < n && k < first + most - 1; ++k) fan.push_back(points[k]);
        if (auto p = ShapeReader::createPolygon("TdxPolyRegion", fan, currW, currH).polygon) shapeList.push_back(p);
    }
}

// ---- terrain outlines ----

rt::ArrayPtr Scene::readWireframes(::tdx::io::TdxList& list) {
    auto result = rt::Array::make();
    // Without physics the result is an empty array, and no record of the list is read.
    if (Engine::NO_PHYSICS) return result;
    const int n = list.length();
    for (int i = 0; i < n; ++i) {
        auto& w = list.next<io::tdx::shape::TdxWireframe>();
        auto& position = w.getPosition();
        const double x = position.getX();
        const double y = position.getY();
        // No outline size is passed here, unlike for the polygon pieces; the size is taken from
        // the wireframe that comes back.
        auto m = ShapeReader::createPolygon("TdxWireframe", ShapeReader::readPoints(w.getPoints()));
        const double width = m.wireframe ? m.wireframe->width : 0;
        const double height = m.wireframe ? m.wireframe->height : 0;
        // Pushed even when no wireframe came back, then with a size of 0 by 0, so the array keeps
        // one entry for each record, in list order.
        result->push(std::make_shared<scene::Wireframe>(x, y, width, height, m.wireframe, nullptr));
    }
    return result;
}

}  // namespace com::tessary::models
