#pragma once
// Makes the actors of a scene: placed and script-made actors, regions,
// terrain regions and the hidden terrain actor of a tile layer's collision
// grid, and files them in the runtime groups that simple-physics collision
// searches.

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/physics/BodyDefinition.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class b2ContactListener;
class b2Shape;

namespace com::tessary::models::actor {
class Sprite;
}

namespace com::tessary::models::scene {
class Wireframe;
}

namespace com::tessary::engine {

class CollisionGrid;

class ActorFactory {
public:
    // The settings of a new actor. Positions and sizes in pixels.
    struct ActorRequest {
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
        // A terrain outline as the actor's shape (its edges, physics units):
        // the actor becomes a static body of those edges.
        std::shared_ptr<models::scene::Wireframe> wireframe;
        // The actor's only collision shape (physics units), in place of a
        // sprite's: the collider of a tile that scripts placed.
        std::shared_ptr<b2Shape> shape;
        bool autoScale = true;
        std::string name;
        int typeID = 0;
        bool visible = true;
        bool ignoreGravity = false;
        // Null: the actor shows no sprite.
        std::shared_ptr<models::actor::Sprite> sprite;
        // Behaviour ID text -> BehaviorInstance; null: the type's.
        rt::MapPtr behaviorValues;
        std::shared_ptr<models::actor::ActorType> type;
        // Absent without a physics world.
        std::optional<models::physics::BodyDefinition> bodyDef;
        // 0 normal, 1 simple, 2 minimal.
        int physicsMode = 0;
    };

    // A region or terrain region at (x, y) pixels made of the shapes
    // (physics units; none in simple physics, where the bounds give its
    // size in pixels).
    struct RegionRequest {
        double x = 0, y = 0;
        std::vector<std::shared_ptr<b2Shape>> shapes;
        double boundsWidth = 0, boundsHeight = 0;
        // Terrain only.
        int groupID = 1;
        int fillColor = 0;
    };

    virtual ~ActorFactory() = default;
    virtual SceneActorPtr createActor(const ActorRequest& request) = 0;
    // Appends to the member list of the running scene's group.
    virtual void addToGroup(int groupID, const SceneActorPtr& actor) = 0;
    virtual SceneRegionPtr createRegion(const RegionRequest&) { return nullptr; }
    virtual SceneRegionPtr createTerrain(const RegionRequest&) { return nullptr; }
    // The contact bookkeeping of a new scene's world; null: the world's
    // contacts go to a forwarder with no hooks.
    virtual std::unique_ptr<b2ContactListener> createContactListener() { return nullptr; }
};

}  // namespace com::tessary::engine
