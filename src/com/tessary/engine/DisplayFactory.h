#pragma once
// Makes the display objects the engine builds at start.

#include "com/tessary/engine/SceneLayer.h"

#include <string>

namespace com::tessary::engine {

class DisplayFactory {
public:
    virtual ~DisplayFactory() = default;
    virtual SceneNodePtr createSprite() = 0;
    virtual SceneNodePtr createShape() = 0;
    // The layer of screen-anchored actors: ID -1, name "__hud__", order -1,
    // scroll factors 0, opacity 1, normal blending, no tiles.
    virtual SceneLayerPtr createHudLayer() = 0;
};

}  // namespace com::tessary::engine
