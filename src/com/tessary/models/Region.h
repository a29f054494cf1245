#pragma once
// An invisible area of a scene that reports actors coming in and going out.
// In normal physics a sleeping, gravity-free body of sensor fixtures; in
// simple physics a box mask the movers test against. Arrivals and leavings
// are queued as they happen and heard by the listeners at the region's step.

#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"

#include "runtime/RecyclingAllocator.h"

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

namespace fw {
class Rectangle;
}

namespace com::tessary::models {

class Region;
using RegionPtr = std::shared_ptr<Region>;

class Region : public Actor, public engine::SceneRegion {
public:
    using Shapes = std::vector<ShapePtr>;

    Region();
    // (x, y): the position, pixels; shapes in physics units about the
    // origin; the bounds give the size in simple physics.
    static RegionPtr create(const std::shared_ptr<Engine>& engine, double x, double y, const Shapes& shapes,
                            const std::shared_ptr<fw::Rectangle>& simpleBounds);

    void addActor(const ActorPtr& actor) override;
    void removeActor(const ActorPtr& actor);
    bool containsActor(const ActorPtr& actor) const;
    bool containsActor(int actorID) const override;
    // Entries come and go with every crossing: their nodes are recycled.
    using ContainedActors = std::map<int, int, std::less<int>, rt::RecyclingAllocator<std::pair<const int, int>>>;
    const ContainedActors& getContainedActors() const { return containedActors; }
    std::vector<int> containedActorIDs() const override;

    void innerUpdate(double elapsed, bool manual) override;
    bool isMouseOver() override;
    void setLocation(double x, double y) override;
    void follow(const ActorPtr& actor) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    // Pixels; the top-left corner stays.
    void setRegionSize(double width, double height);
    void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
    void resetSize() { setRegionSize(originalWidth, originalHeight); }

    bool isCircle = false;
    // Actor ID -> itself.
    ContainedActors containedActors;
    ShapePtr copy;
    std::shared_ptr<fw::Rectangle> simpleBounds;
    double originalWidth = 0;
    double originalHeight = 0;
    std::vector<ActorPtr> justAdded;
    std::vector<ActorPtr> justRemoved;

protected:
    bool regionClass() const override { return true; }

private:
    void build(const std::shared_ptr<Engine>& engine, double x, double y, const Shapes& shapes,
               const std::shared_ptr<fw::Rectangle>& simpleBounds);
};

}  // namespace com::tessary::models
