#pragma once
// An engine on doubles with the real tween library, for driving transitions
// on the engine clock, and reading back the shapes they put on the
// transition layer.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "framework/display/Graphics.h"
#include "framework/display/Shape.h"
#include "framework/tween/Actuate.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeNode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

struct TweenedEngine {
    TweenedEngine() : h(false) {
        h.tweens = nullptr;
        h.start();
        fw::Actuate::reset();
    }
    ~TweenedEngine() { fw::Actuate::reset(); }

    // Frames of `ms` each.
    void frames(int n, double ms) {
        for (int i = 0; i < n; ++i) h.frame(ms);
    }
    // The framework shapes on the transition layer, bottom first.
    std::vector<std::shared_ptr<fw::Shape>> shapes() const {
        std::vector<std::shared_ptr<fw::Shape>> out;
        auto& layer = dynamic_cast<FakeNode<com::tessary::engine::SceneNode>&>(*h.engine->transitionLayer);
        for (const auto& child : layer.children)
            out.push_back(std::dynamic_pointer_cast<fw::Shape>(com::tessary::engine::displayObjectOf(child)));
        return out;
    }

    EngineHarness h;
};

// Commands of one kind in a graphics' list.
inline std::vector<const fw::GraphicsCommand*> commandsOf(const fw::Graphics& g, fw::GraphicsCommand::Kind kind) {
    std::vector<const fw::GraphicsCommand*> out;
    for (const auto& c : g.commands())
        if (c.kind == kind) out.push_back(&c);
    return out;
}

}  // namespace testsupport
