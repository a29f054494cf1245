#pragma once
// A solid piece of scene geometry independent of the tile layers: a static,
// sleeping body of polygons or one circle in a group the designer chose,
// with a fill colour.

#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"

#include <memory>
#include <vector>

namespace com::tessary::models {

class Terrain;
using TerrainPtr = std::shared_ptr<Terrain>;

class Terrain : public Actor, public engine::SceneRegion {
public:
    using Shapes = std::vector<ShapePtr>;

    Terrain();
    // (x, y): the position, pixels; shapes in physics units about the origin.
    static TerrainPtr create(const std::shared_ptr<Engine>& engine, double x, double y, const Shapes& shapes, int groupID,
                             int fillColor = 0);

    int getFillColor() const { return fillColor; }
    void setLocation(double x, double y) override;
    void follow(const ActorPtr& actor) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    // Pixels; the top-left corner stays. The new fixture is solid, as the
    // terrain's others.
    void setRegionSize(double width, double height);
    void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
    void resetSize() { setRegionSize(originalWidth, originalHeight); }

    bool isCircle = false;
    int fillColor = 0;
    ShapePtr copy;
    double originalWidth = 0;
    double originalHeight = 0;
    // The group of the fixtures.
    int terrainGroup = 0;

protected:
    bool terrainClass() const override { return true; }
};

}  // namespace com::tessary::models
