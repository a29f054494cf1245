#pragma once
// The program's actor factory: makes real actors for the running engine
// (Engine::engine) from the engine's actor settings, and files them in the
// running scene's groups, regions and terrain regions, and the contact
// listener of each scene's world.

#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/CollisionGrid.h"

namespace com::tessary::models {

class ActorMaker final : public engine::ActorFactory {
public:
    engine::SceneActorPtr createActor(const ActorRequest& request) override;
    // Nothing when the running scene has no such group.
    void addToGroup(int groupID, const engine::SceneActorPtr& actor) override;
    engine::SceneRegionPtr createRegion(const RegionRequest& request) override;
    engine::SceneRegionPtr createTerrain(const RegionRequest& request) override;
    std::unique_ptr<b2ContactListener> createContactListener() override;
};

}  // namespace com::tessary::models
