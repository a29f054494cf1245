// The options screen's keyboard menu: the ring of five entries and the
// cursor that follows it, muting music and sounds, the full-screen toggle
// and its 200 ms latch, the erase-progress screen, saving before going
// back, the pointer on the release of "0", and targets the game lacks.

#include "MenuKeysGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "framework/app/Application.h"
#include "framework/app/Mouse.h"
#include "framework/app/Window.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options_keys_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptScenes;
using menukeystest::CURSOR;
using menukeystest::OPTIONS_KEYS;
using menukeystest::tap;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

double selection() { return Script::getValueForScene(OPTIONS_KEYS, "_SelectNumber").toFloat(); }
// Takes a double so that tests can also set values that are no entry, such as 7 or 2.5, and start
// from any entry without walking there by keys.
void select(double entry) { Script::setValueForScene(OPTIONS_KEYS, "_SelectNumber", rt::Dynamic(entry)); }
bool latched() { return Script::getValueForScene(OPTIONS_KEYS, "_Transitioning").toBool(); }

// Traces and camera records are dropped so that whole-text comparisons see only what the menu did.
// Tests that care about traces have to read the log themselves.
std::vector<BenchRecord> acts(ScriptBench& bench) {
    std::vector<BenchRecord> out;
    for (const auto& r : bench.log().records())
        if (r.kind != "trace" && r.kind != "camera") out.push_back(r);
    return out;
}

// One line per record: kind, action, the channel and id of a sound, the
// target of a switch, the slot of a save, the name of an attribute.
std::string said(ScriptBench& bench) {
    std::string text;
    for (const auto& r : acts(bench)) {
        // The action is left out when it is empty or only repeats the kind, so a scene change
        // reads "switch 112" while a sound reads "sound play 547@2".
        text += r.kind + (r.action.empty() || r.action == r.kind ? "" : " " + r.action);
        if (r.kind == "sound" && r.action == "volume") {
            text += " @" + std::to_string(r.channel) + "=" + r.value.toString();
        } else if (r.kind == "sound") {
            text += " " + std::to_string(r.id) + "@" + std::to_string(r.channel);
        }
        if (r.kind == "switch") text += " " + std::to_string(r.id);
        if (r.kind == "save" || r.kind == "attribute") text += " " + r.name;
        // The separator also follows the last record, so expected texts must end in "; " and an
        // empty text means no record at all.
        text += "; ";
    }
    return text;
}

bool attribute(ScriptBench& bench, const char* name) { return bench.engine().getGameAttribute(name).toBool(); }

fw::Window& window() { return *fw::Application::current()->windows().at(0); }

// The cast to a reference throws std::bad_cast on any other window backend, so a wrong set-up
// fails loudly instead of reporting a pointer state.
bool pointerShown() { return dynamic_cast<fw::DummyWindowBackend&>(window().backend()).state()->cursorVisible; }

// The window takes the state the engine last asked for, as the program's
// screen set-up makes it; the bench's root leaves the window alone.
void windowFollows(ScriptBench& bench) {
    const auto asked = bench.log().all({.kind = "fullscreen"});
    // Only the latest request counts, and its `ok` holds the state asked for. With no request in
    // the log the window keeps its state, so clearing the log before this call would lose the
    // change.
    if (!asked.empty()) window().setFullscreen(asked.back().ok);
}

TEST(OptionsKeys, TheArrowsGoRoundTheFiveEntriesWithTheCursorSoundEach) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    const struct {
        const char* key;
        int by;
    } keys[] = {{"Right", 1}, {"Down", 1}, {"Left", -1}, {"Up", -1}};
    for (const auto& k : keys) {
        for (int from = 0; from < 5; ++from) {
            SCOPED_TRACE(std::string(k.key) + " from " + std::to_string(from));
            select(from);
            bench.log().clear();
            tap(bench, k.key);
            // Adding 5 keeps the left side of % from going negative, since C++ keeps the sign:
            // Left from 0 gives (0 - 1 + 5) % 5 = 4, and Right from 4 gives 10 % 5 = 0.
            EXPECT_EQ(selection(), (from + k.by + 5) % 5);
            EXPECT_EQ(said(bench), "sound play 1168@1; ");
        }
    }
    // 7 lies outside the entries 0 to 4. The menu must neither wrap nor clamp it, though each
    // arrow still makes its sound.
    select(7);
    bench.log().clear();
    tap(bench, "Right");
    tap(bench, "Up");
    EXPECT_EQ(selection(), 7);
    EXPECT_EQ(said(bench), "sound play 1168@1; sound play 1168@1; ") << "the sound, but no move";

    // A choice under way does not hold the cursor back.
    Script::setValueForScene(OPTIONS_KEYS, "_Transitioning", rt::Dynamic(true));
    select(2);
    tap(bench, "Down");
    EXPECT_EQ(selection(), 3);
}

TEST(OptionsKeys, AfterAFrameTheCursorShowsTwoAtTheScreensCornerOnBackAndOneBesideTheOthers) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    // Looked up before the first step, so this is the place where the cursor is created, not yet
    // one of the places beside an entry.
    const auto* made = bench.log().find({.kind = "actor", .action = "created", .id = CURSOR});
    ASSERT_TRUE(made) << bench.log().text();
    EXPECT_EQ(made->x, 72);
    EXPECT_EQ(made->y, 66);
    // The view away from the scene's corner, so the back entry's place shows it follows the screen.
    bench.engine().moveCamera(1000, 700);
    bench.step();
    // With the view at 0, 0 a place on the screen and a place in the scene would be the same
    // numbers, and the back entry's checks below would prove nothing.
    ASSERT_GT(ScriptCamera::getScreenX(), 0);
    ASSERT_GT(ScriptCamera::getScreenY(), 0);
    // Holds only entries 0 to 3; entry 4 takes the other branch and must not be used as an index
    // here.
    const double entryY[] = {65, 81, 97, 118};
    // Starting with 4 covers the change from the back entry's animation to the others', and ending
    // with 4 leaves the cursor there for the check after the loop.
    for (int entry : {4, 0, 1, 2, 3, 4}) {
        SCOPED_TRACE(entry);
        select(entry);
        bench.step();
        const auto cursor = ScriptBench::view(bench.actorOfType(CURSOR));
        if (entry == 4) {
            EXPECT_EQ(cursor.animation, "2");
            EXPECT_EQ(cursor.x, ScriptCamera::getScreenX() + 28);
            // Measured up from the lower edge of the view: on a screen 180 high the cursor stands
            // 158 below the view's top.
            EXPECT_EQ(cursor.y, ScriptCamera::getScreenY() + ScriptCamera::getScreenHeight() - 22);
            // The menu also keeps the back entry's place in its own attributes, which must agree
            // with where the cursor really stands, in scene coordinates.
            EXPECT_EQ(Script::getValueForScene(OPTIONS_KEYS, "_BackX").toFloat(), cursor.x);
            EXPECT_EQ(Script::getValueForScene(OPTIONS_KEYS, "_BackY").toFloat(), cursor.y);
        } else {
            EXPECT_EQ(cursor.animation, "1");
            EXPECT_EQ(cursor.x, 108);
            EXPECT_EQ(cursor.y, entryY[entry]);
        }
    }
    const auto atBack = ScriptBench::view(bench.actorOfType(CURSOR));
    // 2.5 lies between two entries and equals neither, so this fails if the selection is rounded
    // or cut to a whole number before it is compared.
    select(2.5);
    bench.step(2);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(CURSOR)).y, atBack.y) << "a selection that is no entry leaves the cursor";
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(CURSOR)).animation, "2");
}

TEST(OptionsKeys, TheMuteEntriesFlipTheirSettingAndTheChannelsBeforeTheChoiceSound) {
    // One mute entry with the exact record text of two choices in a row, so both directions of the
    // toggle are checked, including the volume each channel returns to.
    struct Case {
        int entry;
        const char* attribute;
        const char* first;   // records of the first choice
        const char* second;  // and of the second
    };
    // Music is channel 0 alone, sounds are channels 1 to 3. The choice sound plays on channel 2
    // and comes last, so when sounds are muted that channel is already at volume 0.
    const Case cases[] = {
        {0, "Mute Music", "attribute Mute Music; sound volume @0=0; sound play 547@2; ",
         "attribute Mute Music; sound volume @0=0.85; sound play 547@2; "},
        {1, "Mute Sounds", "attribute Mute Sounds; sound volume @1=0; sound volume @2=0; sound volume @3=0; sound play 547@2; ",
         "attribute Mute Sounds; sound volume @1=0.8; sound volume @2=0.8; sound volume @3=0.8; sound play 547@2; "}};
    for (const char* key : {"Enter", "Space"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(c.entry));
            // A new bench for every key and entry, so each case starts from the content's unmuted
            // settings and not from what the case before left.
            ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
            bench.step();
            select(c.entry);
            bench.log().clear();
            tap(bench, key);
            EXPECT_TRUE(attribute(bench, c.attribute));
            EXPECT_EQ(said(bench), c.first);
            bench.log().clear();
            tap(bench, key);
            EXPECT_FALSE(attribute(bench, c.attribute));
            EXPECT_EQ(said(bench), c.second);
            EXPECT_FALSE(latched());
        }
    }
}

TEST(OptionsKeys, TheMuteEventsAnswerByNameButNotDuringASceneSwitch) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    // Shouted by event name alone, while the next call names the behaviour. Both ways must reach
    // the menu's events.
    bench.engine().shout("_customEvent_mutem", rt::Array::make());
    EXPECT_TRUE(attribute(bench, "Mute Music"));
    bench.engine().say(OPTIONS_KEYS, "_customEvent_mutes", rt::Array::make());
    EXPECT_TRUE(attribute(bench, "Mute Sounds"));

    bench.engine().switchScene(20, nullptr, nullptr);
    ASSERT_TRUE(bench.engine().isTransitioning());
    // Each event is a toggle, so had it been heard the setting would have flipped back to false.
    // Staying true shows that it was ignored.
    bench.engine().shout("_customEvent_mutem", rt::Array::make());
    bench.engine().shout("_customEvent_mutes", rt::Array::make());
    EXPECT_TRUE(attribute(bench, "Mute Music"));
    EXPECT_TRUE(attribute(bench, "Mute Sounds"));
}

TEST(OptionsKeys, FullScreenTogglesOnceWithinTwoHundredMillisecondsAndRecordsTheNewState) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    select(2);
    // Read rather than assumed, so the test holds whichever state the window starts in.
    const bool before = bench.engine().isInFullScreen();
    bench.log().clear();
    // Written out instead of using tap, because the window has to take its new state between the
    // step of the press and the release.
    bench.keyDown(menukeystest::keyOf("Enter"));
    bench.step();
    windowFollows(bench);
    bench.keyUp(menukeystest::keyOf("Enter"));
    bench.step();
    // A second choice inside the latch time, by the other key. The counts below must still be one
    // request and one sound.
    tap(bench, "Space");
    EXPECT_EQ(bench.log().all({.kind = "fullscreen"}).size(), 1u) << said(bench);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547, .channel = 2}).size(), 1u);
    EXPECT_NE(bench.engine().isInFullScreen(), before);
    EXPECT_EQ(attribute(bench, "Fullscreen"), bench.engine().isInFullScreen());
    EXPECT_TRUE(latched());
    // The latch runs from the choice, so the steps taken since then count as well: another 150 ms
    // stays inside the 200, and the 50 after that complete them.
    bench.run(150);
    EXPECT_TRUE(latched()) << "still within 200 ms of the choice";
    bench.run(50);
    EXPECT_FALSE(latched());
    // With the latch open again the next choice gets through. The log was not cleared, so the
    // count below is the total of two.
    tap(bench, "Enter");
    windowFollows(bench);
    EXPECT_EQ(bench.log().all({.kind = "fullscreen"}).size(), 2u) << said(bench);
    EXPECT_EQ(bench.engine().isInFullScreen(), before);
    EXPECT_EQ(attribute(bench, "Fullscreen"), before) << "false again after switching back to the window";
}

TEST(OptionsKeys, EraseProgressOpensItsScreenOnce) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    select(3);
    bench.log().clear();
    tap(bench, "Enter");
    // The second choice comes while the first is still leading away; the text below holds a single
    // sound and a single switch.
    tap(bench, "Space");
    EXPECT_EQ(said(bench), "sound play 547@2; switch 112; ");
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw);
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
    EXPECT_EQ(sw->leave.colour, 0u);
    // Nothing opens the latch here because the menu is being left. When the target is missing the
    // latch must open instead, as a later test checks.
    EXPECT_TRUE(latched());
}

TEST(OptionsKeys, GoingBackSavesFirstAndThenReturnsToTheTitleEvenWhenTheSaveFails) {
    struct Case {
        // Esc is tried at 1 and at 7 because it must go back from any selection, even one that is
        // no entry, while Enter and Space go back only from entry 4.
        const char* name;
        double entry;
        const char* key;
        bool failing;
        const char* save;
    };
    const Case cases[] = {{"Esc at 1", 1, "Esc", false, "save written mySave; "},
                          {"Esc at 7", 7, "Esc", false, "save written mySave; "},
                          {"Enter at 4", 4, "Enter", false, "save written mySave; "},
                          {"Space at 4", 4, "Space", false, "save written mySave; "},
                          {"a failing save", 1, "Esc", true, "save failed mySave; "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
        bench.step();
        // Changed from the content's default so that the saved text can be recognised below as
        // holding the current settings.
        bench.engine().setGameAttribute("Mute Music", rt::Dynamic(true));
        select(c.entry);
        bench.failSaves(c.failing);
        bench.log().clear();
        tap(bench, c.key);
        // Pressed again while the way back is under way; the expected text allows only one save
        // and one switch.
        tap(bench, "Esc");
        EXPECT_EQ(said(bench), std::string(c.save) + "sound play 547@2; switch 2; ") << "no sound before the save is done";
        const auto* save = bench.log().find({.kind = "save"});
        ASSERT_TRUE(save);
        const auto* sw = bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw);
        // Equal times show that the switch is asked for in the same moment as the save, without a
        // wait, also when the save fails.
        EXPECT_EQ(sw->time, save->time);
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
        if (!c.failing) {
            EXPECT_NE(save->value.toString().find("Mute Music : true"), std::string::npos) << save->value.toString();
        }
    }
}

TEST(OptionsKeys, ThePointerShowsOnTheReleaseOfZeroAlsoDuringASceneSwitch) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    // Hidden first, otherwise the pointer would already be visible and the check after the release
    // would pass without the menu doing anything.
    fw::Mouse::hide();
    ASSERT_FALSE(pointerShown());
    bench.keyDown(menukeystest::keyOf("0"));
    bench.step();
    EXPECT_FALSE(pointerShown()) << "a press does nothing";
    bench.keyUp(menukeystest::keyOf("0"));
    bench.step();
    EXPECT_TRUE(pointerShown());

    fw::Mouse::hide();
    // The one-second fade keeps the switch under way through the step and the tap that follow; the
    // assertion makes sure of it before the key is tried.
    bench.engine().switchScene(20, ScriptScenes::createFadeOut(1.0, 0u), nullptr);
    bench.step();
    ASSERT_TRUE(bench.engine().isTransitioning());
    tap(bench, "0");
    EXPECT_TRUE(pointerShown());
}

TEST(OptionsKeys, DuringASceneSwitchOnlyTheReleaseOfZeroIsHeard) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    bench.engine().switchScene(20, ScriptScenes::createFadeOut(1.0, 0u), nullptr);
    bench.step();
    ASSERT_TRUE(bench.engine().isTransitioning());
    bench.log().clear();
    // Five entries with five keys at two steps a tap make fifty steps, and the fade has to outlast
    // them for the whole loop to run inside the switch.
    for (int entry : {0, 1, 2, 3, 4}) {
        select(entry);
        // "0" is left out on purpose, since its release is still heard during a switch.
        for (const char* key : {"Right", "Left", "Enter", "Space", "Esc"}) tap(bench, key);
        EXPECT_EQ(selection(), entry);
    }
    EXPECT_EQ(said(bench), "");
}

TEST(OptionsKeys, ADisabledMenuMovesNothingAndAnswersNoKey) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 88});
    bench.step();
    select(1);
    // This step puts the cursor beside entry 1 while the menu still runs. The selection is moved
    // to 4 only after disabling, so a menu that went on working would pull the cursor to the back
    // entry.
    bench.step();
    Script::disableBehaviorForScene(OPTIONS_KEYS);
    select(4);
    fw::Mouse::hide();
    bench.log().clear();
    for (const char* key : {"Right", "Left", "Down", "Up", "Enter", "Space", "Esc", "0"}) tap(bench, key);
    EXPECT_EQ(selection(), 4);
    EXPECT_EQ(said(bench), "");
    EXPECT_FALSE(pointerShown());
    const auto cursor = ScriptBench::view(bench.actorOfType(CURSOR));
    EXPECT_EQ(cursor.y, 81) << "left beside entry 1";
    EXPECT_EQ(cursor.animation, "1");
}

TEST(OptionsKeys, ATargetTheGameLacksIsTracedAndTheMenuStaysUsable) {
    ScriptBench bench({.game = &menukeystest::sparseGame(), .scene = 88});
    bench.step(2);
    // Counts the traces that name the missing scene. It is needed because said() leaves traces
    // out, so an empty text there says nothing about them.
    auto traced = [&](int scene) {
        int n = 0;
        for (const auto& t : bench.log().all({.kind = "trace"}))
            if (t.name.find("no scene " + std::to_string(scene)) != std::string::npos) ++n;
        return n;
    };
    select(3);
    bench.log().clear();
    tap(bench, "Enter");
    EXPECT_EQ(traced(112), 1) << bench.log().text(true);
    EXPECT_EQ(said(bench), "");
    // A switch that never starts must not leave the menu latched, or no further choice would be
    // possible on this screen.
    EXPECT_FALSE(latched());

    // Going back still saves; the missing title keeps the screen, which can save again.
    bench.log().clear();
    tap(bench, "Esc");
    EXPECT_EQ(traced(2), 1) << bench.log().text(true);
    EXPECT_EQ(said(bench), "save written mySave; ");
    EXPECT_FALSE(latched());
    // Proves the screen is still usable: the log holds the save of the Esc before, so a second one
    // makes two.
    tap(bench, "Esc");
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 2u);
}

}  // namespace

}  // namespace options_keys_test
