// The sample game switched from its first scene to its second through the
// scripts' fade-out and fade-in, on an engine of framework display objects
// with the real tween library, drawn through the GL renderer: the frame in
// which the scenes change shows nothing but the cover colour. Skipped
// without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/engine/SceneModel.h"
#include "framework/display/Sprite.h"
#include "framework/tween/Actuate.h"
#include "support/SampleGamePixelTest.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/RecordingActorFactory.h"
#include "support/engine/ScriptStaticCall.h"

#include <gtest/gtest.h>

namespace sample_switch_pixel_test {

namespace {

using namespace com::tessary;
using rt::Dynamic;

constexpr std::uint32_t COVER = 0xFF7F1FA0;

class SampleSwitchPixelTest : public testsupport::SampleGamePixelTest {
protected:
    void SetUp() override {
        SampleGamePixelTest::SetUp();
        if (IsSkipped()) return;
        Engine::IMG_BASE = "1x";
        Config::initSceneID = 0;
        h.actors = std::make_shared<testsupport::RecordingActorFactory>();
        h.tweens = nullptr;
        h.customContent = std::make_shared<engine::DataGameContent>();
        h.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
        h.customRoot = std::make_shared<engine::FrameworkRootSprite>(rootSprite, [] { return std::make_pair(double(W), double(H)); });
        h.customScripts = std::make_shared<behavior::ScriptEngineLink>();
        h.start();
        fw::Actuate::reset();
        stage_->addChild(rootSprite);
    }
    void TearDown() override {
        if (stage_) stage_->removeChild(rootSprite);
        fw::Actuate::reset();
        behavior::Script::engine.reset();
        SampleGamePixelTest::TearDown();
        Config::initSceneID = 0;
    }

    // Pixels of the last frame that are not the cover colour.
    int notCover() {
        int others = 0;
        for (std::uint32_t p : frame()) others += !near(p | 0xFF000000u, COVER, 2);
        return others;
    }

    std::shared_ptr<fw::Sprite> rootSprite = std::make_shared<fw::Sprite>();
    testsupport::EngineHarness h{false};
};

TEST_F(SampleSwitchPixelTest, TheFrameOfTheSceneChangeShowsOnlyTheCover) {
    auto& e = *h.engine;
    ASSERT_TRUE(e.scene);
    ASSERT_EQ(e.scene->ID, 0);
    h.frame(16);
    renderStage();
    EXPECT_GT(notCover(), 0) << "the first scene shows before the switch";

    const Dynamic colour = int(COVER);
    testsupport::callScriptStatic("switchScene", {1, testsupport::callScriptStatic("createFadeOut", {0.5, colour}),
                                                  testsupport::callScriptStatic("createFadeIn", {0.5, colour})});
    ASSERT_TRUE(e.isTransitioning());
    int frames = 0;
    while (e.scene && e.scene->ID == 0 && frames < 20) {
        h.frame(100);
        ++frames;
    }
    ASSERT_TRUE(e.scene);
    ASSERT_EQ(e.scene->ID, 1);
    EXPECT_EQ(frames, 5);
    renderStage();
    EXPECT_EQ(notCover(), 0);

    // The fade-in then uncovers the second scene.
    for (int i = 0; i < 6; ++i) h.frame(100);
    EXPECT_FALSE(e.isTransitioning());
    renderStage();
    EXPECT_GT(notCover(), 0);
}

}  // namespace

}  // namespace sample_switch_pixel_test
