#pragma once
// Makes fake actors and records what was asked of it.

#include "com/tessary/engine/ActorFactory.h"
#include "support/engine/FakeActor.h"

#include <utility>
#include <vector>

namespace testsupport {

class RecordingActorFactory final : public com::tessary::engine::ActorFactory {
public:
    com::tessary::engine::SceneActorPtr createActor(const ActorSpec& spec) override {
        specs.push_back(spec);
        auto a = std::make_shared<FakeActor>(spec.ID, nullptr);
        a->groupID = spec.groupID;
        a->typeID = spec.typeID;
        return a;
    }
    void addToGroup(int groupID, const com::tessary::engine::SceneActorPtr& actor) override {
        groups.emplace_back(groupID, actor);
    }

    std::vector<ActorSpec> specs;
    std::vector<std::pair<int, com::tessary::engine::SceneActorPtr>> groups;
};

}  // namespace testsupport
