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
    // As the engine's regions and terrain regions: (x, y) is the top-left
    // corner, and the real position keeps the centre.
    void setLocation(double x, double y) override { realX = x + regionWidth / 2, realY = y + regionHeight / 2; }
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

    com::tessary::engine::ActorFactory::RegionRequest request;
    std::vector<int> inside;
    int destroys = 0;
};

class RecordingActorFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorRequest& request) override {
        requests.push_back(request);
        auto a = std::make_shared<FakeActor>(request.ID, log);
        a->groupID = request.groupID;
        a->typeID = request.typeID;
        a->type = request.type;
        a->physicsMode = request.physicsMode;
        if (onCreate) onCreate(*a);
        return a;
    }
    void addToGroup(int groupID, const com::tessary::engine::SceneActorPtr& actor) override {
        groups.emplace_back(groupID, actor);
    }
    com::tessary::engine::SceneRegionPtr createRegion(const RegionRequest& request) override { return make(request, regions); }
    com::tessary::engine::SceneRegionPtr createTerrain(const RegionRequest& request) override { return make(request, terrains); }

    std::vector<ActorRequest> requests;
    std::vector<std::pair<int, com::tessary::engine::SceneActorPtr>> groups;
    std::vector<std::shared_ptr<FakeRegion>> regions;
    std::vector<std::shared_ptr<FakeRegion>> terrains;
    // Where the actors made log their calls; null: they do not log.
    EventLogPtr log;
    // Adjusts each new actor (its origin, a body).
    std::function<void(FakeActor&)> onCreate;

private:
    std::shared_ptr<FakeRegion> make(const RegionRequest& request, std::vector<std::shared_ptr<FakeRegion>>& into) {
        auto r = std::make_shared<FakeRegion>();
        r->request = request;
        r->ID = -1;
        r->groupID = request.groupID;
        r->realX = request.x, r->realY = request.y;
        r->regionWidth = request.boundsWidth;
        r->regionHeight = request.boundsHeight;
        if (!request.shapes.empty()) {
            // Pixels from the shape's box, as a real region sizes itself.
            b2AABB box;
            const b2Shape& shape = *request.shapes.front();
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
