#pragma once
// One region of a scene: where it lies and its outline, for the engine to
// make the region from.

#include "framework/geom/Rectangle.h"
#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class RegionDef : public rt::Object {
public:
    RegionDef() = default;
    RegionDef(std::vector<std::shared_ptr<b2Shape>> shapes, int ID, std::string name, double x, double y, int shapeID = 0,
              fw::RectanglePtr simpleBounds = nullptr);

    // Pixels.
    double x = 0;
    double y = 0;
    // The first of shapes; null when there are none.
    std::shared_ptr<b2Shape> shape;
    // Physics units: the convex pieces of a polygon, or one circle; empty
    // in simple physics.
    std::vector<std::shared_ptr<b2Shape>> shapes;
    int ID = 0;
    std::string name;
    int shapeID = 0;
    // In simple physics the bounds at (0, 0), pixels; null otherwise.
    fw::RectanglePtr simpleBounds;
};

using RegionDefPtr = std::shared_ptr<RegionDef>;

}  // namespace com::tessary::models::scene
