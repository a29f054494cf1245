#pragma once
// Makes named display doubles, so the stacking order can be read back.

#include "com/tessary/engine/DisplayFactory.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeSceneLayer.h"

namespace testsupport {

class FakeDisplayFactory final : public com::tessary::engine::DisplayFactory {
public:
    explicit FakeDisplayFactory(EventLogPtr log) : log_(std::move(log)) {}
    com::tessary::engine::SceneNodePtr createSprite() override { return std::make_shared<FakeSceneNode>("sprite"); }
    com::tessary::engine::SceneNodePtr createShape() override { return std::make_shared<FakeSceneNode>("shape"); }
    // Stays on the screen like the real one.
    com::tessary::engine::SceneLayerPtr createHudLayer() override {
        auto hud = std::make_shared<FakeSceneLayer>("__hud__", nullptr);
        hud->scrollFactorX = hud->scrollFactorY = 0;
        hud->id = hud->order = -1;
        return hud;
    }

private:
    EventLogPtr log_;
};

}  // namespace testsupport
