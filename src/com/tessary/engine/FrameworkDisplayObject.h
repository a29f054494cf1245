#pragma once
// A plain engine display node (a layer container, the colour layer) over a
// framework sprite or shape.

#include "com/tessary/engine/DisplayObject.h"
#include "com/tessary/engine/FrameworkBacked.h"

namespace com::tessary::engine {

class FrameworkDisplayObject final : public FrameworkBacked<DisplayObject> {
public:
    using FrameworkBacked::FrameworkBacked;
};

}  // namespace com::tessary::engine
