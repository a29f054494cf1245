/*
 * Checks that atlas requests from scripts wait in the engine's queues, and that fonts are found by
 * resource id while other kinds of resource are refused. The atlas test fills a game model by hand
 * and compares the queues before and after. The font test installs prepared resources and needs no
 * engine.
 */
#include "com/tessary/behavior/ScriptResources.h"

#include "com/tessary/Engine.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/GameModel.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

namespace script_resources_test {

using com::tessary::Engine;
using com::tessary::behavior::ScriptResources;
using com::tessary::models::Atlas;
using com::tessary::models::GameModel;

TEST(ScriptResources, AtlasRequestsWaitForTheNextSceneLoad) {
    ScriptResources::loadAtlas(3);  // no engine: nothing to ask
    testsupport::EngineHarness h;
    GameModel::instance = std::make_shared<GameModel>();
    GameModel::instance->atlases[3] = std::make_shared<Atlas>(3, "Forest", false, std::vector<int>{});
    GameModel::instance->atlases[4] = std::make_shared<Atlas>(4, "Common", true, std::vector<int>{});
    // The queue need not start empty, so the test measures its growth from this count.
    const int toLoad = h.engine->atlasesToLoad->size();

    ScriptResources::loadAtlas(3);
    ScriptResources::unloadAtlas(4);
    EXPECT_EQ(h.engine->atlasesToLoad->size(), toLoad + 1);
    EXPECT_EQ(h.engine->atlasesToLoad->get(3).toInt(), 3);
    EXPECT_EQ(h.engine->atlasesToUnload->get(4).toInt(), 4);
    EXPECT_FALSE(ScriptResources::atlasIsLoaded(3)) << "not before the next scene load";
    // Atlas 4 still counts as loaded although its unloading is queued. The unknown id 9 reads as
    // not loaded.
    EXPECT_TRUE(ScriptResources::atlasIsLoaded(4));
    EXPECT_FALSE(ScriptResources::atlasIsLoaded(9));
    // The model is static, so it is reset for later tests.
    GameModel::resetStatics();
}

TEST(ScriptResources, FontsByIdAreFontResourcesOnly) {
    testsupport::ContentFiles files;
    files.resource<com::tessary::io::tdx::TdxMusic>(3, "Jump");
    files.resource<com::tessary::io::tdx::TdxFont>(4, "Title");
    files.install();
    auto title = ScriptResources::getFont(4);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->name, "Title");
    EXPECT_EQ(ScriptResources::getFont(4), title) << "made once";
    EXPECT_FALSE(ScriptResources::getFont(3)) << "a sound";
    rt::TraceCapture traces;
    EXPECT_FALSE(ScriptResources::getFont(9));
}

}  // namespace script_resources_test
