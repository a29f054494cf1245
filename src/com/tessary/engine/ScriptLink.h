#pragma once
// The script statics the engine writes: the live engine and where the mouse
// was last pressed and released (game units), the actor made last.

#include <memory>

namespace com::tessary {
class Engine;
}

namespace com::tessary::engine {

class SceneActor;

class ScriptLink {
public:
    virtual ~ScriptLink() = default;
    virtual void setEngine(Engine* engine) = 0;
    virtual void setMousePressed(double x, double y) = 0;
    virtual void setMouseReleased(double x, double y) = 0;
    virtual void setLastCreatedActor(const std::shared_ptr<SceneActor>&) {}
};

}  // namespace com::tessary::engine
