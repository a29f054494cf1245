#pragma once
// Keeps the script statics the engine writes.

#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/engine/SceneActor.h"

namespace testsupport {

class RecordingScriptLink final : public com::tessary::engine::ScriptLink {
public:
    void setEngine(com::tessary::Engine* e) override { engine = e; }
    void setMousePressed(double x, double y) override { mpx = x, mpy = y; }
    void setMouseReleased(double x, double y) override { mrx = x, mry = y; }
    void setLastCreatedActor(const std::shared_ptr<com::tessary::engine::SceneActor>& a) override { lastCreatedActor = a; }
    com::tessary::Engine* engine = nullptr;
    std::shared_ptr<com::tessary::engine::SceneActor> lastCreatedActor;
    double mpx = 0, mpy = 0, mrx = 0, mry = 0;
};

}  // namespace testsupport
