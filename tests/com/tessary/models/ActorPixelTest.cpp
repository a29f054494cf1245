// Real actors on screen: the sample game's first scene with its placed
// actors made by the engine through the program's actor factory, in their
// default animations at their placements, at asset scales 1 and 2, with
// and without a physics world; and a turned actor whose origin moves
// without its image moving. Skipped without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "runtime/Map.h"
#include "support/GlPixelTest.h"
#include "support/SampleGamePixelTest.h"
#include "support/engine/ActorRig.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace actor_pixel_test {

namespace {

using namespace com::tessary;
using models::Actor;

// Starts the sample game's first scene through the real content, display and actor factories,
// draws it once, and compares one pixel per placed actor with the first frame of its default
// animation. Scale and physics setting come from the test parameters and must be in place before
// the harness starts, since entering the scene already makes the actors. The second fixture needs
// no game: it turns a single actor by hand and compares whole frames before and after its origin
// moves. Both read the pixels back from what was really rendered on the stage.
class SampleActorsPixelTest : public testsupport::SampleGamePixelTest,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // These are statics that outlive the fixture. Left as they are, the next test would start with
    // this one's scene, physics setting and placeholder animation.
    void TearDown() override {
        SampleGamePixelTest::TearDown();
        Config::initSceneID = 0;
        Config::physicsMode = 0;
        Engine::NO_PHYSICS = false;
        Actor::recycledAnimation = nullptr;
    }
};

TEST_P(SampleActorsPixelTest, ThePlacedActorsShowTheirDefaultAnimationsWhereTheyStand) {
    const auto [scale, noPhysics] = GetParam();
    testsupport::EngineHarness harness(false);
    Engine::SCALE = scale;
    // The image folder has to agree with the scale: scale 2 reads from "2x".
    Engine::IMG_BASE = std::to_string(scale) + "x";
    // Only the configuration is set here. The assertion on NO_PHYSICS after the start shows that
    // the engine derived its own flag from it.
    Config::physicsMode = noPhysics ? 1 : 0;
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    harness.actors = std::make_shared<models::ActorMaker>();
    Config::initSceneID = 0;
    // Entering the first scene loads its atlases, layers and actors.
    harness.start();
    auto& e = *harness.engine;
    ASSERT_EQ(Engine::NO_PHYSICS, noPhysics);
    EXPECT_EQ(static_cast<bool>(e.world), !noPhysics);
    auto scene = std::dynamic_pointer_cast<models::Scene>(e.scene);
    ASSERT_TRUE(scene);
    // With no actors the loops below would pass without checking anything.
    ASSERT_GT(scene->actors->size(), 0);

    std::vector<std::pair<std::shared_ptr<models::scene::ActorInstance>, std::shared_ptr<Actor>>> placed;
    for (const auto& value : scene->actors->values()) {
        auto ai = value.as<models::scene::ActorInstance>();
        ASSERT_TRUE(ai);
        // The placement's elementID is also the ID under which the engine files the actor.
        auto actor = std::dynamic_pointer_cast<Actor>(e.getActor(ai->elementID));
        ASSERT_TRUE(actor) << "actor " << ai->elementID;
        placed.emplace_back(ai, actor);
    }
    e.draw();

    auto master = com::tessary::engine::displayObjectOf(e.master);
    ASSERT_TRUE(master);
    view_ = std::make_shared<fw::Sprite>();
    view_->addChild(master);
    stage_->addChild(view_);

    for (const auto& [ai, actor] : placed) {
        SCOPED_TRACE(testing::Message() << actor->toString() << " at " << ai->x << "," << ai->y);
        ASSERT_TRUE(actor->defaultAnim);
        EXPECT_EQ(actor->getAnimation(), *actor->defaultAnim);
        EXPECT_EQ(actor->getX(), ai->x);
        EXPECT_EQ(actor->getY(), ai->y);
        ASSERT_TRUE(actor->get_parent()) << "on its layer";
        // The shown animation holds its model weakly, so it is locked here and kept for as long as
        // the frame image is read.
        auto model = actor->currAnimation->model.lock();
        ASSERT_TRUE(model && !model->frames.empty());
        const auto& image = model->frames[0];
        // An opaque pixel of the first frame, looked for from its centre
        // along the middle row.
        const int fw = model->frameWidth, fh = model->frameHeight;
        int u = -1;
        // Tries columns outwards in pairs: for a width of 32 they are 16 and 15, then 17 and 14,
        // and at last 31 and 0. u stays -1 if none is opaque.
        for (int d = 0; d < fw / 2 && u < 0; ++d) {
            for (int cand : {fw / 2 + d, fw / 2 - d - 1}) {
                // u counts unscaled pixels while the bitmap is larger by the scale, so both
                // coordinates are multiplied. The top byte is alpha; a half transparent pixel
                // would blend with what lies behind it and could not be compared.
                if ((image->getPixel32(cand * scale, fh / 2 * scale) >> 24) == 0xFF) {
                    u = cand;
                    break;
                }
            }
        }
        ASSERT_GE(u, 0) << "the frame has an opaque pixel";
        const std::uint32_t want = image->getPixel32(u * scale, fh / 2 * scale);
        // The placement is the image's top left corner, so with x 100 and u 16 the pixel is looked
        // for in column 116.
        EXPECT_TRUE(near(at(ai->x + u, ai->y + fh / 2), want));
    }

    stage_->removeChild(view_);
    view_->removeChild(master);
    view_.reset();
}

INSTANTIATE_TEST_SUITE_P(ScalesAndPhysics, SampleActorsPixelTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             // Gives names such as Scale2NoPhysics; GoogleTest takes only letters,
                             // digits and underscores here.
                             return "Scale" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "NoPhysics" : "Physics");
                         });

class TurnedActorPixelTest : public testsupport::GlPixelTest {};

TEST_F(TurnedActorPixelTest, MovingTheOriginOfATurnedActorLeavesTheImageInPlace) {
    testsupport::ActorRig rig;
    // Red with a green top-left quarter, so a turn shows.
    auto anim = testsupport::ActorRig::animation(1, "a", 16, 16);
    auto& image = anim->frames[0];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image->setPixel32(x, y, 0xFF00FF00);
    Actor::Args a;
    a.sprite = testsupport::ActorRig::sprite({anim});
    a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    a.x = 24;
    a.y = 24;
    auto actor = rig.make(a);
    // The angle is written straight into the field and no engine step runs, so the drawing matrix
    // is updated by hand before rendering.
    actor->realAngle = 90;
    actor->showAnimationFrame(false);
    actor->updateDrawingMatrix();
    stage_->addChild(actor);
    renderStage();
    const auto before = frame();
    // The image covers 24 to 40 both ways, with its centre at 32,32. A quarter turn clockwise
    // takes the middle of the green part from 28,28 to 36,28.
    EXPECT_TRUE(near(pixel(36, 28), 0xFF00FF00)) << "the green quarter turned to the top right";

    // Turning about the corner instead of the centre would swing the image to another place unless
    // the actor's position makes up for the new origin.
    actor->setOriginPoint(0, 0);
    actor->updateDrawingMatrix();
    renderStage();
    EXPECT_EQ(frame(), before);
    stage_->removeChild(actor);
}

}  // namespace

}  // namespace actor_pixel_test
