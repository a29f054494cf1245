// Drawing listeners end to end on the sample game's first scene under Xvfb:
// a scene script draws lines, rounded rectangles, a filled polygon, an
// image and a string on the screen; an actor script draws a mark at the
// player's corner in actor mode while the camera follows the player, and
// draws the player's own frame turned both ways where the display shows it.
// Skipped without a display.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/PhysicsMode.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "support/SampleGamePixelTest.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace drawing_listeners_pixel_test {

namespace {

using namespace com::tessary;
using behavior::ActorScript;
using behavior::SceneScript;
using graphics::G;
using models::Actor;
using rt::Dynamic;

// Full alpha is part of each constant because the probes compare them with getPixel32, which
// returns alpha as well; rgb strips it where G's colour fields are set.
constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00C000, BLUE = 0xFF0000FF, YELLOW = 0xFFFFFF00,
                        MAGENTA = 0xFFFF00FF, ORANGE = 0xFFFF8000;

// What the test's scripts draw this frame.
struct Drawings {
    // These are static because the engine creates the scripts from their class names, so the test
    // has no instance to talk to. The listeners read them at each draw, which lets the test switch
    // drawings on and off between two snapshots.
    static inline bool scene = false;
    // 0 nothing, 1 the mark, 2 the actor's own frame.
    static inline int actor = 0;
    static inline fw::BitmapDataPtr image;
};

int rgb(std::uint32_t argb) { return static_cast<int>(argb & 0xFFFFFF); }

// Draws one of each shape at fixed screen positions that the probes in the test rely on; moving a
// shape here means moving its probes too. The constructor's parameters must match those given to
// ClassBuilder below.
class SceneDrawings : public SceneScript {
public:
    SceneDrawings(int, const Dynamic&) {}
    void init() override {
        addWhenDrawingListener(nullptr, rt::makeClosure("drawScene", 4, [](std::vector<Dynamic>& args) {
                                   // Leaving before G is touched gives the plain picture that the
                                   // drawn one is compared with.
                                   if (!Drawings::scene) return Dynamic();
                                   G& g = *args[0].as<G>();
                                   g.strokeSize = 2;
                                   g.strokeColor = rgb(RED);
                                   g.drawLine(10, 10, 110, 10);
                                   // Stroke size and colours are fields of G that carry over from
                                   // call to call, so each shape sets what it needs: 0 before the
                                   // fills, 2 before the outline.
                                   g.strokeSize = 0;
                                   g.fillColor = rgb(GREEN);
                                   g.fillRoundRect(10, 30, 60, 30, 16);
                                   g.strokeSize = 2;
                                   g.strokeColor = rgb(BLUE);
                                   g.drawRoundRect(80, 30, 60, 30, 16);
                                   g.strokeSize = 0;
                                   g.fillColor = rgb(YELLOW);
                                   // The points are collected between the begin and end calls.
                                   // They form a triangle with its flat side at y = 80 and its tip
                                   // at (40, 120).
                                   g.beginFillPolygon();
                                   g.addPointToPolygon(10, 80);
                                   g.addPointToPolygon(70, 80);
                                   g.addPointToPolygon(40, 120);
                                   g.endDrawingPolygon();
                                   g.drawImage(Drawings::image, 150, 80);
                                   g.drawString("HELLO", 150, 10);
                                   return Dynamic();
                               }));
    }
};

// Draws in the player's own coordinates, where (0, 0) is the player's corner, so the test can
// check that the mark follows the actor on screen.
class PlayerDrawings : public ActorScript {
public:
    PlayerDrawings(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}
    void init() override {
        // A weak pointer keeps the listener, which is registered for this actor, from holding the
        // actor alive; the closure locks it at each draw.
        std::weak_ptr<Actor> me = std::dynamic_pointer_cast<Actor>(actor);
        addWhenDrawingListener(actor, rt::makeClosure("drawPlayer", 4, [me](std::vector<Dynamic>& args) {
                                   auto g = args[0].as<G>();
                                   auto a = me.lock();
                                   if (Drawings::actor == 1) {
                                       g->fillColor = rgb(ORANGE);
                                       g->fillRect(0, 0, 6, 6);
                                   } else if (Drawings::actor == 2 && a) {
                                       a->drawImage(g);
                                   }
                                   return Dynamic();
                               }));
    }
};

// Runs while the program's globals are initialised, so both classes can be found by name before a
// test starts. The names must equal the strings passed to Behavior, and the constructor types must
// match the classes above.
const bool registered = rt::ClassBuilder<SceneDrawings>("test.drawing.SceneDrawings", "com.tessary.behavior.SceneScript")
                            .constructor<int, Dynamic>()
                            .done() &&
                        rt::ClassBuilder<PlayerDrawings>("test.drawing.PlayerDrawings", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .done();

class DrawingListenersPixelTest : public testsupport::SampleGamePixelTest {
protected:
    // The size of the captured screen, used for the snapshot image and for the check that the
    // player's box lies inside it.
    static constexpr int SW = 1136, SH = 640;

    // Clears the statics this test sets, as they would outlive the fixture. The layers are
    // detached from screen_ first, while the harness that owns the engine still exists; screen_ is
    // null when the test stopped before creating it.
    void TearDown() override {
        if (screen_) {
            while (screen_->get_numChildren() > 0) screen_->removeChildAt(0);
        }
        SampleGamePixelTest::TearDown();
        Config::initSceneID = 0;
        Config::physicsMode = 0;
        Engine::NO_PHYSICS = false;
        Actor::recycledAnimation = nullptr;
        Drawings::scene = false;
        Drawings::actor = 0;
        Drawings::image = nullptr;
        // The scripts' link leads to the harness's engine, which goes away with the fixture, so it
        // must not stay behind.
        behavior::Script::engine.reset();
        G::drawnStringCache.clear();
    }

    // The whole screen as the engine's display shows it.
    fw::BitmapDataPtr snapshot() {
        // Draws the engine first so that the listeners run with the current flags; copying the
        // sprite alone would repeat the previous drawing.
        harness_->engine->draw();
        auto image = std::make_shared<fw::BitmapData>(SW, SH, false, 0xFF000000);
        image->draw(screen_);
        return image;
    }

    // Pixels of the box (x, y, w, h) that differ between the two images.
    static int differing(const fw::BitmapData& a, const fw::BitmapData& b, int x, int y, int w, int h) {
        // Counts pixels that differ by more than a tolerance of 8, so slight blending differences
        // are ignored. The box is not clipped, so callers keep it inside the image.
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (!near(a.getPixel32(i, j), b.getPixel32(i, j), 8)) ++n;
        return n;
    }

    std::unique_ptr<testsupport::EngineHarness> harness_;
    // Declared after harness_, so it is destroyed before it.
    std::shared_ptr<fw::Sprite> screen_;
};

TEST_F(DrawingListenersPixelTest, SceneAndActorListenersDrawWhereTheyMeanToAsTheCameraMoves) {
    harness_ = std::make_unique<testsupport::EngineHarness>(false);
    auto& h = *harness_;
    Config::physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    Engine::IMG_BASE = "1x";
    // The custom content, display and actor factories have to be set before start, which uses them
    // to build the scene.
    h.customContent = std::make_shared<engine::DataGameContent>([] {
        rt::TraceCapture quiet;
        return std::make_shared<G>();
    });
    h.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    h.actors = std::make_shared<models::ActorMaker>();
    Config::initSceneID = 0;
    {
        // The sample's own scripts are not in this program.
        rt::TraceCapture quiet;
        h.start();
    }
    Engine& e = *h.engine;
    ASSERT_TRUE(e.g);
    // The scripts need their engine before initScripts runs them further down.
    behavior::ScriptEngineLink().setEngine(&e);

    // The sample scene's first placement is the player.
    auto player = std::dynamic_pointer_cast<Actor>(e.getActor(1));
    // Everything below assumes this actor is the player, so a change in the sample's data stops
    // the test here and not at some puzzling pixel.
    ASSERT_TRUE(player && player->typeID == 10);

    // Both managers are built by hand and are not part of the engine's own, which is why the test
    // itself calls initScripts, and destroy at the end.
    auto scene = std::make_shared<behavior::BehaviorManager>();
    scene->add(std::make_shared<behavior::Behavior>(&e, &e, 901, "Scene drawings", "test.drawing.SceneDrawings", true, true,
                                                    nullptr, "scene", false));
    auto own = std::make_shared<behavior::BehaviorManager>();
    own->add(std::make_shared<behavior::Behavior>(player.get(), &e, 902, "Player drawings", "test.drawing.PlayerDrawings", true,
                                                  true, nullptr, "actor", false));
    // Runs each script's init, which registers its drawing listener; with the flags still off,
    // nothing is drawn yet.
    scene->initScripts();
    own->initScripts();

    screen_ = std::make_shared<fw::Sprite>();
    // The order is the stacking order: a later child covers an earlier one, so the HUD lies above
    // the scene's layers and transitions lie on top.
    for (const auto& node : {com::tessary::engine::displayObjectOf(e.colorLayer), com::tessary::engine::displayObjectOf(e.master),
                             com::tessary::engine::displayObjectOf(e.hudLayer),
                             com::tessary::engine::displayObjectOf(e.transitionLayer)}) {
        ASSERT_TRUE(node);
        screen_->addChild(node);
    }

    // ---- the scene's drawing, in screen pixels ----
    Drawings::image = std::make_shared<fw::BitmapData>(16, 16, true, MAGENTA);
    // No frame is advanced between the two snapshots, so the scene listener's drawing is the one
    // thing that can differ.
    const auto plain = snapshot();
    Drawings::scene = true;
    const auto drawn = snapshot();
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t want;
    };
    // Each point lies well inside its shape. For the polygon, at y = 95 the triangle spans x from
    // about 21 to 59, so x = 40 is inside.
    const Probe on[] = {
        {"the line", 60, 10, RED},          {"the filled round rectangle", 40, 45, GREEN},
        {"the outline's top edge", 110, 30, BLUE}, {"the outline's left edge", 80, 45, BLUE},
        {"the polygon", 40, 95, YELLOW},   {"the image", 158, 88, MAGENTA},
    };
    for (const Probe& p : on) EXPECT_TRUE(near(drawn->getPixel32(p.x, p.y), p.want)) << p.what;
    // Left as the scene was: a corner the rounding cuts off, the outline's
    // inside, the polygon's outside, the line's ends and past the image.
    const Probe off[] = {{"round corner", 11, 31, 0}, {"inside the outline", 110, 45, 0}, {"beside the polygon", 15, 115, 0},
                         {"past the line", 120, 10, 0}, {"past the image", 170, 88, 0}};
    for (const Probe& p : off) EXPECT_TRUE(near(drawn->getPixel32(p.x, p.y), plain->getPixel32(p.x, p.y))) << p.what;
    // Glyph shapes depend on the font, so this counts changed pixels near the string's position
    // instead of probing fixed ones.
    EXPECT_GT(differing(*drawn, *plain, 150, 10, 60, 20), 20) << "the string shows";
    EXPECT_EQ(differing(*drawn, *plain, 300, 200, 200, 100), 0) << "nothing elsewhere";
    Drawings::scene = false;

    // ---- the mark in actor mode, the camera following the player ----
    Drawings::actor = 1;
    // Two positions give two camera offsets, so a mark drawn at a fixed screen position could not
    // pass both.
    for (double x : {700.0, 900.0}) {
        SCOPED_TRACE(testing::Message() << "player at " << x);
        player->setXY(x, 300, false, true);
        e.cameraFollow(player);
        h.frame(10);
        // With the camera at 0, scene and screen coordinates would be equal and the check would
        // not notice a missing camera offset.
        ASSERT_GT(Engine::cameraX, 0) << "the camera moved";
        const auto shot = snapshot();
        // Subtracting the camera turns the player's scene position into a screen position. The
        // mark is 6 pixels wide from there, so +3 is inside it and +8 is past it.
        const int sx = static_cast<int>(player->colX - Engine::cameraX), sy = static_cast<int>(player->colY - Engine::cameraY);
        ASSERT_TRUE(sx >= 0 && sy >= 0 && sx + 40 < SW && sy + 60 < SH) << sx << "," << sy;
        EXPECT_TRUE(near(shot->getPixel32(sx + 3, sy + 3), ORANGE)) << "the mark is on the player's corner";
        EXPECT_FALSE(near(shot->getPixel32(sx + 8, sy + 3), ORANGE)) << "and no wider";
    }

    // ---- the player's own frame, turned both ways ----
    for (double angle : {30.0, -30.0}) {
        SCOPED_TRACE(testing::Message() << "turned " << angle);
        player->realAngle = angle;
        // The changed angle reaches the drawing through this matrix, so it must be updated before
        // the snapshot.
        player->updateDrawingMatrix();
        Drawings::actor = 0;
        // Three pictures of the same moment: the display's own player, no player, and the player
        // drawn by the listener while the display's one is disabled. No frame runs in between, so
        // camera and animation stay still.
        const auto shown = snapshot();
        player->disableActorDrawing();
        const auto bare = snapshot();
        Drawings::actor = 2;
        const auto redrawn = snapshot();
        player->enableActorDrawing();

        // The box starts 24 pixels up and left of the corner, leaving room for the parts of the
        // frame that turn out past its upright edges.
        const int bx = static_cast<int>(player->colX - Engine::cameraX) - 24;
        const int by = static_cast<int>(player->colY - Engine::cameraY) - 24;
        const int covered = differing(*shown, *bare, bx, by, 72, 88);
        // This minimum gives the next check its meaning. A listener that drew nothing would differ
        // in all the covered pixels, while the limit is a tenth of them: with 400 covered, fewer
        // than 40 may differ.
        ASSERT_GT(covered, 300) << "the turned player shows";
        // Edge pixels may round the other way; the frame itself must match.
        EXPECT_LT(differing(*shown, *redrawn, bx, by, 72, 88), covered / 10);
    }
    player->realAngle = 0;
    player->updateDrawingMatrix();

    // The scripts are torn down while the player and the engine they refer to still exist.
    own->destroy();
    scene->destroy();
}

}  // namespace

}  // namespace drawing_listeners_pixel_test
