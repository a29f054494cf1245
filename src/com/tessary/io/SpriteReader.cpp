/*
 * Builds a sprite from its record and fills it with animations keyed by ID. Each animation's shape
 * list is walked twice: first for hitboxes, made of four-point polygons, then for Box2D fixture
 * definitions, made of circles and polygons. A coordinate over the limit throws and so abandons
 * the whole sprite, while a shape of the wrong kind, or one Box2D cannot hold, is merely left out.
 * Nothing is kept in the reader between calls.
 */
#include "com/tessary/io/SpriteReader.h"

#include "com/tessary/io/DurationRounding.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/io/tdx/actortype/TdxAnimShape.h"
#include "com/tessary/io/tdx/actortype/TdxAnimation.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/shape/TdxCircle.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/shape/TdxPolygon.h"
#include "com/tessary/models/actor/Sprite.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "tdx/io/TdxIO.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::io {

using tdx::actortype::TdxAnimation;
using tdx::actortype::TdxAnimShape;
using tdx::actortype::TdxSprite;
using tdx::shape::TdxCircle;
using tdx::shape::TdxPolygon;

namespace {

// Exactly the limit still passes, on either side of zero. A value that is not a number fails the
// comparison and therefore throws as well.
void checkCoordinate(double value, const char* field, TdxAnimShape& s, TdxAnimation& a) {
    if (std::abs(value) <= SpriteReader::MAX_SHAPE_COORDINATE) return;
    throw rt::ScriptError("Shape " + std::to_string(s.getId()) + " of animation " + std::to_string(a.getId()) + ": " + field + " " +
                          rt::Dynamic(value).toString() + " is beyond " + rt::Dynamic(SpriteReader::MAX_SHAPE_COORDINATE).toString() +
                          " pixels in " + a.getTdx()->sourceName());
}

void checkPoints(const std::vector<ShapeReader::Point>& points, TdxAnimShape& s, TdxAnimation& a) {
    for (const auto& p : points) {
        checkCoordinate(p.x, "point x", s, a);
        checkCoordinate(p.y, "point y", s, a);
    }
}

}  // namespace

bool SpriteReader::accepts(const std::string& typeName) const { return typeName == TdxSprite::TDX_SPRITE->getName(); }

models::ResourcePtr SpriteReader::read(::tdx::core::TdxObject& view) {
    // Unchecked cast: callers must have asked accepts() about the record's type name first.
    auto& v = static_cast<TdxSprite&>(view);
    auto sprite = std::make_shared<models::actor::Sprite>(v.getId(), v.getAtlasID(), v.getName(),
                                                          v.getDefaultAnimation(), v.getReadableImages());
    auto& list = v.getAnimations();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto anim = readAnimation(list.next<TdxAnimation>(), sprite);
        // A second animation with the same ID replaces the first.
        sprite->animations[anim->animID] = anim;
    }
    return sprite;
}

std::shared_ptr<models::actor::Animation> SpriteReader::readAnimation(
    TdxAnimation& a, const std::shared_ptr<models::actor::Sprite>& sprite) {
    int w = a.getWidth(), h = a.getHeight(), across = a.getAcross(), down = a.getDown();
    // A sheet with no columns or rows is one frame of the whole image.
    int fw = across > 0 ? static_cast<int>(static_cast<double>(w) / across) : w;
    // Fractions are dropped: a height of 100 over 3 rows gives frames 33 high.
    int fh = down > 0 ? static_cast<int>(static_cast<double>(h) / down) : h;
    auto simple = readSimpleShapes(a, fw, fh);
    auto physics = readShapes(a, fw, fh);
    std::vector<int> durations;
    auto& d = a.getDurations();
    // Each duration goes through toStep in list order; how many there are is not compared with the
    // frame count.
    for (int i = 0, n = d.length(); i < n; ++i) durations.push_back(DurationRounding::toStep(d.readInt()));
    int frames = a.getNumFrames();
    // A count out of range costs the animation its frames but not its place: it is still built,
    // with 0 frames, and added to the sprite.
    if (frames < 0 || frames > MAX_FRAMES) {
        RT_TRACE("com.tessary.io.SpriteReader", "Animation " + std::to_string(a.getId()) + " of sprite " +
                                                    std::to_string(sprite->ID) + " has " + std::to_string(frames) +
                                                    " frames; read as none.");
        frames = 0;
    }
    auto anim = std::make_shared<models::actor::Animation>(
        a.getId(), a.getName(), sprite, std::move(simple), std::move(physics), a.getLoop(), a.getSync(), w, h,
        static_cast<double>(a.getOriginX()), static_cast<double>(a.getOriginY()), std::move(durations), frames,
        across, down);
    models::actor::Animation::track(anim);
    return anim;
}

// Makes one fixture definition for each usable shape, keyed by the shape's ID, so a repeated ID
// keeps only the last. The frame size is needed because Box2D shapes are placed relative to the
// frame's centre, while the records count from its corner.
models::actor::Animation::PhysicsShapes SpriteReader::readShapes(TdxAnimation& a, int fw, int fh) {
    models::actor::Animation::PhysicsShapes result;
    auto& list = a.getShapes();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& s = list.next<TdxAnimShape>();
        rt::Dynamic g = s.getShape();
        std::shared_ptr<b2Shape> shape;
        // The record's kind is found by trying each type in turn; a shape that is neither is
        // traced and passed over without ending the loop.
        if (auto circle = g.as<TdxCircle>()) {
            auto& p = circle->getPosition();
            // Checked while still in pixels, before createCircle scales the values and narrows
            // them to floats.
            checkCoordinate(circle->getRadius(), "circle radius", s, a);
            checkCoordinate(p.getX(), "circle x", s, a);
            checkCoordinate(p.getY(), "circle y", s, a);
            shape = ShapeReader::createCircle(circle->getRadius(), p.getX(), p.getY(), fw, fh);
        } else if (auto polygon = g.as<TdxPolygon>()) {
            auto points = ShapeReader::readPoints(polygon->getPoints());
            checkPoints(points, s, a);
            // The type name picks the branch in createPolygon. Only the polygon member is taken,
            // so a type name that yields no polygon leaves the shape null.
            shape = ShapeReader::createPolygon(polygon->getTdxType()->getName(), points, fw, fh).polygon;
        } else {
            RT_TRACE("com.tessary.io.SpriteReader", "Shape " + std::to_string(s.getId()) + " of animation " +
                                                        std::to_string(a.getId()) + " is neither a circle nor a polygon; skipped.");
            continue;
        }
        // A null comes from a polygon that could not be made; its ID then has no entry in the
        // result.
        if (!shape) continue;
        auto def = std::make_shared<models::physics::FixtureDefinition>();
        def->setShape(shape);
        def->def.density = static_cast<float>(s.getDensity());
        def->def.friction = static_cast<float>(s.getFriction());
        def->def.restitution = static_cast<float>(s.getRestitution());
        def->def.isSensor = s.getSensor();
        def->groupID = s.getGroupID();
        result[s.getId()] = def;
    }
    return result;
}

// Makes axis-aligned hitboxes in whole pixels, measured from the frame's corner rather than its
// centre. Circles and polygons without exactly four points get none, so an ID may be found among
// the physics shapes and not here.
models::actor::Animation::SimpleShapes SpriteReader::readSimpleShapes(TdxAnimation& a, double, double) {
    models::actor::Animation::SimpleShapes result;
    auto& list = a.getShapes();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& s = list.next<TdxAnimShape>();
        auto polygon = s.getShape().as<TdxPolygon>();
        if (!polygon) continue;
        auto points = ShapeReader::readPoints(polygon->getPoints());
        // The bounds are tested before the point count, so a polygon too far out throws even if it
        // would never become a hitbox.
        checkPoints(points, s, a);
        if (points.size() != 4) continue;
        // Coordinates are bounded, so the box's integers can be added.
        double minX = 10000000, minY = 10000000, maxX = 0, maxY = 0;
        // The box's position is the first point, while its size comes from the extent of all four:
        // (10,20), (42,20), (42,52), (10,52) gives a box of 32 by 32 at (10,20).
        int x0 = rt::Std::toInt(points[0].x), y0 = rt::Std::toInt(points[0].y);
        for (const auto& p : points) {
            // Each bound is cut to a whole number before the subtraction: x from 0.6 to 10.4
            // becomes 0 to 10, a width of 10, where cutting the difference of 9.8 would give 9.
            minX = std::trunc(std::min(minX, p.x));
            minY = std::trunc(std::min(minY, p.y));
            maxX = std::trunc(std::max(maxX, p.x));
            maxY = std::trunc(std::max(maxY, p.y));
        }
        // The sensor flag is handed over inverted.
        result[s.getId()] = std::make_shared<models::collision::Hitbox>(rt::Std::toInt(maxX - minX), rt::Std::toInt(maxY - minY),
                                                                         x0, y0, !s.getSensor(), s.getGroupID());
    }
    return result;
}

}  // namespace com::tessary::io
