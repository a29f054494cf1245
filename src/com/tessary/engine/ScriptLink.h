#pragma once
// The script statics the engine writes: the live engine and where the mouse
// was last pressed and released (game units), the actor, joint, region and
// terrain region made last.

#include <memory>

namespace com::tessary {
class Engine;
}

namespace com::tessary::engine {

class SceneActor;
class SceneRegion;
}  // namespace com::tessary::engine

namespace com::tessary::models::physics {
class JointRecord;
}

namespace com::tessary::engine {

class ScriptLink {
public:
    virtual ~ScriptLink() = default;
    virtual void setEngine(Engine* engine) = 0;
    virtual void setMousePressed(double x, double y) = 0;
    virtual void setMouseReleased(double x, double y) = 0;
    virtual void setLastCreatedActor(const std::shared_ptr<SceneActor>&) {}
    virtual void setLastCreatedJoint(const std::shared_ptr<models::physics::JointRecord>&) {}
    virtual void setLastCreatedRegion(const std::shared_ptr<SceneRegion>&) {}
    virtual void setLastCreatedTerrainRegion(const std::shared_ptr<SceneRegion>&) {}
};

}  // namespace com::tessary::engine
