#pragma once
// Makes the actors a scene needs beyond its placed ones (the hidden terrain
// actor of a tile layer's collision grid) and files them in the runtime
// groups that simple-physics collision searches.

#include "com/tessary/engine/SceneActor.h"

#include <memory>
#include <string>

namespace com::tessary::engine {

class CollisionGrid;

class ActorFactory {
public:
    // The settings of a new actor. Positions and sizes in pixels.
    struct ActorSpec {
        int ID = 0;
        int groupID = 0;
        double x = 0, y = 0;
        int layerID = -1;
        double width = 32, height = 32;
        bool sensor = false;
        bool isStatic = false;
        bool kinematic = false;
        bool canRotate = false;
        // A collision mask as the actor's shape: the actor becomes terrain
        // and gets no physics body.
        std::shared_ptr<CollisionGrid> mask;
        bool autoScale = true;
        std::string name;
        int typeID = 0;
        bool visible = true;
        bool ignoreGravity = false;
    };

    virtual ~ActorFactory() = default;
    virtual SceneActorPtr createActor(const ActorSpec& spec) = 0;
    // Appends to the member list of the running scene's group.
    virtual void addToGroup(int groupID, const SceneActorPtr& actor) = 0;
};

}  // namespace com::tessary::engine
