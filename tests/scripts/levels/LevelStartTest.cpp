// What level scenes check once while they load: the death counter reset
// outside a time trial, the camera held on the scene's middle with the
// player's camera behaviour off, and the effect channels paused.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace level_start_test {

namespace {

using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::RecordMatch;
using testsupport::ScriptBench;

// One small scene per checked class, each with its class as the scene's
// behaviour and a player (type 473) carrying "Camera Follow Player".
ContentFolder& levels() {
    // Built on the first call and shared by the tests below, so nothing a test does may change it.
    // Scenes 1 and 74 are 2000 by 1200, larger than a small screen, and place the player at (40,
    // 40), far from the middle, so a view that followed the player would show up as a wrong
    // corner.
    static ContentFolder game(R"({
      "sounds": [{"id": 1191, "name": "Loop", "loop": true, "tone": {"wave": "sine", "frequency": 330, "seconds": 0.2}}],
      "behaviors": [
        {"id": 1, "name": "Camera Follow Player", "classname": "scripts.ActorEvents_995", "type": "actor"},
        {"id": 10, "name": "Scene 1", "classname": "scripts.SceneEvents_1", "type": "scene"},
        {"id": 11, "name": "Scene 4", "classname": "scripts.SceneEvents_4", "type": "scene"},
        {"id": 12, "name": "Scene 29", "classname": "scripts.SceneEvents_29", "type": "scene"},
        {"id": 13, "name": "Scene 40", "classname": "scripts.SceneEvents_40", "type": "scene"},
        {"id": 14, "name": "Scene 74", "classname": "scripts.SceneEvents_74", "type": "scene"}],
      "sprites": [{"id": 2, "name": "Player", "animations": [{"id": 0, "name": "Idle R", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [{"id": 473, "name": "Player", "sprite": 2, "behaviors": [{"id": 1, "enabled": true}]}],
      "scenes": [
        {"id": 1, "width": 2000, "height": 1200, "behaviors": [{"id": 10}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 40, "y": 40}]},
        {"id": 4, "width": 320, "height": 180, "behaviors": [{"id": 11}], "layers": [{"id": 0, "name": "Front"}]},
        {"id": 29, "width": 320, "height": 180, "behaviors": [{"id": 12}], "layers": [{"id": 0, "name": "Front"}]},
        {"id": 40, "width": 320, "height": 180, "behaviors": [{"id": 13}], "layers": [{"id": 0, "name": "Front"}]},
        {"id": 74, "width": 2000, "height": 1200, "behaviors": [{"id": 14}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 40, "y": 40}]}]
    })", true);
    return game;
}

// Each case loads its scene in a new bench with the counter at 7, so 0 afterwards can only come
// from a reset and 7 means the scene left it alone.
TEST(LevelStart, TheWorldsFirstScenesResetTheDeathCounterOutsideATimeTrial) {
    // An empty trialMode means the attribute is not set at all, which is a different input from a
    // stored 0.
    struct Case {
        int scene;
        std::optional<rt::Dynamic> trialMode;
        int deathsAfter;
    };
    // An integer 0, a floating 0.0 and a missing attribute all count as no time trial; 1 and 6
    // both count as one, so the test is for nonzero and not for one particular mode.
    const Case cases[] = {{4, rt::Dynamic(0), 0}, {4, rt::Dynamic(1), 7}, {29, std::nullopt, 0}, {29, rt::Dynamic(0.0), 0},
                          {29, rt::Dynamic(6), 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", mode " + (c.trialMode ? c.trialMode->toString() : "absent"));
        BenchSetup setup{.game = &levels(), .scene = c.scene, .attributes = {{"Death Counter", 7}}};
        // The attribute has to be added before the bench is built from the setup, because the
        // scene's check runs while it loads.
        if (c.trialMode) setup.attributes.emplace_back("Time Trial Mode", *c.trialMode);
        ScriptBench bench(setup);
        bench.step();
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), c.deathsAfter) << bench.log().text();
    }
}

// The mode starts at 5, so reading 0 after the steps shows that the scene cleared it.
TEST(LevelStart, StillCameraScenesCentreTheViewAndEndTheTimeTrial) {
    for (int scene : {1, 74}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &levels(), .scene = scene, .attributes = {{"Time Trial Mode", 5}}});
        bench.step(3);
        auto& e = bench.engine();
        EXPECT_EQ(e.getGameAttribute("Time Trial Mode").toInt(), 0);
        // The view's corner: the scene's middle less half the screen.
        auto moves = bench.log().all({.kind = "camera"});
        // Stops here when no camera move was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(moves.empty()) << bench.log().text();
        // The scene is 2000 wide, so its middle is 1000; on a screen 320 wide the corner would be
        // 1000 - 160 = 840, then scaled as the log holds it. Dividing by 2.0 keeps the half pixel
        // of an odd width.
        EXPECT_DOUBLE_EQ(moves.back().x, (1000 - e.screenWidth / 2.0) * com::tessary::Engine::SCALE);
        EXPECT_DOUBLE_EQ(moves.back().y, (600 - e.screenHeight / 2.0) * com::tessary::Engine::SCALE);
        auto player = bench.actorOfType(473);
        ASSERT_NE(player, nullptr);
        // The name must match the behaviour's name in the content above letter for letter.
        EXPECT_FALSE(player->behaviors->isBehaviorEnabled("Camera Follow Player"));
        // Scene 74 also starts its loop on channel 0, while scene 1 must log no sound record of
        // any action.
        if (scene == 74) {
            EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 1191, .channel = 0}));
        } else {
            EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        }
    }
}

// Channel 0 carries the loop in scene 74, so the last check makes sure that pausing 2 and 3 does
// not reach it.
TEST(LevelStart, SceneFortyPausesTheEffectChannelsOnly) {
    ScriptBench bench({.game = &levels(), .scene = 40});
    bench.step();
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "pause", .channel = 2}));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "pause", .channel = 3}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "pause", .channel = 0}));
}

}  // namespace

}  // namespace level_start_test
