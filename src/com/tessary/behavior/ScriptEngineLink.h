#pragma once
// The engine's hold on Script's statics: the live engine and the mouse
// positions of the last press and release, and what scenes and scripts
// made last.

#include "com/tessary/engine/ScriptLink.h"

namespace com::tessary::behavior {

class ScriptEngineLink final : public engine::ScriptLink {
public:
    void setEngine(Engine* engine) override;
    void setMousePressed(double x, double y) override;
    void setMouseReleased(double x, double y) override;
    void setLastCreatedActor(const std::shared_ptr<engine::SceneActor>& actor) override;
    void setLastCreatedJoint(const std::shared_ptr<models::physics::JointRecord>& joint) override;
    void setLastCreatedRegion(const std::shared_ptr<engine::SceneRegion>& region) override;
    void setLastCreatedTerrainRegion(const std::shared_ptr<engine::SceneRegion>& terrain) override;
};

}  // namespace com::tessary::behavior
