// The music behaviour's start and mute keys, the level badge, and the two
// behaviours that only hold values.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "support/bench/ScriptBench.h"

#include "SceneFunctionsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace music_and_badge_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptScenes;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// Gives the latest volume set on the channel since the log was last cleared. Without a record it
// gives -1, which matches none of the expected volumes, so a missing change fails the check
// instead of passing as silence.
double lastVolume(ScriptBench& bench, int channel) {
    const auto all = bench.log().all({.kind = "sound", .action = "volume", .channel = channel});
    return all.empty() ? -1 : all.back().value.toFloat();
}

// Settings that were never saved count as not muted: music on channel 0 at 0.85, effects on
// channels 1 to 3 at 0.8. A muted setting puts its own channels at 0 and leaves the others alone,
// so music muted with sounds on gives 0 and 0.8.
TEST(MusicBehavior, TheSceneStartsWithTheSavedMuteSettings) {
    struct Case {
        std::optional<bool> music, sounds;
        double channel0, effects;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, 0.85, 0.8}, {true, false, 0, 0.8}, {false, true, 0.85, 0}};
    for (const Case& c : cases) {
        testsupport::BenchSetup setup{.game = &menustest::game(), .scene = 16};
        setup.attributes = {{"Mute Music", c.music ? rt::Dynamic(*c.music) : rt::Dynamic()},
                            {"Mute Sounds", c.sounds ? rt::Dynamic(*c.sounds) : rt::Dynamic()}};
        ScriptBench bench(setup);
        // No step has been made yet: the volumes must already be set once the bench has started
        // the scene.
        EXPECT_DOUBLE_EQ(lastVolume(bench, 0), c.channel0);
        for (int channel : {1, 2, 3}) EXPECT_DOUBLE_EQ(lastVolume(bench, channel), c.effects) << channel;
    }
}

TEST(MusicBehavior, MuteKeysToggleOnTheirRelease) {
    ScriptBench bench({.game = &menustest::game(), .scene = 16});
    bench.step();
    // The start of the scene sets volumes too. Without this, the check that a press does nothing
    // would find those records.
    bench.log().clear();
    bench.keyDown(menustest::keyOf("Mute"));
    bench.keyDown(menustest::keyOf("Mute2"));
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"})) << "a press alone does nothing";
    // "Mute2" stays down while "Mute" is let go, so the two keys are shown to work independently.
    bench.keyUp(menustest::keyOf("Mute"));
    bench.step();
    EXPECT_TRUE(bench.engine().getGameAttribute("Mute Music").toBool());
    EXPECT_DOUBLE_EQ(lastVolume(bench, 0), 0);
    bench.keyUp(menustest::keyOf("Mute2"));
    bench.step();
    EXPECT_TRUE(bench.engine().getGameAttribute("Mute Sounds").toBool());
    for (int channel : {1, 2, 3}) EXPECT_DOUBLE_EQ(lastVolume(bench, channel), 0);
    // A second press and release must undo the first: the attribute goes back to false and channel
    // 0 from 0 to 0.85.
    bench.keyDown(menustest::keyOf("Mute"));
    bench.step();
    bench.keyUp(menustest::keyOf("Mute"));
    bench.step();
    EXPECT_FALSE(bench.engine().getGameAttribute("Mute Music").toBool());
    EXPECT_DOUBLE_EQ(lastVolume(bench, 0), 0.85);
}

// Both keys are pressed and released in full, which would normally flip both settings. They must
// stay off while a scene switch is under way, and also once the win event has reached the scene.
TEST(MusicBehavior, MuteKeysDoNothingDuringATransitionOrAfterAWin) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "after a win" : "during a transition");
        ScriptBench bench({.game = &menustest::game(), .scene = 16});
        bench.step();
        if (win) {
            Script::shoutToScene("_customEvent_Win", rt::Array::make());
        } else {
            // The one-second fades keep the transition running while the keys are tapped.
            ScriptScenes::switchScene(4, ScriptScenes::createFadeOut(1.0, std::nullopt), ScriptScenes::createFadeIn(1.0, std::nullopt));
        }
        bench.step();
        for (const char* key : {"Mute", "Mute2"}) {
            bench.keyDown(menustest::keyOf(key));
            bench.step();
            bench.keyUp(menustest::keyOf(key));
            bench.step();
        }
        EXPECT_FALSE(bench.engine().getGameAttribute("Mute Music").toBool());
        EXPECT_FALSE(bench.engine().getGameAttribute("Mute Sounds").toBool());
    }
}

TEST(LevelBadge, ShowsTheLevelNumberAndFollowsItsChanges) {
    ScriptBench bench({.game = &menustest::game(), .scene = 21});
    bench.step();
    auto badge = bench.actorOfType(menustest::BADGE);
    ASSERT_TRUE(badge);
    EXPECT_EQ(ScriptBench::view(badge).animation, "12");
    EXPECT_EQ(ScriptBench::view(badge).indexInLayer, 0) << "at the bottom of its layer";
    const struct {
        rt::Dynamic value;
        const char* shown;
    } changes[] = {{rt::Dynamic(2.0), "2"}, {rt::Dynamic(2.5), "2.5"}, {rt::Dynamic(1), "1"}};
    for (const auto& change : changes) {
        // The value is written into the scene's behaviour from outside, without telling the badge.
        // It must pick up the change within one step.
        bench.engine().setValue("Scene Functions Behavior", "_LevelNumber", change.value);
        bench.step();
        EXPECT_EQ(ScriptBench::view(badge).animation, change.shown);
    }
}

TEST(LevelBadge, WithoutSceneFunctionsItKeepsItsAnimationAndWarnsOnce) {
    ScriptBench bench({.game = &menustest::game(), .scene = 22});
    // Ten steps give a warning that is repeated in each step the chance to show; exactly one may
    // be in the log.
    bench.step(10);
    auto badge = bench.actorOfType(menustest::BADGE);
    ASSERT_TRUE(badge);
    EXPECT_EQ(ScriptBench::view(badge).animation, "Start");
    EXPECT_EQ(bench.log().all({.kind = "trace", .name = "Warning: Behavior does not exist - Scene Functions Behavior"}).size(), 1u)
        << bench.log().text(true);
}

// These scripts are made from the registry without a bench, so the values read here are the ones
// they are constructed with.
TEST(ValueHolders, LayoutAndSecretLevelHoldTheirDefaultsByName) {
    const struct {
        const char* cls;
        const char* field;
        rt::Dynamic value;
    } fields[] = {{"scripts.Design_649_649_PauseMenuArrowWASD", "_Position", rt::Dynamic(3.0)},
                  {"scripts.Design_649_649_PauseMenuArrowWASD", "_CanContinue", rt::Dynamic(false)},
                  {"scripts.Design_649_649_PauseMenuArrowWASD", "_QuitX", rt::Dynamic(0.0)},
                  {"scripts.Design_416_416_SecretLevel2Behavior", "_Begin", rt::Dynamic(false)}};
    for (const auto& f : fields) {
        std::vector<rt::Dynamic> args{rt::Dynamic(0), rt::Dynamic()};
        // The cast gives null if the instance is not a Script, and the assertion then stops before
        // the field is read.
        auto script = std::dynamic_pointer_cast<Script>(rt::ClassRegistry::instance().createInstance(f.cls, args));
        ASSERT_TRUE(script) << f.cls;
        EXPECT_EQ(script->getFieldByName(f.field).toString(), f.value.toString()) << f.field;
    }
}

}  // namespace

}  // namespace music_and_badge_test
