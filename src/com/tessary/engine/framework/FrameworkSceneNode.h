#pragma once
// A plain engine display node (a layer container, the colour layer) over a
// framework sprite or shape.

#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/framework/FrameworkBacked.h"

namespace com::tessary::engine {

class FrameworkSceneNode final : public FrameworkBacked<SceneNode> {
public:
    using FrameworkBacked::FrameworkBacked;
};

}  // namespace com::tessary::engine
