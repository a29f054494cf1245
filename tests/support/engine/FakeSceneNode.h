#pragma once
// A display node that only keeps its position, scale, children and graphics.

#include "com/tessary/engine/SceneNode.h"
#include "framework/display/Graphics.h"
#include "support/engine/FakeNode.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeSceneNode : public FakeNode<com::tessary::engine::SceneNode> {
public:
    explicit FakeSceneNode(std::string name = {}) : name(std::move(name)) {}
    std::shared_ptr<fw::Graphics> graphics() override { return graphics_; }

    std::string name;

private:
    std::shared_ptr<fw::Graphics> graphics_ = std::make_shared<fw::Graphics>();
};

}  // namespace testsupport
