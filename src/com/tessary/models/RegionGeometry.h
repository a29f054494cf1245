#pragma once
// What regions and terrain regions share of their shape: placing by the
// top-left corner while the body sits at the centre, following an actor's
// centre, and the one box or circle a resize gives them.

#include "com/tessary/models/Actor.h"

#include <box2d/box2d.h>

namespace com::tessary::models {

class RegionGeometry {
public:
    RegionGeometry() = delete;

    // (x, y): the top-left corner, pixels; the shape is w x h pixels.
    static void placeCorner(Actor& shape, double w, double h, double x, double y);
    // Nothing for a null actor.
    static void followCentre(Actor& shape, const ActorPtr& actor);
    // The width or height in whole pixels of polygons whose Box2D bounding
    // box runs from `lower` to `upper` (physics units). That box takes in
    // the polygons' skin, `skin` (their radius) on every side, which would
    // make a region a pixel larger from a physics scale of 25 up.
    static double polygonSpan(float lower, float upper, float skin);

    // The box or circle of a resize to width x height pixels, about the
    // body's origin; its size in physics units comes back in w and h.
    struct Resize {
        b2CircleShape circle;
        b2PolygonShape box;
        double w = 0, h = 0;
        const b2Shape* shape(bool isCircle) const { return isCircle ? static_cast<const b2Shape*>(&circle) : &box; }
    };
    static void resize(Resize& out, double width, double height);
};

}  // namespace com::tessary::models
