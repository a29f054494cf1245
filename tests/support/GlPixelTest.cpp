/*
 * Shares one window and renderer among the tests of a suite and gives each test a new stage.
 * renderStage turns the stage into a draw list and renders it; pixel and frame then read back from
 * whichever framebuffer is bound at that moment.
 */
#include "support/GlPixelTest.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

void GlPixelTest::SetUpTestSuite() {
    window_ = std::make_unique<GlTestWindow>(W, H);
    // The renderer needs the window's current context, so it is created second and, in the
    // teardown, released first.
    if (window_->ok()) renderer_ = std::make_unique<fw::GlRenderer>();
}

void GlPixelTest::TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
}

void GlPixelTest::SetUp() {
    // The macro returns from SetUp, so renderer_, which is null without a working window, is not
    // touched below.
    if (!window_ || !window_->ok()) BK_SKIP_WITHOUT_DISPLAY("no GL display: " << (window_ ? window_->error() : "no window"));
    ASSERT_TRUE(renderer_->ok());
    stage_ = std::make_shared<fw::Stage>(W, H);
}

void GlPixelTest::renderStage(bool newFrame) {
    fw::DrawList list;
    list.width = W;
    list.height = H;
    walker_.build(*stage_, list);
    if (newFrame) renderer_->beginFrame();
    renderer_->render(list);
    drawCalls_ = renderer_->lastDrawCalls();
}

std::uint32_t GlPixelTest::pixel(int x, int y) { return fw::GlRenderer::readPixels(x, y, 1, 1, H)[0] | 0xFF000000u; }

std::vector<std::uint32_t> GlPixelTest::frame() { return fw::GlRenderer::readPixels(0, 0, W, H, H); }

::testing::AssertionResult GlPixelTest::near(std::uint32_t got, std::uint32_t want, int tol) {
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tol) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "got %06X want %06X", got & 0xFFFFFF, want & 0xFFFFFF);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// The offset goes into the drawn geometry, while the shape's own position is left alone. The
// caller still has to add the shape to the stage.
std::shared_ptr<fw::Shape> GlPixelTest::filledRect(std::uint32_t rgb, double alpha, double x, double y, double w, double h) {
    auto s = std::make_shared<fw::Shape>();
    s->get_graphics()->beginFill(rgb, alpha);
    s->get_graphics()->drawRect(x, y, w, h);
    s->get_graphics()->endFill();
    return s;
}

}  // namespace testsupport
