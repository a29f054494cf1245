#pragma once
// The scripts' actor and region statics: creating, reusing and finding
// actors, their types and groups, the identity tests of collision handlers,
// continuous collision per actor, and regions. Each hands on to the engine
// or the content registry; what they add is the remembered last-created
// actor and region. Script's statics of the same names forward here.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::engine {
class SceneActor;
class SceneLayer;
class SceneRegion;
}  // namespace com::tessary::engine

namespace com::tessary::models::actor {
class ActorType;
class Group;
}  // namespace com::tessary::models::actor

namespace com::tessary::behavior {

class Script;

class ScriptActors {
public:
    using ActorPtr = std::shared_ptr<engine::SceneActor>;
    using TypePtr = std::shared_ptr<models::actor::ActorType>;
    using GroupPtr = std::shared_ptr<models::actor::Group>;
    using RegionPtr = std::shared_ptr<engine::SceneRegion>;
    using LayerPtr = std::shared_ptr<engine::SceneLayer>;

    ScriptActors() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Pixels. `layer` of createActor and createActorInNextScene is a layer
    // ID, handed on unchanged; that of createRecycledActor is a layer order
    // (FRONT, MIDDLE, BACK). The three creating calls store their result,
    // null included, as the last created actor; the deferred one does not.
    static ActorPtr createActor(const TypePtr& type, double x, double y, int layer);
    static ActorPtr createRecycledActor(const TypePtr& type, double x, double y, int layerOrder);
    // A null layer is traced and the top layer is used.
    static ActorPtr createRecycledActorOnLayer(const TypePtr& type, double x, double y, const LayerPtr& layer);
    static void createActorInNextScene(const TypePtr& type, double x, double y, int layer);
    static void recycleActor(const ActorPtr& actor);
    static ActorPtr getActor(int actorID);
    static ActorPtr getLastCreatedActor();

    // From the content registry; null for a missing ID or name and for a
    // resource of another kind.
    static TypePtr getActorType(int actorTypeID);
    static TypePtr getActorTypeByName(const std::string& typeName);
    static rt::ArrayPtr getAllActorTypes();
    // The engine's live list of the type, recycled actors included.
    static rt::ArrayPtr getActorsOfType(const TypePtr& type);
    static GroupPtr getActorGroup(int groupID);
    static GroupPtr getGroupByName(const std::string& groupName);

    // The run-time's dynamic equality; sameAsAny compares with `group` only
    // when `type` is not equal.
    static bool sameAs(const rt::Dynamic& o, const rt::Dynamic& o2);
    static bool sameAsAny(const rt::Dynamic& o, const rt::Dynamic& type, const rt::Dynamic& group);

    // Continuous collision: in physics mode the world's switch and the
    // actor's body as a bullet; in simple physics the actor's own flag.
    static void makeActorNotPassThroughTerrain(const ActorPtr& actor);
    // Clears the actor's bullet; the world's switch goes off only once no
    // live actor's body is a bullet any more.
    static void makeActorPassThroughTerrain(const ActorPtr& actor);
    static void enableContinuousCollisions();

    // Pixels; the result is stored as the last created region.
    static RegionPtr createBoxRegion(double x, double y, double w, double h);
    static RegionPtr createCircularRegion(double x, double y, double r);
    static RegionPtr getLastCreatedRegion();
    static RegionPtr getRegion(int regionID);
    // A new list of the engine's regions in its table's order.
    static rt::ArrayPtr getAllRegions();
    // A new list: the engine's actor of each ID the region holds, in the
    // region's order; an ID the engine no longer has gives a null entry.
    static rt::ArrayPtr getActorsInRegion(const RegionPtr& region);
    static bool isInRegion(const ActorPtr& actor, const RegionPtr& region);
    static void removeRegion(int regionID);
};

}  // namespace com::tessary::behavior
