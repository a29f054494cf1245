#pragma once
// Pixel tests over the sample game's content: the game folder is built once
// per suite, and each test reads its assets and data files from it. The
// content statics and the engine's asset scale are reset after each test.

#include "support/ContentFolder.h"
#include "support/GlPixelTest.h"

#include "framework/display/Sprite.h"

#include <cstdint>
#include <memory>

namespace testsupport {

class SampleGamePixelTest : public GlPixelTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The pixel at game point (x, y): `view_`, which holds the scene's
    // display tree on the stage, is moved so that the point lands at the
    // window's centre.
    std::uint32_t at(int x, int y);

    static std::unique_ptr<ContentFolder> game_;
    std::shared_ptr<fw::Sprite> view_;
};

}  // namespace testsupport
