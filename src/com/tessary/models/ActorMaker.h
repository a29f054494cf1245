#pragma once
// The program's actor factory: makes real actors for the running engine
// (Engine::engine) from the engine's actor settings, and files them in the
// running scene's groups. Regions and terrain regions come with their own
// classes.

#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/CollisionGrid.h"

namespace com::tessary::models {

class ActorMaker final : public engine::ActorFactory {
public:
    engine::SceneActorPtr createActor(const ActorSpec& spec) override;
    // Nothing when the running scene has no such group.
    void addToGroup(int groupID, const engine::SceneActorPtr& actor) override;
};

}  // namespace com::tessary::models
