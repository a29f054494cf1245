// Every effect as it reaches the screen through the GL renderer, on an
// engine with framework display nodes and the real tween library: at the
// start, half-way and at the end, over a scene that changes once the
// effect has started, with a HUD marker that windows onto the scene never
// show. Skipped where no display is reachable.

#include "com/tessary/Engine.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/graphics/transitions/BlindsTransition.h"
#include "com/tessary/graphics/transitions/BubblesTransition.h"
#include "com/tessary/graphics/transitions/CircleTransition.h"
#include "com/tessary/graphics/transitions/CrossfadeTransition.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/graphics/transitions/FadeOutTransition.h"
#include "com/tessary/graphics/transitions/PixelizeTransition.h"
#include "com/tessary/graphics/transitions/RectangleTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "framework/display/Sprite.h"
#include "framework/geom/Point.h"
#include "framework/system/Random.h"
#include "framework/tween/Actuate.h"
#include "support/GlPixelTest.h"
#include "support/engine/EngineHarness.h"

#include <functional>
#include <ostream>

namespace transition_pixel_test {

using com::tessary::Engine;
using namespace com::tessary::graphics::transitions;

namespace {

constexpr std::uint32_t RED = 0xFF0000, OLD = 0xFFCC00, NEW = 0x00CC44, BLUE = 0x3366CC, HUD = 0xFF00FF;

constexpr std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return out;
}

// A probe at the first bubble's centre instead of a fixed place.
constexpr int FIRST_BUBBLE = -1;

struct Probe {
    int x, y;
    std::uint32_t rgb;
};

struct PixelCase {
    const char* name;
    std::function<std::shared_ptr<Transition>(Engine&)> make;
    // At fractions 0, 0.5 and 1 of the duration.
    std::vector<Probe> at[3];
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// Probes: A (2, 2) in the coloured top-left quadrant, E (44, 2) and
// B (61, 61) outside it, C (30, 30) on the HUD marker inside the quadrant,
// D (34, 34) on the marker outside it.
const std::vector<PixelCase> cases{
    {"FadeOut", [](Engine&) { return std::make_shared<FadeOutTransition>(1.0, 0x00FF0000); },
     {{{2, 2, NEW}, {30, 30, HUD}, {61, 61, BLUE}}, {{2, 2, mix(NEW, RED)}, {61, 61, mix(BLUE, RED)}}, {{2, 2, RED}, {30, 30, RED}, {61, 61, RED}}}},
    {"FadeIn", [](Engine&) { return std::make_shared<FadeInTransition>(1.0, 0xFFFF0000); },
     {{{2, 2, RED}, {30, 30, RED}}, {{2, 2, mix(NEW, RED)}, {61, 61, mix(BLUE, RED)}}, {{2, 2, NEW}, {30, 30, HUD}, {61, 61, BLUE}}}},
    // The picture of the whole screen at the start, the HUD in it.
    {"Crossfade", [](Engine& e) { return std::make_shared<CrossfadeTransition>(e.root, 1.0); },
     {{{2, 2, OLD}, {30, 30, HUD}, {61, 61, BLUE}}, {{2, 2, mix(OLD, NEW)}, {30, 30, HUD}}, {{2, 2, NEW}, {30, 30, HUD}}}},
    {"RectangleIn", [](Engine&) { return std::make_shared<RectangleTransition>("in", 1.0, 0xFFFF0000); },
     {{{2, 2, RED}, {30, 30, RED}}, {{2, 2, RED}, {30, 30, NEW}, {34, 34, BLUE}, {61, 61, RED}}, {{2, 2, NEW}, {30, 30, NEW}, {34, 34, BLUE}, {61, 61, BLUE}}}},
    {"RectangleOut", [](Engine&) { return std::make_shared<RectangleTransition>("out", 1.0, 0xFFFF0000); },
     {{{2, 2, NEW}, {30, 30, NEW}, {34, 34, BLUE}}, {{2, 2, RED}, {30, 30, NEW}, {61, 61, RED}}, {{2, 2, RED}, {30, 30, RED}}}},
    {"CircleIn", [](Engine&) { return std::make_shared<CircleTransition>("in", 1.0, 0xFFFF0000); },
     {{{2, 2, RED}, {30, 30, RED}}, {{2, 2, RED}, {30, 30, NEW}, {34, 34, BLUE}}, {{2, 2, NEW}, {30, 30, NEW}, {61, 61, BLUE}}}},
    {"CircleOut", [](Engine&) { return std::make_shared<CircleTransition>("out", 1.0, 0xFFFF0000); },
     {{{2, 2, NEW}, {30, 30, NEW}, {61, 61, BLUE}}, {{2, 2, RED}, {30, 30, NEW}}, {{2, 2, RED}, {30, 30, RED}}}},
    {"BubblesIn", [](Engine&) { return std::make_shared<BubblesTransition>("in", 1.0, 50, 0xFFFF0000); },
     {{{2, 2, RED}, {30, 30, RED}}, {{FIRST_BUBBLE, 0, NEW}}, {{2, 2, NEW}, {30, 30, NEW}, {34, 34, BLUE}, {61, 61, BLUE}}}},
    {"BubblesOut", [](Engine&) { return std::make_shared<BubblesTransition>("out", 1.0, 50, 0xFFFF0000); },
     {{{2, 2, NEW}, {30, 30, HUD}}, {{FIRST_BUBBLE, 0, RED}}, {{2, 2, RED}, {30, 30, RED}, {61, 61, RED}}}},
    // Four slots of 16 pixels.
    {"BlindsOut", [](Engine&) { return std::make_shared<BlindsTransition>("out", 1.0, 4, 0xFFFF0000); },
     {{{2, 2, NEW}, {30, 30, HUD}}, {{2, 2, RED}, {44, 2, BLUE}, {30, 30, HUD}, {34, 34, RED}}, {{2, 2, RED}, {30, 30, RED}, {61, 61, RED}}}},
    {"BlindsIn", [](Engine&) { return std::make_shared<BlindsTransition>("in", 1.0, 4, 0xFFFF0000); },
     {{{2, 2, RED}, {61, 61, RED}}, {{2, 2, NEW}, {30, 30, RED}, {34, 34, HUD}, {61, 61, RED}}, {{2, 2, NEW}, {30, 30, HUD}}}},
    // Half-way the left half shows the live scene's right half and the
    // right half the old picture's left half.
    {"SlideLeft", [](Engine& e) { return std::make_shared<SlideTransition>(e.master, e.colorLayer, 1.0, "left"); },
     {{{2, 2, OLD}, {44, 2, BLUE}, {30, 30, OLD}, {34, 34, BLUE}}, {{2, 2, BLUE}, {44, 2, OLD}, {30, 30, BLUE}, {34, 34, BLUE}},
      {{2, 2, NEW}, {44, 2, BLUE}, {30, 30, NEW}}}},
    // Size 1 draws nothing; 8 gives aligned blocks; 15 blocks from -5.5,
    // so the block over the marker takes the quadrant's colour.
    {"Pixelize", [](Engine&) { return std::make_shared<PixelizeTransition>(1.0, 1, 15); },
     {{{2, 2, NEW}, {30, 30, HUD}}, {{2, 2, NEW}, {30, 30, NEW}, {34, 34, BLUE}}, {{2, 2, NEW}, {34, 34, NEW}, {61, 61, BLUE}}}},
};

class TransitionScreen : public testsupport::GlPixelTest {
protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        if (IsSkipped()) return;
        auto rootSprite = std::make_shared<fw::Sprite>();
        h.tweens = nullptr;
        h.customRoot = std::make_shared<com::tessary::engine::FrameworkRootSprite>(rootSprite, [] { return std::make_pair(double(W), double(H)); });
        h.customDisplay = std::make_shared<com::tessary::engine::FrameworkDisplayFactory>();
        h.start();
        fw::Actuate::reset();
        stage_->addChild(rootSprite);
        auto& e = *h.engine;
        colorLayer().beginFill(BLUE);
        colorLayer().drawRect(0, 0, W, H);
        colorLayer().endFill();
        quadrant = std::make_shared<fw::Shape>();
        paintQuadrant(OLD);
        std::dynamic_pointer_cast<fw::Sprite>(com::tessary::engine::displayObjectOf(e.master))->addChild(quadrant);
        std::dynamic_pointer_cast<fw::Sprite>(com::tessary::engine::displayObjectOf(e.hudLayer))
            ->addChild(filledRect(HUD, 1, 28, 28, 8, 8));
    }
    void TearDown() override { fw::Actuate::reset(); }

    fw::Graphics& colorLayer() { return *h.engine->colorLayer->graphics(); }
    void paintQuadrant(std::uint32_t rgb) {
        auto& g = *quadrant->get_graphics();
        g.clear();
        g.beginFill(rgb);
        g.drawRect(0, 0, W / 2, H / 2);
        g.endFill();
    }

    testsupport::EngineHarness h{false};
    std::shared_ptr<fw::Shape> quadrant;
};

class TransitionPixels : public TransitionScreen, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(TransitionPixels, AtStartHalfWayAndEnd) {
    const PixelCase& c = GetParam();
    fw::Random::seed(3);
    auto t = c.make(*h.engine);
    // As the entering transition it is drawn by the engine every frame.
    h.engine->enter = t;
    t->start();
    paintQuadrant(NEW);
    const int framesTo[3] = {0, 5, 10};
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i == 0 ? "start" : i == 1 ? "half-way" : "end");
        if (framesTo[i] == 0) h.frame(0);
        for (; done < framesTo[i]; ++done) h.frame(100);
        renderStage();
        for (Probe p : c.at[i]) {
            if (p.x == FIRST_BUBBLE) {
                auto centre = std::static_pointer_cast<BubblesTransition>(t)->bubblePositions->items().at(0).as<fw::Point>();
                p.x = static_cast<int>(centre->x);
                p.y = static_cast<int>(centre->y);
            }
            EXPECT_TRUE(near(pixel(p.x, p.y), p.rgb, 6)) << "at " << p.x << "," << p.y;
        }
    }
    EXPECT_TRUE(t->isComplete());
}

// A fade-out leaving and a fade-in entering: the frame in which the engine
// enters the next scene shows the cover colour only.
TEST_F(TransitionScreen, TheFrameOfTheSwitchShowsOnlyTheCover) {
    auto out = std::make_shared<FadeOutTransition>(0.5, 0xFFFF0000);
    auto in = std::make_shared<FadeInTransition>(0.5, 0xFFFF0000);
    h.engine->leave = out;
    h.engine->enter = in;
    h.engine->sceneToEnter = 2;
    out->start();
    int frames = 0;
    while (h.engine->leave && frames < 20) {
        h.frame(100);
        ++frames;
    }
    ASSERT_EQ(h.engine->scene->ID, 2);
    renderStage();
    int others = 0;
    for (std::uint32_t p : frame()) others += !near(p | 0xFF000000u, RED, 2);
    EXPECT_EQ(others, 0);
}

// Pictures of the scene stay on the GPU: the slide reads nothing back, the
// pixelize transition its snapshot once per frame however many blocks.
TEST_F(TransitionScreen, ReadBacksPerFrame) {
    struct Case {
        std::shared_ptr<Transition> t;
        std::size_t perFrame;
    };
    for (const Case& c : {Case{std::make_shared<SlideTransition>(h.engine->master, h.engine->colorLayer, 1.0, "up"), 0},
                          Case{std::make_shared<PixelizeTransition>(1.0, 2, 2), 1}}) {
        h.engine->enter = c.t;
        c.t->start();
        const std::size_t before = renderer().readBackCount();
        for (int i = 0; i < 3; ++i) {
            h.frame(100);
            renderStage();
        }
        EXPECT_EQ(renderer().readBackCount() - before, 3 * c.perFrame);
        c.t->cleanup();
        h.engine->enter = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TransitionPixels, ::testing::ValuesIn(cases), [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace transition_pixel_test
