/*
 * Hands out a new BenchNode for sprites, shapes and HUD layers alike, so that display work costs
 * the engine next to nothing and nothing is drawn.
 */
#pragma once
// Makes position-only display nodes.

#include "com/tessary/engine/DisplayFactory.h"
#include "engine/BenchNode.h"

namespace bench {

class BenchDisplay final : public com::tessary::engine::DisplayFactory {
public:
    com::tessary::engine::SceneNodePtr createSprite() override { return std::make_shared<BenchNode>(); }
    com::tessary::engine::SceneNodePtr createShape() override { return std::make_shared<BenchNode>(); }
    com::tessary::engine::SceneLayerPtr createHudLayer() override { return std::make_shared<BenchNode>(); }
};

}  // namespace bench
