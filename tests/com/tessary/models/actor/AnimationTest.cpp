// Animation models: cutting frames from sheets at each asset scale, loading
// and unloading, moving frames to the graphics card, the shared timers, and
// the sprite's reload; the group and the small runtime records.

#include "com/tessary/models/actor/Animation.h"

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/GLUtil.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/scene/DeferredActor.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/ImageAssets.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeActor.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace animation_test {

namespace {

using namespace com::tessary;
using models::actor::Animation;
using models::actor::AnimationPtr;
using models::actor::Sprite;
using models::actor::SpritePtr;
using testsupport::ImageAssets;

// A sheet whose pixel (x, y) is opaque and tells its coordinates.
std::shared_ptr<fw::BitmapData> numberedSheet(int w, int h, std::uint32_t tag = 0) {
    // Each pixel packs alpha 0xFF, then the tag from bit 20, x from bit 10 and y from bit 0. With
    // tag 0, pixel (33, 49) is 0xFF008431. The fields stay apart only while x and y are below 1024
    // and the tag is below 16; beyond that two positions could share a value, and a wrongly cut
    // frame could pass.
    auto sheet = std::make_shared<fw::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet->setPixel32(x, y, 0xFF000000u | (tag << 20) | (std::uint32_t(x) << 10) | std::uint32_t(y));
    return sheet;
}

// The folder must match Engine::IMG_BASE at the time of loading. Sprite 8 with animation 3 at "1x"
// gives assets/graphics/1x/sprite-8-3.png.
std::string sheetPath(const std::string& base, int sprite, int anim) {
    return "assets/graphics/" + base + "/sprite-" + std::to_string(sprite) + "-" + std::to_string(anim) + ".png";
}

class AnimationTest : public ::testing::Test {
protected:
    // The tests work on process-wide state, so each one begins with a fresh game model and no
    // animation statics left by an earlier test.
    AnimationTest() {
        models::GameModel::instance = std::make_shared<models::GameModel>();
        Animation::resetStatics();
    }
    // Puts back the statics that tests change: asset scale and folder, the disposeImages switch
    // and the render context. A value left behind would alter how later tests load their frames.
    ~AnimationTest() override {
        Engine::SCALE = 1;
        Engine::IMG_BASE.clear();
        Config::disposeImages = false;
        graphics::GLUtil::gl = nullptr;
        Animation::resetStatics();
        models::GameModel::resetStatics();
    }

    // Kept by the fixture, as the registry keeps sprites for the run.
    SpritePtr sprite(int id = 8, bool readable = false) {
        return sprites_.emplace_back(std::make_shared<Sprite>(id, 0, "Hero", 0, readable));
    }

    // Logical sheet size, grid and frame count; 100 ms a frame.
    AnimationPtr animation(const SpritePtr& parent, int animID, int imgW, int imgH, int across, int down, int count,
                           bool looping = true) {
        // The count is passed twice in effect, as the length of the list of durations and as the
        // number of frames, and the two must agree. It may differ from across * down, which the
        // tests use for grids that are too small.
        auto a = std::make_shared<Animation>(animID, "anim", parent, Animation::SimpleShapes{}, Animation::PhysicsShapes{},
                                             looping, false, imgW, imgH, 0, 0, std::vector<int>(static_cast<std::size_t>(count), 100),
                                             count, across, down);
        // The sprite's own loadGraphics and reloadGraphics find animations through this map, so
        // one that is not entered here would be missed by them.
        if (parent) parent->animations[animID] = a;
        return a;
    }

private:
    std::vector<SpritePtr> sprites_;
};

// Frame n sits in column n % across and row n / across, and both are multiplied by the scaled
// frame size. Every pixel of the chosen frame is compared with the sheet pixel it should come
// from.
TEST_F(AnimationTest, FramesAreCutRowByRowAtTheAssetScale) {
    struct Case {
        const char* name;
        double scale;
        const char* base;
        int sheetW, sheetH;  // image pixels
        int count;
        int frame;
        // For frame 5 in a grid 4 across, column 1 and row 1 give (16, 24) at scale 1 and (32, 48)
        // at scale 2.
        int fromX, fromY;    // where the frame starts on the sheet
        // Frame 7 of the small sheet starts at (48, 24); a sheet of 56 x 40 leaves 8 x 16 pixels
        // of it. Frame 9 starts at y 48 on a sheet 48 high, so nothing is left.
        int onSheetW, onSheetH;  // the part of the frame that lies on the sheet
    };
    // A grid of 4 x 2 frames of 16 x 24 logical pixels (a 64 x 48 sheet).
    const Case cases[] = {
        {"scale 2, frame 5", 2, "2x", 128, 96, 8, 5, 32, 48, 32, 48},
        {"scale 1, frame 5", 1, "1x", 64, 48, 8, 5, 16, 24, 16, 24},
        {"scale 2, frame 3", 2, "2x", 128, 96, 8, 3, 96, 0, 32, 48},
        // A frame count beyond the grid: frame 9 lies below the sheet.
        {"beyond the grid", 1, "1x", 64, 48, 10, 9, 16, 48, 0, 0},
        // A sheet smaller than its grid: the frame is cut partly.
        {"small sheet", 1, "1x", 56, 40, 8, 7, 48, 24, 8, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageAssets assets;
        auto sheet = numberedSheet(c.sheetW, c.sheetH);
        assets.add(sheetPath(c.base, 8, 0), *sheet);
        assets.install();
        Engine::SCALE = c.scale;
        Engine::IMG_BASE = c.base;
        auto a = animation(sprite(), 0, 64, 48, 4, 2, c.count);
        EXPECT_FALSE(a->graphicsLoaded);  // the atlas is not active
        a->loadGraphics();
        ASSERT_TRUE(a->graphicsLoaded);
        ASSERT_EQ(a->frames.size(), static_cast<std::size_t>(c.count));
        const auto& f = *a->frames[static_cast<std::size_t>(c.frame)];
        // The frame keeps its full scaled size even where the sheet does not cover it.
        const int w = static_cast<int>(16 * c.scale), h = static_cast<int>(24 * c.scale);
        ASSERT_EQ(f.get_width(), w);
        ASSERT_EQ(f.get_height(), h);
        for (int y = 0; y < h; y += 1) {
            for (int x = 0; x < w; x += 1) {
                const bool on = x < c.onSheetW && y < c.onSheetH;
                // Pixels off the sheet must be fully transparent, not repeated from the edge or
                // taken from a neighbouring frame.
                const std::uint32_t want = on ? sheet->getPixel32(c.fromX + x, c.fromY + y) : 0u;
                if (f.getPixel32(x, y) != want) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    // Setting y ends the outer loop as well, so a bad cut reports its first wrong
                    // pixel once instead of one failure for every pixel.
                    y = h;
                    break;
                }
            }
        }
        // Clears the shared animation state before the next case loads under another scale and
        // folder.
        Animation::resetStatics();
    }
}

TEST_F(AnimationTest, AMissingSheetLeavesPlaceholdersAndALaterLoadSucceeds) {
    ImageAssets assets;
    assets.install();
    Engine::IMG_BASE = "1x";
    auto a = animation(sprite(), 3, 32, 16, 2, 1, 2);
    a->loadGraphics();
    // The flag has to stay false after a failed load, since that is what shows the animation as
    // still to be loaded when the sheet turns up.
    EXPECT_FALSE(a->graphicsLoaded);
    ASSERT_EQ(a->frames.size(), 2u);
    // The frame list has its full length even without a sheet, so a frame index stays valid and
    // simply finds the placeholder.
    EXPECT_EQ(a->frames[0], Animation::UNLOADED);
    EXPECT_EQ(a->frames[1], Animation::UNLOADED);

    assets.add(sheetPath("1x", 8, 3), *numberedSheet(32, 16));
    assets.install();
    a->loadGraphics();
    ASSERT_TRUE(a->graphicsLoaded);
    // Held past the unload, which replaces the entry in the list, to see what became of the bitmap
    // itself.
    auto first = a->frames[0];
    EXPECT_NE(first, Animation::UNLOADED);
    EXPECT_TRUE(first->get_readable());

    a->unloadGraphics();
    EXPECT_FALSE(a->graphicsLoaded);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(a->frames[0], Animation::UNLOADED);
    EXPECT_EQ(a->frames[1], Animation::UNLOADED);
    // The placeholder is shared by all unloaded frames; disposing it together with one animation's
    // bitmaps would spoil it for the others.
    EXPECT_FALSE(Animation::UNLOADED->isDisposed());
}

TEST_F(AnimationTest, DisposeImagesMovesFramesToTheCardUnlessTheSpriteKeepsThemReadable) {
    ImageAssets assets;
    assets.add(sheetPath("1x", 8, 0), *numberedSheet(32, 16));
    assets.add(sheetPath("1x", 9, 0), *numberedSheet(32, 16));
    assets.install();
    Engine::IMG_BASE = "1x";
    Config::disposeImages = true;
    // Moving a frame to the card needs a render context, and the recording one stands in for a
    // real card.
    graphics::GLUtil::gl = std::make_shared<fw::RecordingRenderContext>();
    auto moved = animation(sprite(8, false), 0, 32, 16, 2, 1, 2);
    // Same sheet and same settings; only the sprite's readable flag differs, so that flag alone
    // decides the outcome.
    auto kept = animation(sprite(9, true), 0, 32, 16, 2, 1, 2);
    moved->loadGraphics();
    kept->loadGraphics();
    EXPECT_FALSE(moved->frames[0]->get_readable());
    EXPECT_FALSE(moved->frames[1]->get_readable());
    EXPECT_TRUE(kept->frames[0]->get_readable());
    EXPECT_TRUE(kept->frames[1]->get_readable());
    EXPECT_TRUE(kept->checkImageReadable());

    // Frames on the card are not disposed on unload, only let go.
    auto onCard = moved->frames[0];
    moved->unloadGraphics();
    EXPECT_FALSE(onCard->isDisposed());
    EXPECT_EQ(moved->frames[0], Animation::UNLOADED);
}

TEST_F(AnimationTest, CheckImageReadableNamesTheActorTypeMadeWithTheSprite) {
    testsupport::ContentFiles files;
    auto hero = files.resource<io::tdx::actortype::TdxActorType>(7, "Hero");
    // This link from type 7 to sprite 8 is what lets the message name "Hero".
    hero->setSprite(8);
    hero->setEventSnippetID(-1);
    files.install();
    graphics::GLUtil::gl = std::make_shared<fw::RecordingRenderContext>();
    const std::string message = "Can't get actor image with disposeImages enabled: ";

    struct Case {
        int spriteID;
        std::string name;
    };
    // Sprite 8 belongs to type 7; nothing has ID 99, which names no one.
    for (const auto& c : {Case{8, "Hero"}, Case{100, ""}}) {
        auto a = animation(sprite(c.spriteID), 0, 32, 16, 2, 1, 2);
        // A bitmap of its own replaces the shared placeholder before the upload. Uploading the
        // placeholder would make it unreadable for every other animation that shows it, the
        // readable one below included.
        a->frames[0] = std::make_shared<fw::BitmapData>(4, 4);
        graphics::GLUtil::uploadTexture(a->frames[0], true);
        rt::TraceCapture traces;
        EXPECT_FALSE(a->checkImageReadable());
        ASSERT_FALSE(traces.texts().empty());
        // For sprite 100 no type is found, so the message ends right after its colon and space.
        EXPECT_EQ(traces.texts().back(), message + c.name);
    }
    // A readable first frame passes without a word.
    auto plain = animation(sprite(8), 1, 32, 16, 2, 1, 2);
    rt::TraceCapture traces;
    EXPECT_TRUE(plain->checkImageReadable());
    EXPECT_TRUE(traces.texts().empty());
}

// The eight frames asked for are ignored without a sprite, yet the frame size is still worked out
// from the grid: 64 / 4 = 16. Tracking and loading then do nothing, and the placeholder counts as
// readable.
TEST_F(AnimationTest, WithoutAParentThereIsOnePlaceholderFrame) {
    auto a = animation(nullptr, 0, 64, 48, 4, 2, 8);
    ASSERT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(a->frames[0], Animation::UNLOADED);
    EXPECT_EQ(a->frameWidth, 16);
    Animation::track(a);
    EXPECT_TRUE(Animation::allAnimations.empty());
    a->loadGraphics();
    EXPECT_FALSE(a->graphicsLoaded);
    EXPECT_TRUE(a->checkImageReadable());
}

// A step is added to the timer, and only when the timer exceeds the frame's duration is that
// duration taken off once and the frame advanced. So 250 ms leaves frame 1 with 150 ms over, while
// exactly 100 ms changes nothing.
TEST_F(AnimationTest, SharedTimersAdvanceAtMostOneFramePerStep) {
    struct Case {
        const char* name;
        int frames;
        bool looping;
        std::vector<double> steps;
        int frame;
        // The time left over, which carries into the next step. Three steps of 150 leave 50, 100
        // and 150 on frames 1, 2 and 0. Without looping the duration is still taken off on the
        // last frame, so a fourth step gives 200 on frame 2. A single frame never has anything
        // taken off.
        double timer;
    };
    const Case cases[] = {
        {"250 ms on 100 ms frames", 3, true, {250}, 1, 150},
        {"exactly the duration", 3, true, {100}, 0, 100},
        {"just over", 3, true, {100, 10}, 1, 10},
        {"looping wraps", 3, true, {150, 150, 150}, 0, 150},
        {"not looping stops on the last", 3, false, {150, 150, 150, 150}, 2, 200},
        {"one frame only counts", 1, true, {500}, 0, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = sprite();
        auto a = animation(s, 0, 48, 16, 3, 1, c.frames, c.looping);
        for (double step : c.steps) a->update(step);
        EXPECT_EQ(a->sharedFrameIndex, c.frame);
        // Exact comparison is fine here: all values are small whole numbers, which doubles hold
        // without rounding.
        EXPECT_EQ(a->sharedTimer, c.timer);
    }
}

TEST_F(AnimationTest, UpdateAllAdvancesTheTrackedLoopingAnimations) {
    auto s = sprite();
    auto looping = animation(s, 0, 48, 16, 3, 1, 3, true);
    auto once = animation(s, 1, 48, 16, 3, 1, 3, false);
    auto single = animation(s, 2, 16, 16, 1, 1, 1, true);
    for (const auto& a : {looping, once, single}) Animation::track(a);
    // Only the animation that both loops and has more than one frame is tracked; the other two
    // have nothing to advance through shared timers.
    ASSERT_EQ(Animation::allAnimations.size(), 1u);
    Animation::updateAll(250);
    EXPECT_EQ(looping->sharedFrameIndex, 1);
    EXPECT_EQ(looping->sharedTimer, 150);
    EXPECT_EQ(once->sharedTimer, 0);
    EXPECT_EQ(single->sharedTimer, 0);
    // An animation that went away is passed over.
    looping.reset();
    // The sprite's map holds the last owning pointer once the local one is reset. The tracking
    // list must not keep the animation alive, and the next update has to cope with the entry left
    // behind.
    s->animations.clear();
    Animation::updateAll(10);
}

TEST_F(AnimationTest, SpriteReloadGraphicsReloadsAllOrOneAnimation) {
    ImageAssets assets;
    // The tag marks the generation of the sheet: 1 for the first set, 2 for the later one, so a
    // frame's pixels tell which set it was cut from.
    assets.add(sheetPath("1x", 8, 0), *numberedSheet(32, 16, 1));
    assets.add(sheetPath("1x", 8, 1), *numberedSheet(32, 16, 1));
    assets.install();
    Engine::IMG_BASE = "1x";
    auto s = sprite();
    auto a = animation(s, 0, 32, 16, 2, 1, 2);
    auto b = animation(s, 1, 32, 16, 2, 1, 2);
    s->loadGraphics();
    ASSERT_TRUE(a->graphicsLoaded && b->graphicsLoaded);
    // Pixel (0, 0) has zero coordinates, so only the tag shows: 0xFF100000 now, 0xFF200000 once
    // cut from the new sheet.
    const std::uint32_t before = a->frames[0]->getPixel32(0, 0);

    // The asset scale changes: new sheets in the 2x folder.
    assets.add(sheetPath("2x", 8, 0), *numberedSheet(64, 32, 2));
    assets.add(sheetPath("2x", 8, 1), *numberedSheet(64, 32, 2));
    assets.install();
    Engine::IMG_BASE = "2x";
    Engine::SCALE = 2;
    // Only animation 1 is cut again, now 16 * 2 = 32 pixels wide; animation 0 keeps its old frame
    // although scale and folder have changed for both.
    s->reloadGraphics(1);
    EXPECT_EQ(a->frames[0]->getPixel32(0, 0), before);
    EXPECT_EQ(b->frames[0]->get_width(), 32);
    // An ID of -1 stands for all animations of the sprite.
    s->reloadGraphics(-1);
    EXPECT_EQ(a->frames[0]->get_width(), 32);
    EXPECT_NE(a->frames[0]->getPixel32(0, 0), before);
    s->reloadGraphics(42);  // no such animation: nothing
    EXPECT_TRUE(a->graphicsLoaded);
}

// An actor as the reload reaches it: by name, its type and its hook.
class ReloadingActor final : public rt::Object, public engine::SceneActor {
public:
    explicit ReloadingActor(int id) { ID = id; }
    // The overrides are inert fillers for the scene actor interface; the reload test depends only
    // on the type, the hook and the dead and recycled flags.
    bool hasBody() const override { return false; }
    bool isBodyActive() const override { return false; }
    void innerUpdate(double, bool) override {}
    void updateDrawingMatrix() override {}
    void setLocation(double, double) override {}
    void pause() override {}
    void unpause() override {}
    bool animationNeedsUpdate() const override { return false; }
    void showAnimationFrame(bool) override {}

    // Notes each call's argument in order, so a test can see both how often the hook ran and with
    // what.
    void reloadAnimationGraphics(int subID) { reloads.push_back(subID); }
    std::shared_ptr<models::actor::ActorType> type;
    std::vector<int> reloads;
};
// Runs during static initialization, before any test. The sprite reaches the actor by name, so
// without these entries it could find neither its type nor its hook.
const bool actorRegistered = rt::ClassBuilder<ReloadingActor>("testsupport.ReloadingActor")
                                 .field<&ReloadingActor::type>("type")
                                 .method<&ReloadingActor::reloadAnimationGraphics>("reloadAnimationGraphics")
                                 .done();

TEST_F(AnimationTest, SpriteReloadTellsTheLiveActorsShowingIt) {
    testsupport::EngineHarness harness;
    auto s = sprite(8);
    // The sprite ID is the fifth argument, 8 here and 10 for the other type; that is what ties an
    // actor to the reloaded sprite.
    auto mine = std::make_shared<models::actor::ActorType>(7, 0, "Hero", 0, 8, nullptr, models::physics::BodyDefinition{}, 1,
                                                           false, false, false);
    auto other = std::make_shared<models::actor::ActorType>(9, 0, "Crab", 0, 10, nullptr, models::physics::BodyDefinition{}, 1,
                                                            false, false, false);
    std::vector<std::shared_ptr<ReloadingActor>> actors;
    for (int i = 0; i < 4; ++i) {
        auto a = std::make_shared<ReloadingActor>(50 + i);
        // Actors 0 to 2 show the sprite and the last does not. With 1 dead and 2 recycled below,
        // each of the three that must be skipped has a different reason.
        a->type = i == 3 ? other : mine;
        harness.engine->allActors->set(a->ID, a);
        actors.push_back(a);
    }
    actors[1]->dead = true;
    actors[2]->recycled = true;
    s->reloadGraphics(-1);
    // The sprite has no animation 4, but the ID is still passed on unchanged to the actors.
    s->reloadGraphics(4);
    EXPECT_EQ(actors[0]->reloads, (std::vector<int>{-1, 4}));
    EXPECT_TRUE(actors[1]->reloads.empty());
    EXPECT_TRUE(actors[2]->reloads.empty());
    EXPECT_TRUE(actors[3]->reloads.empty());
}

TEST(GroupTest, NamedByIdAndNameAndRemovesTheFirstOccurrence) {
    models::actor::Group group(7, "Enemies");
    EXPECT_EQ(group.sID, "[Group 7,Enemies]");
    EXPECT_EQ(group.toString(), "[Group 7,Enemies]");
    auto a = std::make_shared<testsupport::FakeActor>(1, nullptr);
    auto b = std::make_shared<testsupport::FakeActor>(2, nullptr);
    group.addChild(a);
    group.addChild(b);
    group.addChild(a);
    // From a, b, a only the first a goes, leaving b, a; a second membership of the same actor
    // survives one removal.
    group.removeChild(a);
    ASSERT_EQ(group.list().size(), 2u);
    EXPECT_EQ(group.list()[0], b);
    EXPECT_EQ(group.list()[1], a);
    // Removing an actor that was never added leaves the list alone.
    group.removeChild(std::make_shared<testsupport::FakeActor>(3, nullptr));
    EXPECT_EQ(group.list().size(), 2u);
}

TEST(RuntimeRecordsTest, MadeByName) {
    auto& registry = rt::ClassRegistry::instance();
    // Made without constructor arguments, so the angle read next is its default.
    auto holder = registry.createEmptyInstance("com.tessary.models.actor.AngleHolder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getFieldByName("angle").toFloat(), 0);
    // Arguments go by position: x is the second and layer the fourth, while the first is null
    // here. The values are read back by field name, which checks the registration along with the
    // constructor.
    std::vector<rt::Dynamic> args{rt::Dynamic(), 10.5, -3.0, 2};
    auto deferred = registry.createInstance("com.tessary.models.scene.DeferredActor", args);
    ASSERT_TRUE(deferred);
    EXPECT_EQ(deferred->getFieldByName("x").toFloat(), 10.5);
    EXPECT_EQ(deferred->getFieldByName("layer").toInt(), 2);
    std::vector<rt::Dynamic> groupArgs{7, "Enemies"};
    auto group = registry.createInstance("com.tessary.models.actor.Group", groupArgs);
    EXPECT_EQ(group->toString(), "[Group 7,Enemies]");
}

}  // namespace

}  // namespace animation_test
