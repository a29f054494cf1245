#pragma once
// The engine's hold on Script's statics: the live engine and the mouse
// positions of the last press and release.

#include "com/tessary/engine/ScriptLink.h"

namespace com::tessary::behavior {

class ScriptEngineLink final : public engine::ScriptLink {
public:
    void setEngine(Engine* engine) override;
    void setMousePressed(double x, double y) override;
    void setMouseReleased(double x, double y) override;
};

}  // namespace com::tessary::behavior
