#pragma once
// The actors of one group in the running scene, in the order they joined.

#include "com/tessary/models/actor/GroupGrid.h"
#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models {
class Actor;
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
    // Every member leaves.
    void clear();
    void setList(std::vector<ActorPtr> members);

    // The members in the order they joined. Changed only through the
    // calls above, which keep the grid's filing in step.
    const std::vector<ActorPtr>& list() const { return list_; }
    // The same members as actors, null where a member is none: the moves'
    // candidates, cast once when they join rather than at every test.
    const std::vector<Actor*>& actors() const { return actors_; }
    // The members' boxes by place, for the moves' sweeps.
    GroupGrid& grid() { return grid_; }
    const GroupGrid& grid() const { return grid_; }

    std::string toString() const override { return sID; }

    std::string name;
    int ID = 0;
    // "[Group <ID>,<name>]"
    std::string sID;

private:
    std::vector<ActorPtr> list_;
    std::vector<Actor*> actors_;
    // After the list: it goes first, while the members it files still live.
    GroupGrid grid_;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace com::tessary::models::actor
