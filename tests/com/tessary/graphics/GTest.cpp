// The drawing context against a real framework Graphics: what each
// operation records in screen and actor mode, the polygon and origin rules,
// the image paths and the rendered-string cache, alone and inside the
// engine's drawing pass.

#include "com/tessary/graphics/G.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/graphics/fonts/DefaultFontGenerator.h"
#include "com/tessary/models/Font.h"
#include "framework/display/Graphics.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeActor.h"
#include "support/engine/FakeSceneLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace g_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::G;
using com::tessary::graphics::GPtr;
using Kind = fw::GraphicsCommand::Kind;
using Commands = std::vector<std::string>;

// Checks what G records by turning the commands of a real fw::Graphics into short strings and
// comparing whole lists of them. GTest pins the engine's scale and camera and empties the string
// cache, all static and shared between tests, then gives G a Graphics, without which its
// operations throw. The origin in x and y is checked beside the commands, because in actor mode
// the camera shifts it while an operation runs and it is put back afterwards. GStringTest adds a
// font with glyphs for the cached text images, and its last test runs the same G inside the
// engine's drawing pass.
std::string num(double v) { return rt::Std::floatToString(v); }

std::string hex(std::uint32_t v) {
    // The longest result is "0x", eight digits and the terminator, 11 bytes in all.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

std::string describe(const fw::GraphicsCommand& c) {
    // Prints the first n values of the command, so the caller must pass the number its kind really
    // uses.
    auto args = [&](int n) {
        std::string s = "(";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + num(c.v[i]);
        return s + ")";
    };
    switch (c.kind) {
        case Kind::BeginFill:
            // A bitmap fill is described by its two flags alone. Its image and matrix are left
            // out, so tests that care about them read the fill from the command itself.
            if (c.fill->type == fw::GraphicsFill::Type::Bitmap)
                return std::string("bitmapFill(") + (c.fill->repeat ? "repeat" : "clamp") + (c.fill->smooth ? ",smooth)" : ")");
            return "beginFill(" + hex(c.fill->color) + "," + num(c.fill->alpha) + ")";
        case Kind::EndFill: return "endFill";
        case Kind::LineStyle:
            // A NaN thickness is how the command records a lineStyle without arguments, which
            // turns the stroke off.
            if (std::isnan(c.v[0])) return "lineStyle()";
            return "lineStyle(" + num(c.v[0]) + "," + hex(c.rgb) + "," + num(c.v[1]) + ")";
        case Kind::MoveTo: return "moveTo" + args(2);
        case Kind::LineTo: return "lineTo" + args(2);
        case Kind::CurveTo: return "curveTo" + args(4);
        case Kind::DrawRect: return "drawRect" + args(4);
        case Kind::DrawRoundRect: return "drawRoundRect" + args(6);
        case Kind::DrawCircle: return "drawCircle" + args(3);
        case Kind::DrawEllipse: return "drawEllipse" + args(4);
    }
    // Reached only by a kind that has no case above.
    return "?";
}

Commands commands(const fw::Graphics& g) {
    Commands out;
    for (const auto& c : g.commands()) out.push_back(describe(c));
    return out;
}

// The engine's statics this context reads, put back after each test.
class GTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown reads these back by index, so the order here has to match the order there.
        saved_ = {Engine::SCALE, Engine::cameraX, Engine::cameraY};
        savedAntialias_ = Config::antialias;
        // Must come before make(), because the constructor copies Engine::SCALE into scaleX and
        // scaleY.
        Engine::SCALE = 1;
        Engine::cameraX = Engine::cameraY = 0;
        // The cache belongs to the class, not to one G, so entries from an earlier test would
        // upset the size checks.
        G::drawnStringCache.clear();
        g = make();
        graphics = std::make_shared<fw::Graphics>();
        g->graphics = graphics;
    }
    void TearDown() override {
        Engine::SCALE = saved_[0];
        Engine::cameraX = saved_[1];
        Engine::cameraY = saved_[2];
        Config::antialias = savedAntialias_;
        G::drawnStringCache.clear();
    }
    // Without content the built-in font has no glyphs; its trace is expected.
    static GPtr make() {
        // Holds the traces back for the length of the constructor and lets go on return, so traces
        // from the test itself still come through.
        rt::TraceCapture quiet;
        return std::make_shared<G>();
    }
    // colX and colY are the actor's place before scaling. At scale 2 an actor at 30 gives an
    // origin of 60.
    std::shared_ptr<testsupport::FakeActor> actorAt(double colX, double colY, bool hud = false) {
        auto a = std::make_shared<testsupport::FakeActor>(1, nullptr);
        a->colX = colX;
        a->colY = colY;
        a->isHUD = hud;
        return a;
    }

    GPtr g;
    std::shared_ptr<fw::Graphics> graphics;

private:
    std::vector<double> saved_;
    bool savedAntialias_ = false;
};

TEST_F(GTest, ConstructionTakesTheEngineScaleAndTheBuiltInFont) {
    Engine::SCALE = 2;
    auto made = make();
    // The scale is taken once at construction. The G made in SetUp at scale 1 is not affected by
    // this later change.
    EXPECT_EQ(made->scaleX, 2);
    EXPECT_EQ(made->scaleY, 2);
    ASSERT_TRUE(made->defaultFont);
    EXPECT_EQ(made->font, made->defaultFont);
    EXPECT_EQ(made->defaultFont->ID, -1);
    EXPECT_EQ(made->defaultFont->atlasID, 0);
    EXPECT_TRUE(made->defaultFont->isDefault);
    EXPECT_EQ(made->blendMode, 10);
    EXPECT_EQ(made->data->length(), 3);
    // The graphics has to be assigned by whoever owns the context before it can draw.
    EXPECT_FALSE(made->graphics);
}

// Each case: the engine scale and camera, the context's mode and
// settings, one call, then what the graphics recorded and where the origin
// is afterwards.
TEST_F(GTest, OperationsRecordTheScaledShapesInTheStrokeFrame) {
    // setUp brings the context into its mode and call makes the one drawing under test. x and y
    // are the origin expected afterwards, which shows whether a camera shift was taken back.
    struct Case {
        const char* name;
        double scale;
        std::function<void(G&)> setUp;
        std::function<void(G&)> call;
        Commands want;
        double x, y;
    };
    auto nonHud = actorAt(30, 40);
    auto hud = actorAt(30, 40, true);
    const auto inActorMode = [](std::shared_ptr<testsupport::FakeActor> a) { return [a](G& c) { c.translateToActor(a); }; };
    const auto none = [](G&) {};
    // The cases run with the camera at (100, 50), which is in screen pixels and not scaled. For
    // the first one the actor at (30, 40) gives the origin (60, 80) at scale 2, less the camera
    // (-40, 30), and a size of 10 * 2 = 20. A HUD actor skips the camera and stays at (60, 80). In
    // the fillPixel case 15 + 3 * 1.5 = 19.5 is cut to 19, and 15 + 4 * 1.5 gives 21.
    const std::vector<Case> cases = {
        {"fillRect on a non-HUD actor", 2, inActorMode(nonHud), [](G& c) { c.fillRect(0, 0, 10, 10); },
         {"lineStyle()", "beginFill(0x0,1)", "drawRect(-40,30,20,20)", "endFill", "lineStyle()"}, 60, 80},
        {"fillRect on a HUD actor", 2, inActorMode(hud), [](G& c) { c.fillRect(0, 0, 10, 10); },
         {"lineStyle()", "beginFill(0x0,1)", "drawRect(60,80,20,20)", "endFill", "lineStyle()"}, 60, 80},
        {"fillPixel truncates to whole pixels", 1.5, [](G& c) { c.translate(10, 10); c.strokeSize = 2; },
         [](G& c) { c.fillPixel(3, 4); },
         {"lineStyle(2,0x0,1)", "lineStyle()", "beginFill(0x0,1)", "drawRect(19,21,1,1)", "endFill", "lineStyle()"}, 15, 15},
        {"fillRect with a stroke fills and outlines", 1,
         [](G& c) { c.strokeSize = 2, c.strokeColor = 0xFF0000, c.fillColor = 0x00FF00, c.alpha = 0.5; },
         [](G& c) { c.fillRect(1, 2, 3, 4); },
         {"lineStyle(2,0xFF0000,0.5)", "beginFill(0xFF00,0.5)", "drawRect(1,2,3,4)", "endFill", "lineStyle()"}, 0, 0},
        {"drawCircle scales its radius by scaleX", 1, [](G& c) { c.scaleX = 2, c.scaleY = 3; }, [](G& c) { c.drawCircle(0, 0, 10); },
         {"lineStyle()", "drawCircle(0,0,20)", "lineStyle()"}, 0, 0},
        {"fillCircle", 1, [](G& c) { c.scaleX = 2, c.scaleY = 3; }, [](G& c) { c.fillCircle(1, 1, 1); },
         {"lineStyle()", "beginFill(0x0,1)", "drawCircle(2,3,2)", "endFill", "lineStyle()"}, 0, 0},
        {"drawLine", 2, [](G& c) { c.strokeSize = 1; }, [](G& c) { c.drawLine(1, 2, 3, 4); },
         {"lineStyle(1,0x0,1)", "moveTo(2,4)", "lineTo(6,8)", "lineStyle()"}, 0, 0},
        {"drawRect on a non-HUD actor", 1, inActorMode(nonHud), [](G& c) { c.drawRect(0, 0, 5, 5); },
         {"lineStyle()", "drawRect(-70,-10,5,5)", "lineStyle()"}, 30, 40},
        {"drawRoundRect keeps the arc unscaled", 2, none, [](G& c) { c.drawRoundRect(1, 1, 4, 4, 6); },
         {"lineStyle()", "drawRoundRect(2,2,8,8,6,6)", "lineStyle()"}, 0, 0},
        {"fillRoundRect", 2, none, [](G& c) { c.fillRoundRect(1, 1, 4, 4, 6); },
         {"lineStyle()", "beginFill(0x0,1)", "drawRoundRect(2,2,8,8,6,6)", "endFill", "lineStyle()"}, 0, 0},
        {"a triangle fills closed", 1, inActorMode(nonHud),
         [](G& c) {
             // The shifted origin is (30 - 100, 40 - 50) = (-70, -10). Beginning the polygon moves
             // there. The first point then adds its own moveTo, the beginFill and a lineTo, and
             // the end draws back to that first point before closing the fill.
             c.beginFillPolygon();
             c.addPointToPolygon(0, 0);
             c.addPointToPolygon(10, 0);
             c.addPointToPolygon(0, 10);
             c.endDrawingPolygon();
         },
         {"lineStyle()", "moveTo(-70,-10)", "moveTo(-70,-10)", "beginFill(0x0,1)", "lineTo(-70,-10)", "lineTo(-60,-10)", "lineTo(-70,0)",
          "lineTo(-70,-10)", "endFill", "lineStyle()"},
         30, 40},
        {"an outline polygon has no fill", 1, none,
         [](G& c) {
             // Without the fill there is neither beginFill nor endFill, but the outline is still
             // closed back to (1, 1). Two points are enough for that.
             c.beginDrawPolygon();
             c.addPointToPolygon(1, 1);
             c.addPointToPolygon(2, 1);
             c.endDrawingPolygon();
         },
         {"lineStyle()", "moveTo(0,0)", "moveTo(1,1)", "lineTo(1,1)", "lineTo(2,1)", "lineTo(1,1)", "lineStyle()"}, 0, 0},
        {"one point leaves the fill open and the origin shifted", 1, inActorMode(nonHud),
         [](G& c) {
             // With a single point endDrawingPolygon adds no closing line, no endFill and no final
             // lineStyle, and the origin keeps its camera shift of (-70, -10) instead of returning
             // to (30, 40).
             c.beginFillPolygon();
             c.addPointToPolygon(1, 1);
             c.endDrawingPolygon();
         },
         {"lineStyle()", "moveTo(-70,-10)", "moveTo(-69,-9)", "beginFill(0x0,1)", "lineTo(-69,-9)"}, -70, -10},
        {"startGraphics shifts until endGraphics", 1, inActorMode(nonHud),
         [](G& c) {
             // Between the two calls x and y already include the camera, so code that draws
             // straight on the graphics can use them as they are. endGraphics clears the line
             // style and takes the shift back.
             c.strokeSize = 3;
             c.startGraphics();
             c.graphics->drawRect(c.x, c.y, 1, 1);
             c.endGraphics();
         },
         {"lineStyle(3,0x0,1)", "drawRect(-70,-10,1,1)", "lineStyle()"}, 30, 40},
        {"moveTo in screen mode", 2, [](G& c) { c.translate(7, 7); }, [](G& c) { c.moveTo(5, 5); }, {}, 10, 10},
        {"moveTo in actor mode starts at the actor's corner", 2, inActorMode(nonHud),
         [](G& c) {
             // In actor mode moveTo counts from the actor, so the earlier translate is dropped: 30
             // * 2 + 5 * 2 = 70 and 40 * 2 + 5 * 2 = 90.
             c.translate(7, 7);
             c.moveTo(5, 5);
         },
         {}, 70, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SCALE = c.scale;
        Engine::cameraX = 100;
        Engine::cameraY = 50;
        // A new context and a new graphics for the case, so neither commands nor an origin left
        // shifted by the one before can leak in.
        g = make();
        g->graphics = graphics = std::make_shared<fw::Graphics>();
        g->scaleX = g->scaleY = c.scale;
        // Runs after the scale is set, so that the circle cases can give scaleX 2 and scaleY 3 and
        // show that the radius follows scaleX.
        c.setUp(*g);
        c.call(*g);
        EXPECT_EQ(commands(*graphics), c.want);
        EXPECT_DOUBLE_EQ(g->x, c.x);
        EXPECT_DOUBLE_EQ(g->y, c.y);
    }
}

TEST_F(GTest, AShiftLeftByAnOpenPolygonEndsWithTheNextOrigin) {
    Engine::cameraX = 100;
    auto a = actorAt(30, 40);
    g->translateToActor(a);
    g->beginFillPolygon();
    g->addPointToPolygon(1, 1);
    g->endDrawingPolygon();
    // 30 less the camera's 100. The single point left the shift in place.
    EXPECT_EQ(g->x, -70);
    // The next actor's origin, and the scene's, start afresh.
    g->translateToActor(a);
    // The origin is set from the actor anew and not added to what was there, which is what ends
    // the leftover shift.
    EXPECT_EQ(g->x, 30);
    g->translateToScreen();
    EXPECT_EQ(g->x, 0);
    EXPECT_FALSE(g->drawActor);
    EXPECT_FALSE(g->actor);
    // A new polygon counts its points from none.
    g->beginFillPolygon();
    // The polygon above stopped after one point. Were its count carried over, the next polygon's
    // first point would not be treated as the first.
    EXPECT_EQ(g->pointCounter, 0);
}

TEST_F(GTest, ASmoothlyMovingActorIsPlacedByItsDrawnCentre) {
    auto a = actorAt(30, 40);
    a->smoothMove = true;
    a->drawX = 50;
    a->drawY = 60;
    // An odd size is halved and cut to a whole number: 21 gives 10 and 9 gives 4.
    a->cacheWidth = 21;
    a->cacheHeight = 9;
    a->currOffset->x = 2;
    a->currOffset->y = -1;
    g->scaleX = g->scaleY = 2;
    g->translateToActor(a);
    // The drawn centre less half the size and the offset, then scaled: 2 * 38 = 76. The actor's
    // colX of 30 plays no part while smoothMove is on.
    EXPECT_EQ(g->x, 2 * (50 - 10 - 2));
    EXPECT_EQ(g->y, 2 * (60 - 4 + 1));
}

TEST_F(GTest, SettingsAndColours) {
    // The alpha here runs to 255 and lands in the top byte. From 128 up it sets the sign bit, so
    // the int is negative and has to be compared as unsigned.
    EXPECT_LT(G::toARGB(0x123456, 128), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(G::toARGB(0x123456, 128)), 0x80123456u);
    EXPECT_EQ(G::toARGB(0xFF, 1), 0x010000FF);

    auto other = std::make_shared<com::tessary::models::Font>();
    g->setFont(other);
    // A null font is ignored and the font in use stays.
    g->setFont(nullptr);
    EXPECT_EQ(g->font, other);
    g->alpha = 0.3, g->strokeSize = 4, g->fillColor = 5, g->strokeColor = 6;
    g->x = 9;
    g->resetGraphicsSettings();
    EXPECT_EQ(g->alpha, 1);
    EXPECT_EQ(g->strokeSize + g->fillColor + g->strokeColor, 0);
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_EQ(g->x, 9) << "the origin stays";

    Engine::SCALE = 3;
    g->setFont(other);
    // Besides going back to the default font, this gives it the current engine scale, 3, although
    // the context was built at 1.
    g->resetFont();
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_EQ(g->defaultFont->fontScale, 3);
}

TEST_F(GTest, WithoutGraphicsAnOperationRaisesTheNullReferenceAndChangesNothing) {
    g->graphics = nullptr;
    g->translateToActor(actorAt(30, 40));
    // With the camera at 100, a shift that was not undone after the throw would leave x at -70
    // instead of 30.
    Engine::cameraX = 100;
    EXPECT_THROW(g->fillRect(0, 0, 1, 1), rt::ScriptError);
    EXPECT_THROW(g->beginFillPolygon(), rt::ScriptError);
    EXPECT_EQ(g->x, 30);
    EXPECT_THROW(g->translateToActor(nullptr), rt::ScriptError);
}

TEST_F(GTest, ImagesKeepTheirSizeAndTheCameraShift) {
    auto img = std::make_shared<fw::BitmapData>(4, 2, true, 0xFFFF0000);
    Engine::cameraX = 100;
    Engine::cameraY = 50;
    g->scaleX = g->scaleY = 2;
    g->translateToActor(actorAt(30, 40));
    // 30 * 2 - 100 + 1 * 2 = -38 and 40 * 2 - 50 + 1 * 2 = 32. The scale moves the image but
    // leaves its 4 by 2 size alone.
    g->drawImage(img, 1, 1);
    EXPECT_EQ(commands(*graphics), (Commands{"bitmapFill(repeat)", "drawRect(-38,32,4,2)", "endFill"}));
    const auto& fill = *graphics->commands()[0].fill;
    EXPECT_EQ(fill.bitmap, img) << "alpha 1 draws the image itself";
    // The fill's matrix carries the same offset as the rectangle. Otherwise the image's own corner
    // would not fall on the rectangle's corner.
    EXPECT_EQ(fill.matrix.tx, -38);
    EXPECT_EQ(fill.matrix.ty, 32);
    EXPECT_EQ(g->x, 60) << "the origin stays";
    // The final position is left in point, while x and y keep the actor's origin.
    EXPECT_EQ(g->point->x, -38);
}

TEST_F(GTest, ATurnedImageCoversItselfTurnedAboutItsCorner) {
    Config::antialias = true;
    auto img = std::make_shared<fw::BitmapData>(4, 2, true, 0xFFFF0000);
    g->translate(10, 10);
    g->drawImage(img, 0, 0, std::numbers::pi / 2);
    // The corners (4, 0), (4, 2) and (0, 2) turn to (0, 4), (-2, 4) and (-2, 0) around (10, 10),
    // so the outline follows the turned image and not an upright box.
    EXPECT_EQ(commands(*graphics),
              (Commands{"bitmapFill(clamp,smooth)", "moveTo(10,10)", "lineTo(10,14)", "lineTo(8,14)", "lineTo(8,10)", "lineTo(10,10)", "endFill"}));
}

TEST_F(GTest, HalfAlphaImagesAreCopiesAndScratchCopiesComeBackOnceFree) {
    auto img = std::make_shared<fw::BitmapData>(4, 2, true, 0xFFFF0000);
    img->setPixel32(1, 0, 0x8000FF00);
    g->alpha = 0.5;
    g->drawImage(img, 0, 0);
    g->drawImage(img, 0, 0);
    // An image takes three commands, fill, rectangle and end, so the second image's fill is at
    // index 3.
    ASSERT_EQ(graphics->commands().size(), 6u);
    auto first = graphics->commands()[0].fill->bitmap;
    auto second = graphics->commands()[3].fill->bitmap;
    ASSERT_NE(first, img);
    ASSERT_NE(first, second) << "the first is still being shown";
    // The alpha is scaled and cut down: 255 * 0.5 = 127.5 gives 0x7F, and 0x80 becomes 0x40. The
    // colour bytes do not change.
    EXPECT_EQ(first->getPixel32(0, 0), 0x7FFF0000u);
    EXPECT_EQ(first->getPixel32(1, 0), 0x4000FF00u);
    EXPECT_EQ(img->getPixel32(0, 0), 0xFFFF0000u) << "the image itself is untouched";

    // Next frame: the graphics let go, so the same copies serve again with
    // the same pixels.
    graphics->clear();
    g->visitStringCache();
    // These two pointers hold the copies as well. A copy can be used again only when nobody else
    // refers to it, so the test has to let go first.
    first.reset(), second.reset();
    g->alpha = 0.25;
    g->drawImage(img, 0, 0);
    auto reused = graphics->commands()[0].fill->bitmap;
    // 255 * 0.25 = 63.75 gives 0x3F, worked out from the source image. Starting from the old 0x7F
    // in the copy would give 0x1F.
    EXPECT_EQ(reused->getPixel32(0, 0), 0x3FFF0000u);
    EXPECT_EQ(reused->getPixel32(2, 1), 0x3FFF0000u);
    EXPECT_EQ(reused->getPixel32(1, 0), 0x2000FF00u);

    // An alpha above 1 cannot wrap around to a faint image.
    graphics->clear();
    g->alpha = 2;
    g->drawImage(img, 0, 0);
    EXPECT_EQ(graphics->commands()[0].fill->bitmap->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(GTest, ByNameTheImageArgumentsAreOptionalAndNullNumbersCountAsZero) {
    auto img = std::make_shared<fw::BitmapData>(2, 2, true, 0xFFFF0000);
    auto drawImage = g->getFieldByName("drawImage").asFunction();
    ASSERT_TRUE(drawImage);
    // The null stands in for y and counts as 0, and the angle is left out.
    drawImage->call({rt::Dynamic(img), 3.0, rt::Dynamic()});
    // The matrix scales by 2 and shifts by 5, yet the recorded rectangle keeps the position (1, 1)
    // and the size 2 by 2.
    drawImage->call({rt::Dynamic(img), 1.0, 1.0, 0.0, rt::Dynamic(std::make_shared<fw::Matrix>(2, 0, 0, 2, 5, 5))});
    EXPECT_EQ(commands(*graphics),
              (Commands{"bitmapFill(repeat)", "drawRect(3,0,2,2)", "endFill", "bitmapFill(repeat)", "drawRect(1,1,2,2)", "endFill"}));

    std::vector<rt::Dynamic> none;
    rt::ObjectPtr made;
    {
        rt::TraceCapture quiet;
        // Creation by name works only if G is registered under this full name. The cast below
        // checks that the result is a G.
        made = rt::ClassRegistry::instance().createInstance("com.tessary.graphics.G", none);
    }
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::dynamic_pointer_cast<G>(made));
}

// Strings: a font whose glyphs are the built-in pixel font.
class GStringTest : public GTest {
protected:
    void SetUp() override {
        // Has to run first, since it creates the g that gets the font below.
        GTest::SetUp();
        // The font store is static and outlives a test, so the default font is generated only when
        // no earlier test has stored it.
        if (!com::tessary::graphics::fonts::BitmapFont::fetch("default"))
            com::tessary::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
        font = std::make_shared<com::tessary::models::Font>();
        font->ID = 7;
        font->font = com::tessary::graphics::fonts::BitmapFont::fetch("default");
        g->setFont(font);
    }
    // Without a GL renderer the text image stays blank; that is traced.
    void draw(const std::string& text, double x = 0, double y = 0) {
        rt::TraceCapture quiet;
        g->drawString(text, x, y);
    }
    // Searches from the end because commands pile up over several draws. Gives null when no fill
    // has been recorded.
    fw::BitmapDataPtr lastImage() const {
        for (auto it = graphics->commands().rbegin(); it != graphics->commands().rend(); ++it)
            if (it->kind == Kind::BeginFill) return it->fill->bitmap;
        return nullptr;
    }

    std::shared_ptr<com::tessary::models::Font> font;
};

TEST_F(GStringTest, KeysNameTextFontAlphaSpacingAndScale) {
    // The font enters the key by its ID, so two fonts with the same ID, spacing and scale would
    // share an entry for the same text.
    EXPECT_EQ(g->getCacheKey("Hi", font, 0.5), "Hi:7:0.5:0:1");
    Engine::SCALE = 1.5;
    font->letterSpacing = -2;
    // The last part is Engine::SCALE read at the time of the call. The context's own scaleX is
    // still 1 here.
    EXPECT_EQ(g->getCacheKey("Hi", font, 1), "Hi:7:1:-2:1.5");
    EXPECT_THROW(g->getCacheKey("Hi", nullptr, 1), rt::ScriptError);
}

TEST_F(GStringTest, TheSameTextIsRenderedOnceAndAChangeRendersAnother) {
    Config::antialias = true;
    g->translate(3, 4);
    draw("Hello", 1, 1);
    const int width = font->font->getTextWidth("Hello", 0, 1);
    const int height = font->font->getFontHeight();
    // The origin (3, 4) plus (1, 1) gives (4, 5), and the size is that of the measured text.
    EXPECT_EQ(commands(*graphics), (Commands{"bitmapFill(clamp,smooth)", "drawRect(4,5," + num(width) + "," + num(height) + ")", "endFill"}));
    auto image = lastImage();
    ASSERT_EQ(G::drawnStringCache.size(), 1u);
    G::ageStringCache();
    draw("Hello");
    EXPECT_EQ(lastImage(), image) << "the next frame draws the cached image";
    EXPECT_EQ(G::drawnStringCache.size(), 1u);

    // Alpha is part of the key, so the half-transparent text gets an image of its own and the
    // first entry stays.
    g->alpha = 0.5;
    draw("Hello");
    EXPECT_EQ(G::drawnStringCache.size(), 2u);
    EXPECT_NE(lastImage(), image);
    font->letterSpacing = 1;
    draw("Hello");
    EXPECT_EQ(G::drawnStringCache.size(), 3u);
    // Five letters have four gaps, each one pixel wider.
    EXPECT_EQ(lastImage()->get_width(), width + 4);

    // Nothing to show: nothing drawn, nothing kept.
    graphics->clear();
    draw("");
    EXPECT_TRUE(graphics->isEmpty());
    EXPECT_EQ(G::drawnStringCache.size(), 3u);
}

TEST_F(GStringTest, AStringNotDrawnAgainGoesAtTheFifthFrame) {
    draw("Bye");
    auto image = lastImage();
    const std::string key = g->getCacheKey("Bye", font, 1);
    // The entry survives four visits without a draw. The fifth, after the loop, removes it.
    for (int frame = 1; frame <= 4; ++frame) {
        g->visitStringCache();
        EXPECT_TRUE(G::drawnStringCache.count(key)) << frame;
    }
    // A use in between starts the count again for another string.
    draw("Kept");
    g->visitStringCache();
    EXPECT_FALSE(G::drawnStringCache.count(key));
    // Dropping the entry also disposes its image, so anyone still holding the pointer is left with
    // a disposed bitmap.
    EXPECT_TRUE(image->isDisposed());
    EXPECT_EQ(G::drawnStringCache.size(), 1u);
}

TEST_F(GStringTest, ANullFontDrawsWithTheDefaultFontAtTheEngineScale) {
    Engine::SCALE = 2;
    g->defaultFont->font = font->font;
    // Assigned directly, because setFont ignores null and would leave the old font in place.
    g->font = nullptr;
    draw("A");
    EXPECT_EQ(g->font, g->defaultFont);
    // Falling back also brings the default font to the current engine scale, 2, which doubles the
    // height of the image below.
    EXPECT_EQ(g->defaultFont->fontScale, 2);
    ASSERT_TRUE(lastImage());
    EXPECT_EQ(lastImage()->get_height(), font->font->getFontHeight() * 2);
}

// In the engine's drawing pass: actor listeners draw in actor mode on
// their layer's overlay, and a glyph-less font is a traced failure of one
// listener, not of the frame.
TEST_F(GStringTest, InTheDrawingPassAGlyphlessFontIsTracedAndTheNextListenerRuns) {
    testsupport::EngineHarness h(false);
    h.start();
    auto& e = *h.engine;
    // The engine hands its g to the listeners, so this makes the fixture's context the one they
    // draw with.
    e.g = g;
    // Set after start(), so that nothing done there can change the numbers the expected rectangle
    // rests on.
    Engine::SCALE = 1;
    Engine::cameraX = 10;
    auto layer = std::make_shared<testsupport::FakeSceneLayer>("A", h.log);
    auto actor = h.addActor(4);
    actor->layer = layer;
    actor->colX = 50;
    actor->colY = 60;
    actor->whenDrawingListeners = rt::Array::make();
    actor->whenDrawingListeners->push(rt::makeClosure("actor", 4, [](std::vector<rt::Dynamic>& args) {
        // In actor mode this lands at x 50 - 10 = 40 and y 60 on the overlay of the actor's layer.
        args[0].as<G>()->fillRect(0, 0, 2, 2);
        return rt::Dynamic();
    }));
    // Its font member is never set, so drawString finds no glyphs to work with and raises the null
    // reference.
    auto glyphless = std::make_shared<com::tessary::models::Font>();
    bool secondRan = false;
    e.whenDrawingListeners->push(rt::makeClosure("first", 4, [&](std::vector<rt::Dynamic>& args) {
        auto c = args[0].as<G>();
        c->setFont(glyphless);
        c->drawString("oops", 0, 0);
        return rt::Dynamic();
    }));
    e.whenDrawingListeners->push(rt::makeClosure("second", 4, [&](std::vector<rt::Dynamic>&) {
        secondRan = true;
        return rt::Dynamic();
    }));
    // Begins just before the pass, so the texts searched below come from drawing and not from
    // setting up.
    rt::TraceCapture traces;
    e.draw();
    EXPECT_TRUE(secondRan);
    bool traced = false;
    for (const auto& text : traces.texts()) traced = traced || text.find("Null Object Reference") != std::string::npos;
    EXPECT_TRUE(traced);
    // The overlay holds the actor's rectangle and nothing from the scene's listeners.
    EXPECT_EQ(commands(*layer->overlay), (Commands{"lineStyle()", "beginFill(0x0,1)", "drawRect(40,60,2,2)", "endFill", "lineStyle()"}));
    EXPECT_FALSE(g->drawActor) << "the scene's listeners ran in screen mode";
}

}  // namespace

}  // namespace g_test
