#pragma once
// Pixel tests over the sample game's content: the game folder is built once
// per suite, and each test reads its assets and data files from it. The
// content statics and the engine's asset scale are reset after each test.

#include "support/ContentFolder.h"
#include "support/GlPixelTest.h"

#include <memory>

namespace testsupport {

class SampleGamePixelTest : public GlPixelTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<ContentFolder> game_;
};

}  // namespace testsupport
