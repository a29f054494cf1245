/*
 * Stores what each setter was last given in a public field, where a test can read it back after
 * driving the engine. There is no log, so a later write replaces the earlier one and the order
 * between different setters is lost.
 */
#pragma once
// Keeps the script statics the engine writes.

#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/physics/JointRecord.h"

namespace testsupport {

class RecordingScriptLink final : public com::tessary::engine::ScriptLink {
public:
    void setEngine(com::tessary::Engine* e) override { engine = e; }
    void setMousePressed(double x, double y) override { mpx = x, mpy = y; }
    void setMouseReleased(double x, double y) override { mrx = x, mry = y; }
    void setLastCreatedActor(const std::shared_ptr<com::tessary::engine::SceneActor>& a) override { lastCreatedActor = a; }
    void setLastCreatedJoint(const std::shared_ptr<com::tessary::models::physics::JointRecord>& j) override { lastCreatedJoint = j; }
    void setLastCreatedRegion(const std::shared_ptr<com::tessary::engine::SceneRegion>& r) override { lastCreatedRegion = r; }
    void setLastCreatedTerrainRegion(const std::shared_ptr<com::tessary::engine::SceneRegion>& t) override { lastCreatedTerrainRegion = t; }
    // A plain pointer that does not keep the engine alive, unlike the shared pointers below, which
    // hold their objects until overwritten.
    com::tessary::Engine* engine = nullptr;
    std::shared_ptr<com::tessary::engine::SceneActor> lastCreatedActor;
    std::shared_ptr<com::tessary::models::physics::JointRecord> lastCreatedJoint;
    std::shared_ptr<com::tessary::engine::SceneRegion> lastCreatedRegion;
    std::shared_ptr<com::tessary::engine::SceneRegion> lastCreatedTerrainRegion;
    // These start at 0, so a press at (0, 0) looks the same as no press.
    double mpx = 0, mpy = 0, mrx = 0, mry = 0;
};

}  // namespace testsupport
