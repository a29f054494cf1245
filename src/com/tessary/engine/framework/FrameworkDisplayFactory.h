#pragma once
// Makes the engine's start-up display objects as framework sprites and
// shapes, and its HUD as an interactive layer.

#include "com/tessary/engine/DisplayFactory.h"

namespace com::tessary::engine {

class FrameworkDisplayFactory final : public DisplayFactory {
public:
    SceneNodePtr createSprite() override;
    SceneNodePtr createShape() override;
    SceneLayerPtr createHudLayer() override;
};

}  // namespace com::tessary::engine
