#pragma once
// Makes fake actors, regions and terrain regions and records what was
// asked of it.

#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/Engine.h"
#include "support/engine/FakeActor.h"

#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace testsupport {

// A region or terrain region sized by its shapes (or the simple bounds).
class FakeRegion final : public rt::Object, public com::tessary::engine::SceneRegion {
public:
    bool hasBody() const override { return false; }
    bool isBodyActive() const override { return false; }
    void innerUpdate(double, bool) override {}
    void updateDrawingMatrix() override {}
    void setLocation(double x, double y) override { realX = x, realY = y; }
    void pause() override {}
    void unpause() override {}
    bool animationNeedsUpdate() const override { return false; }
    void showAnimationFrame(bool) override {}
    void destroy() override { ++destroys; }
    bool containsActor(int actorID) const override {
        for (int id : inside)
            if (id == actorID) return true;
        return false;
    }
    std::vector<int> containedActorIDs() const override { return inside; }

    com::tessary::engine::ActorFactory::RegionSpec spec;
    std::vector<int> inside;
    int destroys = 0;
};

class RecordingActorFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorSpec& spec) override {
        specs.push_back(spec);
        auto a = std::make_shared<FakeActor>(spec.ID, log);
        a->groupID = spec.groupID;
        a->typeID = spec.typeID;
        a->type = spec.type;
        a->physicsMode = spec.physicsMode;
        if (onCreate) onCreate(*a);
        return a;
    }
    void addToGroup(int groupID, const com::tessary::engine::SceneActorPtr& actor) override {
        groups.emplace_back(groupID, actor);
    }
    com::tessary::engine::SceneRegionPtr createRegion(const RegionSpec& spec) override { return make(spec, regions); }
    com::tessary::engine::SceneRegionPtr createTerrain(const RegionSpec& spec) override { return make(spec, terrains); }

    std::vector<ActorSpec> specs;
    std::vector<std::pair<int, com::tessary::engine::SceneActorPtr>> groups;
    std::vector<std::shared_ptr<FakeRegion>> regions;
    std::vector<std::shared_ptr<FakeRegion>> terrains;
    // Where the actors made log their calls; null: they do not log.
    EventLogPtr log;
    // Adjusts each new actor (its origin, a body).
    std::function<void(FakeActor&)> onCreate;

private:
    std::shared_ptr<FakeRegion> make(const RegionSpec& spec, std::vector<std::shared_ptr<FakeRegion>>& into) {
        auto r = std::make_shared<FakeRegion>();
        r->spec = spec;
        r->ID = -1;
        r->groupID = spec.groupID;
        r->realX = spec.x, r->realY = spec.y;
        r->regionWidth = spec.boundsWidth;
        r->regionHeight = spec.boundsHeight;
        if (!spec.shapes.empty()) {
            // Pixels from the shape's box, as a real region sizes itself.
            b2AABB box;
            const b2Shape& shape = *spec.shapes.front();
            shape.ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
            // A polygon's box includes its skin.
            const float skin = shape.GetType() == b2Shape::e_polygon ? 2 * shape.m_radius : 0;
            r->regionWidth = (box.upperBound.x - box.lowerBound.x - skin) * com::tessary::Engine::physicsScale;
            r->regionHeight = (box.upperBound.y - box.lowerBound.y - skin) * com::tessary::Engine::physicsScale;
        }
        into.push_back(r);
        return r;
    }
};

}  // namespace testsupport
