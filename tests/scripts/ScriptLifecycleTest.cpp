// Generated script classes as a scene load meets them: the content's
// attribute values written by display name, a value for an attribute the
// class does not have traced and passed over, an unknown class traced with
// the scene still loading.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneModel.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

namespace script_lifecycle_test {

namespace {

using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Built on the first call and shared by the tests below. The scenes are the cases: scene 0 gives
// values for both attributes of Set Events, scene 1 gives Plain Events none, and scene 2 lists
// Lost Events, whose class is unknown, ahead of Plain Events.
ContentFolder& scenes() {
    static ContentFolder game(R"({
      "behaviors": [
        {"id": 1, "name": "Set Events", "classname": "scripts.SceneEvents_31", "type": "scene",
         "attributes": [{"id": 1, "name": "_Triggered", "fullname": "Triggered", "type": "boolean", "defaultValue": true},
                        {"id": 2, "name": "_Bogus", "fullname": "Bogus", "type": "number", "defaultValue": 3}]},
        {"id": 2, "name": "Plain Events", "classname": "scripts.SceneEvents_32", "type": "scene"},
        {"id": 3, "name": "Lost Events", "classname": "scripts.SceneEvents_99999", "type": "scene"}],
      "scenes": [
        {"id": 0, "width": 320, "height": 180, "behaviors": [{"id": 1, "values": {"Triggered": true, "Bogus": 3}}], "layers": [{"id": 0, "name": "Front"}]},
        {"id": 1, "width": 320, "height": 180, "behaviors": [{"id": 2}], "layers": [{"id": 0, "name": "Front"}]},
        {"id": 2, "width": 320, "height": 180, "behaviors": [{"id": 3}, {"id": 2}], "layers": [{"id": 0, "name": "Front"}]}]
    })");
    return game;
}

TEST(ScriptLifecycle, ContentValuesArriveByDisplayNameAndUnknownOnesAreTraced) {
    ScriptBench bench({.game = &scenes(), .scene = 0});
    bench.step();
    EXPECT_TRUE(com::tessary::behavior::Script::getValueForScene("Set Events", "Triggered").toBool());
    // The scene gives this value under the full name Bogus, but the trace carries the attribute's
    // name, _Bogus.
    EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "Could not init attribute: _Bogus - Invalid field:_Bogus"}));
}

TEST(ScriptLifecycle, AnAttributeTheContentLeavesKeepsItsDefault) {
    // The content lists no attributes for Plain Events, so the default checked here has to come
    // from the class itself.
    ScriptBench bench({.game = &scenes(), .scene = 1});
    bench.step();
    const rt::Dynamic value = com::tessary::behavior::Script::getValueForScene("Plain Events", "Triggered");
    // The type is checked as well, so a value that merely converts to false does not pass for the
    // default.
    EXPECT_TRUE(value.isBool());
    EXPECT_FALSE(value.toBool());
}

TEST(ScriptLifecycle, AnUnknownClassIsTracedAndTheSceneStillLoads) {
    ScriptBench bench({.game = &scenes(), .scene = 2});
    bench.step(2);
    EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "Could not init Behavior: Lost Events with scripts.SceneEvents_99999"}));
    // Ends the test here if no scene was loaded, as the next line dereferences the pointer.
    ASSERT_NE(bench.engine().scene, nullptr);
    EXPECT_EQ(bench.engine().scene->ID, 2);
    // Plain Events follows Lost Events in scene 2's list, so this looks at a behaviour placed
    // after the one that failed.
    EXPECT_FALSE(com::tessary::behavior::Script::getValueForScene("Plain Events", "Triggered").toBool());
}

}  // namespace

}  // namespace script_lifecycle_test
