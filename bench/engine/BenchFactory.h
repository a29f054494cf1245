#pragma once
// Makes bench actors for placed and script-made actors; no regions.

#include "com/tessary/engine/ActorFactory.h"
#include "engine/BenchActor.h"

namespace bench {

class BenchFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorSpec& spec) override {
        auto a = std::make_shared<BenchActor>(spec.ID, spec.x, spec.y);
        a->typeID = spec.typeID;
        a->groupID = spec.groupID;
        a->type = spec.type;
        return a;
    }
    void addToGroup(int, const com::tessary::engine::SceneActorPtr&) override {}
};

}  // namespace bench
