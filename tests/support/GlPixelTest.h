#pragma once
// Fixture of the renderer's pixel tests: one hidden window with a current
// GL context and one renderer per test suite, a fresh stage of the window's
// size per test, and reading back what was drawn. Every test skips where
// no display is available.

#include "framework/display/Shape.h"
#include "framework/display/Stage.h"
#include "framework/gl/GlRenderer.h"
#include "framework/render/DisplayRenderer.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

class GlPixelTest : public ::testing::Test {
public:
    static constexpr int W = 64, H = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Red, green and blue each within `tol` levels; alpha is not compared.
    static ::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 3);
    // A shape holding one filled rectangle.
    static std::shared_ptr<fw::Shape> filledRect(std::uint32_t rgb, double alpha, double x, double y, double w, double h);
    // A pixel of the bound framebuffer, y down, alpha forced opaque.
    static std::uint32_t pixel(int x, int y);
    // The bound framebuffer, top row first, alpha as stored.
    static std::vector<std::uint32_t> frame();

protected:
    void SetUp() override;
    // One frame of the stage: with `newFrame` the default framebuffer is
    // bound first (the frame start); without, it renders into whatever
    // framebuffer the test bound.
    void renderStage(bool newFrame = true);
    fw::GlRenderer& renderer() { return *renderer_; }

    fw::StagePtr stage_;
    fw::DisplayRenderer walker_;
    std::size_t drawCalls_ = 0;

private:
    static inline std::unique_ptr<GlTestWindow> window_;
    static inline std::unique_ptr<fw::GlRenderer> renderer_;
};

}  // namespace testsupport
