#pragma once
// Makes position-only display nodes.

#include "com/tessary/engine/DisplayFactory.h"
#include "engine/BenchNode.h"

namespace bench {

class BenchDisplay final : public com::tessary::engine::DisplayFactory {
public:
    com::tessary::engine::DisplayObjectPtr createSprite() override { return std::make_shared<BenchNode>(); }
    com::tessary::engine::DisplayObjectPtr createShape() override { return std::make_shared<BenchNode>(); }
    com::tessary::engine::SceneLayerPtr createHudLayer() override { return std::make_shared<BenchNode>(); }
};

}  // namespace bench
