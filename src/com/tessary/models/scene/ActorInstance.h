#pragma once
// One actor placed in a scene: the values the engine makes the actor from.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::actor {
class ActorType;
}

namespace com::tessary::models::scene {

class ActorInstance : public rt::Object {
public:
    ActorInstance() = default;
    // Looks the actor type up in the content registry (made on first
    // request); null when the resource is missing or is no actor type.
    ActorInstance(int elementID, int x, int y, double scaleX, double scaleY, int layerID, int angle, int groupID, int actorID,
                  rt::MapPtr behaviorValues, bool isCustomized);

    int elementID = 0;
    // Pixels.
    int x = 0;
    int y = 0;
    double scaleX = 1;
    double scaleY = 1;
    int layerID = 0;
    // Degrees.
    int angle = 0;
    int groupID = 0;
    int actorID = 0;
    bool isCustomized = false;
    // Behaviour ID text -> BehaviorInstance; null unless customized.
    rt::MapPtr behaviorValues;
    std::shared_ptr<actor::ActorType> actorType;
};

using ActorInstancePtr = std::shared_ptr<ActorInstance>;

}  // namespace com::tessary::models::scene
