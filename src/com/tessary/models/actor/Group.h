#pragma once
// The actors of one group in the running scene, in the order they joined.

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models::actor {

class Group : public rt::Object {
public:
    using ActorPtr = std::shared_ptr<engine::SceneActor>;

    Group() = default;
    Group(int ID, std::string name);

    void addChild(const ActorPtr& actor);
    // The first occurrence only; nothing when it is not there.
    void removeChild(const ActorPtr& actor);

    std::string toString() const override { return sID; }

    std::vector<ActorPtr> list;
    std::string name;
    int ID = 0;
    // "[Group <ID>,<name>]"
    std::string sID;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace com::tessary::models::actor
