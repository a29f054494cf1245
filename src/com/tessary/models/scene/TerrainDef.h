#pragma once
// One terrain region of a scene: a solid area of a collision group, in
// physics units, for the engine to make the terrain from.

#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class TerrainDef : public rt::Object {
public:
    TerrainDef() = default;
    TerrainDef(std::vector<std::shared_ptr<b2Shape>> shapes, int ID, std::string name, double x, double y, int groupID = 0,
               int fillColor = 0);

    // Physics units.
    double x = 0;
    double y = 0;
    // The first of shapes; null when there are none.
    std::shared_ptr<b2Shape> shape;
    // The convex pieces of a polygon, or one circle.
    std::vector<std::shared_ptr<b2Shape>> shapes;
    int ID = 0;
    std::string name;
    int groupID = 0;
    // 0xRRGGBB.
    int fillColor = 0;
};

using TerrainDefPtr = std::shared_ptr<TerrainDef>;

}  // namespace com::tessary::models::scene
