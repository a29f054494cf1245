/*
 * Adds the sample game to the pixel fixture. The folder is built once per suite, but its
 * registration as global content is repeated for each test, because TearDown wipes that state.
 */
#include "support/SampleGamePixelTest.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"

#include <string>

namespace testsupport {

std::unique_ptr<ContentFolder> SampleGamePixelTest::game_;

void SampleGamePixelTest::SetUpTestSuite() {
    GlPixelTest::SetUpTestSuite();
    game_ = ContentFolder::sampleGame();
}

void SampleGamePixelTest::TearDownTestSuite() {
    game_.reset();
    GlPixelTest::TearDownTestSuite();
}

void SampleGamePixelTest::SetUp() {
    GlPixelTest::SetUp();
    if (IsSkipped()) return;
    const std::string root = game_->path() + "/";
    fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(fw::AssetManifest::scan(root, "assets"), root));
    com::tessary::Data::useFolder(game_->file("assets/data"));
}

// Moves the view so that scene point (x, y) lies at the window's centre, then reads that pixel.
// With scale 2 and x = 10 the view goes to 32 - 20 = 12, and 12 + 20 is 32 again. The test must
// have set view_ beforehand.
std::uint32_t SampleGamePixelTest::at(int x, int y) {
    const int s = static_cast<int>(com::tessary::Engine::SCALE);
    view_->set_x(W / 2 - x * s);
    view_->set_y(H / 2 - y * s);
    renderStage();
    return pixel(W / 2, H / 2);
}

// Also runs after a skipped SetUp, when nothing was registered.
void SampleGamePixelTest::TearDown() {
    com::tessary::Data::resetStatics();
    com::tessary::Data::byteSource = nullptr;
    com::tessary::models::GameModel::resetStatics();
    com::tessary::models::actor::Animation::resetStatics();
    fw::Assets::reset();
    com::tessary::Engine::SCALE = 1;
    com::tessary::Engine::IMG_BASE.clear();
}

}  // namespace testsupport
