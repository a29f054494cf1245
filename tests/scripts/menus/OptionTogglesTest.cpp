// The option buttons: the four-look toggles, the two-look mute buttons and
// the full-screen button, with and without the music behaviour that flips
// the mute settings, during a transition and disabled.

#include "HudContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace option_toggles_test {

namespace {

using com::tessary::behavior::ScriptSaving;
using hudtest::bareLabOf;
using hudtest::game;
using hudtest::labOf;
using testsupport::ScriptBench;

// PressThenLeave holds the button down and moves the pointer off the actor without a release,
// which must drop the pressed look and switch nothing.
enum class Mouse { Click, PressThenLeave };

std::string lookOf(ScriptBench& bench, int type) { return ScriptBench::view(bench.actorOfType(type)).animation; }

bool attributeSet(ScriptBench& bench, const char* name) { return bench.engine().getGameAttribute(name).toBool(); }

// The toggles with four looks show "1" for off, "2" for off and pressed, "3" for on and "4" for on
// and pressed. The buttons with two looks show "1" for off and "2" for on and have no pressed
// look.
TEST(OptionToggles, TheMouseSwitchesThroughTheMuteControlsOrByItself) {
    struct Volume {
        int channel;
        double value;
    };
    struct Case {
        int type;
        bool music;  // the scene carries the music behaviour
        const char* attribute;
        bool before;
        Mouse mouse;
        bool after;
        std::vector<std::string> looks;  // after the press, then at the end
        std::vector<Volume> volumes;
    };
    // In the first row type 1148 starts off: the press shows "2", the release sets "Mute Music"
    // and shows "3", and channel 0 goes to 0. Type 1150 starts on and runs the other way, "4" then
    // "1", bringing channels 1 to 3 back to 0.8. "Hide Controls" flips without touching a volume.
    const Case cases[] = {
        {1148, true, "Mute Music", false, Mouse::Click, true, {"2", "3"}, {{0, 0}}},
        {1150, true, "Mute Sounds", true, Mouse::Click, false, {"4", "1"}, {{1, 0.8}, {2, 0.8}, {3, 0.8}}},
        {1148, true, "Mute Music", false, Mouse::PressThenLeave, false, {"2", "1"}, {}},
        {1093, true, "Mute Music", true, Mouse::Click, false, {"4", "1"}, {{0, 0.85}}},
        {1095, true, "Mute Sounds", false, Mouse::Click, true, {"2", "3"}, {{1, 0}, {2, 0}, {3, 0}}},
        {1162, true, "Hide Controls", true, Mouse::Click, false, {"4", "1"}, {}},
        {1162, true, "Hide Controls", false, Mouse::Click, true, {"2", "3"}, {}},
        {1184, true, "Mute Music", false, Mouse::Click, true, {"1", "2"}, {{0, 0}}},
        {1186, true, "Mute Sounds", true, Mouse::Click, false, {"2", "1"}, {{1, 0.8}, {2, 0.8}, {3, 0.8}}},
        // Without the music behaviour nothing flips the mute settings.
        {1148, false, "Mute Music", false, Mouse::Click, false, {"2", "1"}, {}},
        {1093, false, "Mute Music", true, Mouse::Click, true, {"4", "3"}, {}},
        {1186, false, "Mute Sounds", false, Mouse::Click, false, {"1", "1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.music ? "" : " without music") + ", " + c.attribute + (c.before ? " on" : " off") +
                     (c.mouse == Mouse::Click ? ", click" : ", press then leave"));
        ScriptBench bench({.game = &game(), .scene = c.music ? labOf(c.type) : bareLabOf(c.type), .attributes = {{c.attribute, c.before}}});
        bench.step(2);
        // The music behaviour sets volumes when the scene starts. They must be gone before the
        // click's own volume changes are counted.
        bench.log().clear();
        const double x = hudtest::middleX(bench, c.type), y = hudtest::middleY(bench, c.type);
        bench.moveMouse(x, y);
        // The actor must have noticed the pointer before the button goes down, or no pressed look
        // would appear.
        bench.step(2);
        bench.mouseDown(x, y);
        bench.step();
        // This is the look while the button is held; looks[1] is the one after the release or
        // after the pointer has left.
        EXPECT_EQ(lookOf(bench, c.type), c.looks[0]);
        if (c.mouse == Mouse::Click) {
            bench.mouseUp(x, y);
        } else {
            bench.moveMouse(5, 5);
            bench.step();  // the pointer is heard a step later
        }
        bench.step();
        EXPECT_EQ(lookOf(bench, c.type), c.looks[1]);
        bench.step();
        EXPECT_EQ(lookOf(bench, c.type), c.looks[1]) << "the next frame keeps the look";
        EXPECT_EQ(attributeSet(bench, c.attribute), c.after);
        auto volumes = bench.log().all({.kind = "sound", .action = "volume"});
        // The sizes must agree before the loop, which uses one index for both lists. The order
        // counts as well: the effect channels are expected as 1, 2, 3.
        ASSERT_EQ(volumes.size(), c.volumes.size()) << bench.log().text();
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            EXPECT_EQ(volumes[i].channel, c.volumes[i].channel);
            EXPECT_DOUBLE_EQ(volumes[i].value.toFloat(), c.volumes[i].value);
        }
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play"}));
    }
}

// The scene is still fading in during the whole click. "Hide Controls" starts on and the mute
// settings start off, so a flip in either direction would be seen.
TEST(OptionToggles, AClickDuringATransitionChangesNothing) {
    for (int type : {1162, 1184, 1186, 1188, 1148, 1150}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &game(), .scene = labOf(type), .enterFade = 1.0,
                           .attributes = {{"Hide Controls", true}, {"Mute Music", false}, {"Mute Sounds", false}}});
        bench.step();
        bench.log().clear();
        // The look is taken after the first step and compared with itself later, so the test does
        // not need to know which look each type shows during a fade.
        const std::string before = lookOf(bench, type);
        const double x = hudtest::middleX(bench, type), y = hudtest::middleY(bench, type);
        bench.moveMouse(x, y);
        bench.step();
        bench.mouseDown(x, y);
        bench.step();
        bench.mouseUp(x, y);
        bench.step(2);
        EXPECT_EQ(lookOf(bench, type), before);
        EXPECT_TRUE(attributeSet(bench, "Hide Controls"));
        EXPECT_FALSE(attributeSet(bench, "Mute Music"));
        EXPECT_FALSE(attributeSet(bench, "Mute Sounds"));
        EXPECT_TRUE(bench.log().hasNone({.kind = "fullscreen"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    }
}

// The setting is changed behind the button's back, without a click, and the look must follow in
// the next step.
TEST(OptionToggles, TheTwoLookButtonsFollowTheSettingEveryFrame) {
    ScriptBench bench({.game = &game(), .scene = labOf(1184)});
    bench.step(2);
    EXPECT_EQ(lookOf(bench, 1184), "1");
    ScriptSaving::setGameAttribute("Mute Music", rt::Dynamic(true));
    bench.step();
    EXPECT_EQ(lookOf(bench, 1184), "2");
    ScriptSaving::setGameAttribute("Mute Music", rt::Dynamic(0));
    bench.step();
    EXPECT_EQ(lookOf(bench, 1184), "1");
    // 0.5 would become 0 if it were cut to a whole number, and the look would stay "1". Look "2"
    // shows that the fraction itself counts as set.
    ScriptSaving::setGameAttribute("Mute Music", rt::Dynamic(0.5));
    bench.step();
    EXPECT_EQ(lookOf(bench, 1184), "2") << "a non-zero number is set";
}

TEST(OptionToggles, TheFullScreenButtonSwitchesAndStoresTheWish) {
    ScriptBench bench({.game = &game(), .scene = labOf(1188)});
    bench.step(2);
    ASSERT_FALSE(bench.engine().isInFullScreen());
    // The looks run opposite to those of the mute buttons: "2" stands for a window and "1" for
    // full screen.
    EXPECT_EQ(lookOf(bench, 1188), "2");
    hudtest::click(bench, 1188);
    auto switched = bench.log().all({.kind = "fullscreen"});
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_TRUE(switched[0].ok);
    // The attribute stores what the player asked for, while the look depends on what the engine
    // reports. The two can therefore differ after a click.
    EXPECT_EQ(bench.engine().getGameAttribute("Fullscreen"), rt::Dynamic(true));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    // The look follows what the window reports on the next frame (the
    // bench's window stays as it is).
    bench.step();
    EXPECT_EQ(lookOf(bench, 1188), bench.engine().isInFullScreen() ? "1" : "2");
}

// An empty value counts as off, and so does the text "true": "Mute Sounds" holds that text here,
// yet its buttons must show "1".
TEST(OptionToggles, MissingSettingsShowTheOffLook) {
    for (int type : {1148, 1150, 1162, 1093, 1095, 1184, 1186}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &game(), .scene = labOf(type),
                           .attributes = {{"Hide Controls", rt::Dynamic()}, {"Mute Music", rt::Dynamic()}, {"Mute Sounds", rt::Dynamic("true")}}});
        bench.step(2);
        EXPECT_EQ(lookOf(bench, type), "1");
    }
}

// The events behaviour is switched off on the actor itself, after two steps that let it settle on
// its look.
TEST(OptionToggles, DisabledTheyNeitherChangeTheirLookNorSwitch) {
    for (int type : {1148, 1162, 1093, 1184, 1188}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &game(), .scene = labOf(type)});
        bench.step(2);
        const std::string before = lookOf(bench, type);
        bench.actorOfType(type)->disableBehavior("Events " + std::to_string(type));
        // Type 1184 normally follows this setting from frame to frame, so an unchanged look proves
        // that its updating has stopped too. The value also has to survive the click, which would
        // otherwise flip it back to false.
        ScriptSaving::setGameAttribute("Mute Music", rt::Dynamic(true));
        hudtest::click(bench, type);
        bench.step();
        EXPECT_EQ(lookOf(bench, type), before);
        EXPECT_TRUE(attributeSet(bench, "Mute Music"));
        EXPECT_FALSE(attributeSet(bench, "Hide Controls"));
        EXPECT_FALSE(bench.engine().isInFullScreen());
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play"}));
    }
}

// Pointer and button arrive in the same step. The actor does not yet count the pointer as being
// over it, so the press is not taken as its own.
TEST(OptionToggles, APressInTheStepThePointerEntersShowsNoPressedLook) {
    ScriptBench bench({.game = &game(), .scene = labOf(1093)});
    bench.step(2);
    const double x = hudtest::middleX(bench, 1093), y = hudtest::middleY(bench, 1093);
    bench.moveMouse(x, y);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(lookOf(bench, 1093), "1");
    // The pointer has been noticed by now, but the press lies a step back and must not be made up
    // for.
    bench.step();
    EXPECT_EQ(lookOf(bench, 1093), "1");
}

// Types 1093 and 1095 do not watch the setting by themselves: after it changes they keep look "1"
// until the event reaches them, and then show "3".
TEST(OptionToggles, ThePauseMenuEventsOnlyRefreshTheLook) {
    for (int type : {1093, 1095}) {
        for (bool withList : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (withList ? " with a list" : " without a list"));
            ScriptBench bench({.game = &game(), .scene = labOf(type)});
            bench.step(2);
            const char* attribute = type == 1093 ? "Mute Music" : "Mute Sounds";
            ScriptSaving::setGameAttribute(attribute, rt::Dynamic(true));
            bench.step();
            EXPECT_EQ(lookOf(bench, type), "1") << "no look of its own every frame";
            bench.log().clear();
            // The event is sent once with no list at all and once with a list holding a 7. The
            // result must be the same, so the handler may not rely on its arguments.
            auto args = withList ? rt::Array::make() : nullptr;
            if (args) args->push(rt::Dynamic(7));
            bench.actorOfType(type)->shout(type == 1093 ? "_customEvent_MuteMusic" : "_customEvent_MuteSounds", args);
            // No step lies between the shout and this check: the look has to change within the
            // call. The setting must stay as it was, because the event shows the state and does
            // not flip it.
            EXPECT_EQ(lookOf(bench, type), "3");
            EXPECT_TRUE(attributeSet(bench, attribute));
            EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        }
    }
}

}  // namespace

}  // namespace option_toggles_test
