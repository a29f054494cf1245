#pragma once
// Keeps the script statics the engine writes.

#include "com/tessary/engine/ScriptLink.h"

namespace testsupport {

class RecordingScriptLink final : public com::tessary::engine::ScriptLink {
public:
    void setEngine(com::tessary::Engine* e) override { engine = e; }
    void setMousePressed(double x, double y) override { mpx = x, mpy = y; }
    void setMouseReleased(double x, double y) override { mrx = x, mry = y; }
    com::tessary::Engine* engine = nullptr;
    double mpx = 0, mpy = 0, mrx = 0, mry = 0;
};

}  // namespace testsupport
