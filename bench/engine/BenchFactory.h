#pragma once
// Makes bench actors for placed and script-made actors; no regions.

#include "com/tessary/engine/ActorFactory.h"
#include "engine/BenchActor.h"

namespace bench {

class BenchFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorRequest& request) override {
        auto a = std::make_shared<BenchActor>(request.ID, request.x, request.y);
        a->typeID = request.typeID;
        a->groupID = request.groupID;
        a->type = request.type;
        return a;
    }
    void addToGroup(int, const com::tessary::engine::SceneActorPtr&) override {}
};

}  // namespace bench
