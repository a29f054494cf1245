// A level's scene functions on the bench: the set-up, the keyboard pause
// menu (opening, the cursor keys, the entries, resuming, the cursor's
// place), the screen shake's timeline, and winning with its save and the
// hand-over to the next scene.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"
#include "SceneFunctionsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace scene_functions_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::RecordMatch;
using testsupport::ScriptBench;
using Attributes = std::vector<std::pair<std::string, rt::Dynamic>>;

// The behavior's name, under which the engine finds its values. The bare game further down spells
// the same name out in its JSON.
constexpr const char* SFB = "Scene Functions Behavior";

// Game attributes go in with the set-up, not after it, so they are already in place when the first
// step runs the scene's own set-up. With none given, the scene starts from what the game itself
// holds.
BenchSetup at(int scene, Attributes attributes = {}) {
    return {.game = &menustest::game(), .scene = scene, .attributes = std::move(attributes)};
}

// Reading goes by the value's label, "Position", while writing below takes the field's name with
// its underscore. Both reach the same value, and the pairs "Level Number" and "_LevelNumber" work
// alike.
double position(ScriptBench& bench) { return bench.engine().getValue(SFB, "Position").toFloat(); }
// Puts the cursor on an entry without a key press, so no click is logged and no arrow rule is
// involved.
void setPosition(ScriptBench& bench, double p) { bench.engine().setValue(SFB, "_Position", rt::Dynamic(p)); }

using menustest::keyOf;
using menustest::tap;

// Expects a bench that has done at least one step, so that the scene is set up. A failed ASSERT
// leaves this helper but not the calling test, which then goes on with the failure recorded.
void openMenu(ScriptBench& bench) {
    tap(bench, "Esc");
    ASSERT_TRUE(Engine::isPaused()) << bench.log().text(true);
}

// Lists the types in the order the log has them. A recycled actor may be new or taken back into
// use, so both actions count. Clear the log first if the scene's own actors must not show up.
std::vector<int> madeTypes(ScriptBench& bench) {
    std::vector<int> types;
    for (const BenchRecord& r : bench.log().records()) {
        if (r.kind == "actor" && (r.action == "created" || r.action == "reused")) types.push_back(r.id);
    }
    return types;
}

// Adds up the living actors over all menu types, so 0 means that nothing of the menu is left.
int menuActorsAlive(ScriptBench& bench) {
    int n = 0;
    for (int type : menustest::MENU_TYPES) n += static_cast<int>(bench.actorsOfType(type).size());
    return n;
}

// Counts messages logged as "say". Shouts are logged under their own action and are not included,
// even when they carry the same name.
int says(ScriptBench& bench, const char* message) {
    return static_cast<int>(bench.log().all({.kind = "message", .action = "say", .name = message}).size());
}

// Sends the event with an empty argument list. The scene answers before this returns: the win test
// finds the sound and the save right afterwards, with no step between.
void shout(const char* message) { Script::shoutToScene(message, rt::Array::make()); }

// ---- set-up ----

TEST(SceneFunctions, SetUpDerivesTheLevelNumberAndKeepsTheChosenCamera) {
    struct Case {
        int scene;
        double level;
        bool follow, follow2;
    };
    // The three rows cover one camera behavior kept, the other kept, and neither: scene 21 is
    // level 12 and must have both switched off.
    const Case cases[] = {{4, 1, true, false}, {20, 3, false, true}, {21, 12, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench(at(c.scene));
        bench.step();
        EXPECT_EQ(bench.engine().getValue(SFB, "Level Number").toFloat(), c.level);
        auto player = bench.actorOfType(473);
        // ASSERT rather than EXPECT, because the next lines go through the pointer.
        ASSERT_TRUE(player);
        EXPECT_EQ(player->behaviors->isBehaviorEnabled("Camera Follow Player"), c.follow);
        EXPECT_EQ(player->behaviors->isBehaviorEnabled("Camera Follow Player2"), c.follow2);
    }
}

TEST(SceneFunctions, ATimeTrialCountsTheAdCounterDown) {
    struct Case {
        Attributes attributes;
        std::optional<double> after;  // unset: still absent
    };
    // Above mode 0 the counter drops by one, from 5 to 4. An absent counter counts from 0 and ends
    // at -1. With mode 0 it stays at 5.
    const Case cases[] = {{{{"Time Trial Mode", 3}, {"Ad Counter", 5}}, 4},
                          {{{"Time Trial Mode", 3}, {"Ad Counter", rt::Dynamic()}}, -1},
                          {{{"Time Trial Mode", 0}, {"Ad Counter", 5}}, 5}};
    for (const Case& c : cases) {
        ScriptBench bench(at(24, c.attributes));
        bench.step();
        EXPECT_EQ(bench.engine().getGameAttribute("Ad Counter").toFloat(), *c.after);
    }
}

TEST(SceneFunctions, AMovementKeyHeldIntoTheLevelCountsAsReleased) {
    ScriptBench bench(at(25));
    bench.keyDown(keyOf("Right"));
    bench.step();
    // Shows that the key really counts as held before the switch; without this the last check
    // could pass for the wrong reason.
    ASSERT_TRUE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
    bench.engine().switchScene(24, nullptr, nullptr);
    // Level 5 is the sign that scene 24 has been set up. The limit of 300 steps turns a switch
    // that never happens into a failed check below instead of an endless loop.
    for (int i = 0; i < 300 && bench.engine().getValue(SFB, "Level Number").toFloat() != 5; ++i) bench.step();
    ASSERT_EQ(bench.engine().getValue(SFB, "Level Number").toFloat(), 5) << bench.log().text(true);
    bench.step();
    // The test never lets go of the key, so a released state here can only come from the scene
    // change.
    EXPECT_FALSE(com::tessary::behavior::ScriptInput::isKeyDown("Right"));
}

TEST(SceneFunctions, ALevelNumberTextThatIsNoNumberIsTracedOnceAndNeverStored) {
    ScriptBench bench(at(23));
    bench.step(3);
    // The value becomes NaN, which is unequal even to itself, so it takes isnan and not a
    // comparison.
    EXPECT_TRUE(std::isnan(bench.engine().getValue(SFB, "Level Number").toFloat()));
    // Three steps have run by now, so a count of 1 also shows that the message is not repeated
    // step by step.
    EXPECT_EQ(bench.log().all({.kind = "trace", .name = "Scene 23: \"Level Number Text\" \"abc\" is no number"}).size(), 1u)
        << bench.log().text(true);
    // Winning normally lists the level's number. Here there is no usable number, so the list must
    // still exist and stay empty.
    shout("_customEvent_Win");
    bench.step(5);
    auto list = bench.engine().getGameAttribute("Levels Completed List").asArray();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->length(), 0);
}

// ---- opening the menu ----

TEST(SceneFunctions, EscapeOpensTheMenuOnItsRelease) {
    // Mode 0 is a plain run and mode 2 a time trial. The menu is the same in both; the difference
    // is the message that interrupts the timer.
    for (double mode : {0.0, 2.0}) {
        SCOPED_TRACE(mode);
        ScriptBench bench(at(4, {{"Time Trial Mode", mode}}));
        bench.step();
        // Drops the records of the scene's own actors, so that madeTypes below sees just the
        // menu's.
        bench.log().clear();
        bench.keyDown(keyOf("Esc"));
        bench.step();
        EXPECT_FALSE(Engine::isPaused()) << "the press alone opens nothing";
        bench.keyUp(keyOf("Esc"));
        bench.step();
        ASSERT_TRUE(Engine::isPaused());
        // The vectors are compared in order, so this fixes the order of creation too, with the
        // cursor, type 1166, made last.
        EXPECT_EQ(madeTypes(bench), (std::vector<int>{614, 616, 620, 1093, 1095, 1166}));
        auto cursor = bench.actorOfType(1166);
        ASSERT_TRUE(cursor);
        EXPECT_TRUE(cursor->isAnchoredToScreen());
        EXPECT_TRUE(bench.actorsOfType(612).empty());
        // These actors stay alive behind the menu and are merely not drawn. Resuming has to turn
        // drawing on again.
        for (int type : {486, 1087}) {
            ASSERT_TRUE(bench.actorOfType(type));
            EXPECT_FALSE(bench.actorOfType(type)->drawActor) << type;
        }
        // The HUD panels on top of the front layer, above the menu made before them.
        const int panel1 = ScriptBench::view(bench.actorOfType(1124)).indexInLayer;
        const int panel2 = ScriptBench::view(bench.actorOfType(1126)).indexInLayer;
        EXPECT_LT(panel1, panel2);
        for (int type : {614, 616, 620, 1093, 1095}) EXPECT_LT(ScriptBench::view(bench.actorOfType(type)).indexInLayer, panel1) << type;
        // The menu opens with the cursor on Resume, which is why later tests can press Enter right
        // after opening it.
        EXPECT_EQ(position(bench), 3);
        EXPECT_EQ(says(bench, "_customEvent_InterruptTimer"), mode > 0 ? 1 : 0);

        // The log is not cleared here, so an unchanged count means that the second press made no
        // further actor.
        const auto made = madeTypes(bench).size();
        tap(bench, "Esc");
        EXPECT_TRUE(Engine::isPaused());
        EXPECT_EQ(madeTypes(bench).size(), made) << "escape never opens a second menu";
    }
}

// The cursor starts on Resume, so an Enter handled in the same step could close the menu just
// opened, or lead to a second one. The test asks for a paused game, one actor of type 614 and a
// single record for the cursor.
TEST(SceneFunctions, EscapeAndEnterReleasedTogetherOpenTheMenuOnce) {
    ScriptBench bench(at(4));
    bench.step();
    bench.keyDown(keyOf("Esc"));
    bench.keyDown(keyOf("Enter"));
    bench.step();
    bench.keyUp(keyOf("Esc"));
    bench.keyUp(keyOf("Enter"));
    bench.step();
    EXPECT_TRUE(Engine::isPaused());
    EXPECT_EQ(bench.actorsOfType(614).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "actor", .id = 1166}).size(), 1u);
}

TEST(SceneFunctions, TheOnScreenButtonsSimulatedReleasesOpenAndResumeOnce) {
    ScriptBench bench(at(4));
    bench.step();
    // The simulated release needs no key press before it and takes effect within the call, since
    // the pause is checked without a step. The three steps after it show that the same release is
    // not acted on again.
    bench.release("Esc");  // the pause button
    EXPECT_TRUE(Engine::isPaused());
    bench.step(3);
    EXPECT_TRUE(Engine::isPaused());
    EXPECT_EQ(bench.actorsOfType(614).size(), 1u);
    // Enter resumes because the cursor has not left its starting entry. If the release were
    // handled twice, the steps that follow could show the game paused again or menu actors left
    // over.
    bench.release("Enter");  // the Resume button
    EXPECT_FALSE(Engine::isPaused());
    bench.step(3);
    EXPECT_FALSE(Engine::isPaused());
    EXPECT_EQ(menuActorsAlive(bench), 0);
}

TEST(SceneFunctions, MissingMenuTypesAreTracedAndTheMenuStillPausesAndResumes) {
    // This game has no actor types at all, so nothing of the menu can be made. It keeps the two
    // keys the test needs, Escape to open and Space to resume.
    testsupport::ContentFolder bare(R"({
      "config": {"keys": {"Esc": ["ESCAPE"], "Space": ["SPACE"]}},
      "behaviors": [{"id": 650, "name": "Scene Functions Behavior", "classname": "scripts.Design_650_650_SceneFunctionsBehavior",
                     "type": "scene"}],
      "scenes": [{"id": 0, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}], "behaviors": [{"id": 650}]}]})");
    ScriptBench bench({.game = &bare, .scene = 0});
    bench.step();
    tap(bench, "Esc");
    EXPECT_TRUE(Engine::isPaused());
    EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "Scene 0: no actor of type 1166 was created"}));
    // Space is never let go here, yet one step ends the pause: it acts on its press, unlike
    // Escape, which waits for the release.
    bench.keyDown(keyOf("Space"));
    bench.step();
    EXPECT_FALSE(Engine::isPaused());
}

// ---- the cursor keys ----

TEST(SceneFunctions, ArrowsMoveTheCursorOnlyWhileTheMenuIsOpenAndAlwaysClick) {
    // Next position per arrow from positions 0 to 4.
    const struct {
        const char* key;
        // The numbers describe two rows, entries 0 and 1 above entries 2 to 4. Left and Right stop
        // at a row's ends. Up goes from the lower row to 0 wherever it starts, and Down from the
        // upper row to 3.
        double next[5];
    } arrows[] = {{"Left", {0, 0, 2, 2, 3}}, {"Right", {1, 1, 3, 4, 4}}, {"Up", {0, 1, 0, 0, 0}}, {"Down", {3, 3, 2, 3, 4}}};
    ScriptBench bench(at(4));
    bench.step();
    for (const auto& arrow : arrows) {
        bench.log().clear();
        bench.keyDown(keyOf(arrow.key));
        bench.step();
        bench.keyUp(keyOf(arrow.key));
        bench.step();
        // The position is 3 even before the menu has ever been opened, and a closed menu must
        // leave it there without a sound.
        EXPECT_EQ(position(bench), 3) << arrow.key;
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"})) << arrow.key;
    }
    openMenu(bench);
    for (const auto& arrow : arrows) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE(std::string(arrow.key) + " at " + std::to_string(p));
            // Set anew for each case, so that no case depends on where the one before it ended.
            setPosition(bench, p);
            bench.log().clear();
            bench.keyDown(keyOf(arrow.key));
            bench.step();
            EXPECT_EQ(position(bench), arrow.next[p]);
            bench.keyUp(keyOf(arrow.key));
            bench.step();
            EXPECT_EQ(position(bench), arrow.next[p]) << "the release does nothing";
            // One click over press and release together, also when the cursor cannot move, as with
            // Left at 0.
            EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1168, .channel = 1}).size(), 1u);
        }
    }
}

// ---- the entries ----

TEST(SceneFunctions, TheEntriesToggleMutingOrTellTheirButtons) {
    struct Case {
        double at;
        bool music, sounds;  // before
        const char* shout;
        int shoutedType;
    };
    // Position 3 is missing because resuming has its own test. Music is switched both ways with
    // the sounds audible. Both rows for the sounds start muted and differ in the music setting,
    // which must come through unchanged.
    const Case cases[] = {{0, false, false, "_customEvent_MuteMusic", 1093}, {0, true, false, "_customEvent_MuteMusic", 1093},
                          {1, false, true, "_customEvent_MuteSounds", 1095}, {1, true, true, "_customEvent_MuteSounds", 1095},
                          {2, false, false, "_customEvent_Quiting", 618},    {4, false, false, "_customEvent_Retry", 622}};
    for (const Case& c : cases) {
        for (const char* key : {"Enter", "Space"}) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(c.at) + (c.music ? " music muted" : "") + (c.sounds ? " sounds muted" : ""));
            ScriptBench bench(at(4, {{"Mute Music", c.music}, {"Mute Sounds", c.sounds}}));
            bench.step();
            openMenu(bench);
            // The buttons the resume button's own script would place.
            for (int type : {618, 622}) {
                ScriptActors::createRecycledActor(ScriptActors::getActorType(type), 0, 0, Script::FRONT);
            }
            setPosition(bench, c.at);
            // Cleared after the menu and its buttons are in place, so the log holds nothing but
            // the effects of the one key.
            bench.log().clear();
            tap(bench, key);
            EXPECT_TRUE(Engine::isPaused());
            const auto musicNow = bench.engine().getGameAttribute("Mute Music").toBool();
            const auto soundsNow = bench.engine().getGameAttribute("Mute Sounds").toBool();
            // A setting flips at its own entry and keeps its value at the others, so each row also
            // checks the setting it does not aim at.
            EXPECT_EQ(musicNow, c.at == 0 ? !c.music : c.music);
            EXPECT_EQ(soundsNow, c.at == 1 ? !c.sounds : c.sounds);
            if (c.at == 0) {
                EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "volume", .channel = 0}));
                // The record holds the new volume: music that was muted returns to 0.85, and music
                // that was playing drops to 0.
                EXPECT_DOUBLE_EQ(bench.log().find({.kind = "sound", .action = "volume", .channel = 0})->value.toFloat(),
                                 c.music ? 0.85 : 0.0);
            }
            if (c.at == 1) {
                // The sound setting covers three channels, and each needs its own volume record:
                // 0.8 after unmuting, 0 after muting. Channel 0 belongs to the music entry.
                for (int channel : {1, 2, 3}) {
                    const BenchRecord* v = bench.log().find({.kind = "sound", .action = "volume", .channel = channel});
                    ASSERT_TRUE(v) << channel;
                    EXPECT_DOUBLE_EQ(v->value.toFloat(), c.sounds ? 0.8 : 0.0);
                }
            }
            if (c.at >= 2) {
                EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "volume"}));
            }
            const auto shouts = bench.log().all({.kind = "message", .action = "shout"});
            // Exactly one shout, addressed to one actor: its id must be that of the button
            // belonging to the entry. The size is asserted first because the next lines index the
            // list.
            ASSERT_EQ(shouts.size(), 1u) << bench.log().text();
            EXPECT_EQ(shouts[0].name, c.shout);
            EXPECT_EQ(shouts[0].id, bench.actorOfType(c.shoutedType)->ID);
        }
    }
}

TEST(SceneFunctions, ResumeClosesTheMenuByEnterOrSpace) {
    struct Case {
        const char* key;
        double mode;
        bool hideControls;
    };
    // No row places the cursor, since the menu opens on Resume. The modes 1 and 6 are time trials
    // and must set the timer going again; the third row also hides the controls.
    const Case cases[] = {{"Enter", 0, false}, {"Space", 0, false}, {"Enter", 1, true}, {"Space", 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " mode " + std::to_string(c.mode));
        ScriptBench bench(at(4, {{"Time Trial Mode", c.mode}, {"Hide Controls", c.hideControls}}));
        bench.step();
        openMenu(bench);
        ScriptActors::createRecycledActor(ScriptActors::getActorType(618), 0, 0, Script::FRONT);
        ScriptActors::createRecycledActor(ScriptActors::getActorType(622), 0, 0, Script::FRONT);
        tap(bench, c.key);
        EXPECT_FALSE(Engine::isPaused());
        EXPECT_EQ(menuActorsAlive(bench), 0);
        // Opening the menu hid these two. Resuming draws them again unless "Hide Controls" is set,
        // so the setting outlives the pause.
        for (int type : {486, 1087}) EXPECT_EQ(bench.actorOfType(type)->drawActor, !c.hideControls) << type;
        EXPECT_EQ(says(bench, "_customEvent_ContinueTimer"), c.mode > 0 ? 1 : 0);
    }
}

TEST(SceneFunctions, EnterAwayFromResumeNeverClosesTheMenu) {
    ScriptBench bench(at(4));
    bench.step();
    openMenu(bench);
    // All four positions use one and the same open menu. The count of type 614 would show both a
    // menu that was closed and a second one made on top.
    for (double p : {0.0, 1.0, 2.0, 4.0}) {
        setPosition(bench, p);
        tap(bench, "Enter");
        EXPECT_TRUE(Engine::isPaused()) << p;
        EXPECT_EQ(bench.actorsOfType(614).size(), 1u);
    }
}

TEST(SceneFunctions, DuringATransitionOnlyFullscreenActs) {
    ScriptBench bench(at(4));
    bench.step();
    // Fades of one second each keep the transition running through the few steps of this test, so
    // the keys below all fall inside it.
    ScriptScenes::switchScene(16, ScriptScenes::createFadeOut(1.0, std::nullopt), ScriptScenes::createFadeIn(1.0, std::nullopt));
    bench.step();
    ASSERT_TRUE(ScriptScenes::isTransitioning());
    bench.log().clear();
    tap(bench, "Esc");
    tap(bench, "Enter");
    EXPECT_FALSE(Engine::isPaused());
    // The press alone toggles fullscreen; the key is not released in this test.
    bench.keyDown(keyOf("Fullscreen"));
    bench.step();
    EXPECT_EQ(bench.log().all({.kind = "fullscreen"}).size(), 1u);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor"}));
}

TEST(SceneFunctions, FullscreenTogglesWhileTheMenuIsOpen) {
    ScriptBench bench(at(4));
    bench.step();
    openMenu(bench);
    bench.keyDown(keyOf("Fullscreen"));
    bench.step();
    bench.keyUp(keyOf("Fullscreen"));
    bench.step();
    // Press and release together give one toggle, not two, and the paused engine does not hold the
    // key back.
    EXPECT_EQ(bench.log().all({.kind = "fullscreen"}).size(), 1u);
}

// ---- the cursor's place ----

TEST(SceneFunctions, TheCursorStandsInsideTheSelectedEntryAfterAFrame) {
    ScriptBench bench(at(4));
    bench.step();
    openMenu(bench);
    ScriptActors::createRecycledActor(ScriptActors::getActorType(618), 0, 0, Script::FRONT);
    ScriptActors::createRecycledActor(ScriptActors::getActorType(622), 0, 0, Script::FRONT);
    // Entries by position: mute music, mute sounds, quit, resume, retry.
    const int types[] = {1093, 1095, 618, 620, 622};
    for (int i = 0; i < 5; ++i) {
        auto entry = bench.actorOfType(types[i]);
        ASSERT_TRUE(entry) << types[i];
        // The fractions make the rounding visible, and the offsets give each entry its own place,
        // so a cursor at the wrong entry cannot pass.
        entry->setX(40.4 + 30 * i, true, true);
        entry->setY(60.6 + i, true, true);
    }
    for (int p = 0; p < 5; ++p) {
        setPosition(bench, p);
        bench.step();
        auto cursor = bench.actorOfType(1166);
        ASSERT_TRUE(cursor);
        // The entry's place is rounded first and then 16 is added. Entry 0 at 40.4 and 60.6 gives
        // 40 + 16 = 56 and 61 + 16 = 77.
        EXPECT_NEAR(cursor->getX(false), std::round(40.4 + 30 * p) + 16, 1e-4) << p;
        EXPECT_NEAR(cursor->getY(false), std::round(60.6 + p) + 16, 1e-4) << p;
    }
}

// ---- the shake ----

TEST(SceneFunctions, TheShakeDropsItsDebrisOnItsTimelineAndStandsStillWhilePaused) {
    ScriptBench bench(at(24));
    bench.step();
    const int start = bench.time();
    shout("_customEvent_Shake");
    // Four seconds cover the slowest case: a shake after 2000 ms and its request for the next one
    // 1490 ms later, at 3490.
    bench.run(4000);
    const auto shakes = bench.log().all({.kind = "shake"});
    // A second shake may or may not fall into the run, depending on the waits, so the test asks
    // for at least one and measures from the first.
    ASSERT_GE(shakes.size(), 1u) << bench.log().text();
    const int t = shakes[0].time;
    // The wait and the strength can each take one of two values, and either is accepted.
    EXPECT_TRUE(t - start == 1000 || t - start == 2000) << t - start;
    EXPECT_DOUBLE_EQ(shakes[0].seconds, 0.4);
    const double intensity = shakes[0].value.toFloat();
    EXPECT_TRUE(intensity == 0.01 || intensity == 0.02) << intensity;
    // Waits of 400, 200 and 200 ms and 1500 ms to the next shake; each is
    // started by a timer's action, so the step it starts in counts (10 ms).
    const struct {
        int type, after, margin;
        double above;
    } debris[] = {{1030, 0, 32, 32}, {1028, 390, 24, 64}, {1046, 580, 20, 64}, {1048, 770, 20, 64}};
    // Each delay loses the step it starts in: 400 - 10 = 390, then 390 + 200 - 10 = 580, then 580
    // + 200 - 10 = 770. The first piece comes with the shake itself.
    for (const auto& d : debris) {
        SCOPED_TRACE(d.type);
        const BenchRecord* r = bench.log().find({.kind = "actor", .id = d.type});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->time, t + d.after);
        // The horizontal place may vary, so the test checks a range that keeps the margin on both
        // sides of the 640 wide scene. The height is fixed, above the upper edge.
        EXPECT_GE(r->x, d.margin);
        EXPECT_LE(r->x, 640 - d.margin);
        EXPECT_DOUBLE_EQ(r->y, -d.above);
    }
    // Entry 0 is the test's own shout. Entry 1 is the shake asking for its successor, 1500 - 10 =
    // 1490 ms after it began.
    const auto again = bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Shake"});
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[1].time, t + 1490);

    // Paused: nothing falls; unpaused the wait goes on where it stood.
    bench.log().clear();
    bench.pause();
    // The longest quiet gap in a running shake lies between the last piece at 770 and a next shake
    // at about 3490, so five seconds without an actor must come from the pause.
    bench.run(5000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor"}));
    bench.unpause();
    // The next piece of type 1030 can be almost three seconds away, for instance when shakes at
    // 1000 and about 3490 are followed by one near 6980 while the run stopped at 4000.
    bench.run(3000);
    EXPECT_TRUE(bench.log().has({.kind = "actor", .id = 1030}));
}

// ---- winning ----

struct WinRow {
    double mode;
    bool bossNext;
    double level;
    int target;  // -1: no switch
    // Lengths in seconds of the fade out of the level and the fade into the next scene.
    double leave, enter;
    int music;  // -1: none
};

TEST(SceneFunctions, AWinSavesAndHandsOverToTheNextScene) {
    // In mode 0 the next level is 16 either way, and a boss ahead only lengthens the fades. Modes
    // 1 to 4 and 6 have a fixed target. Mode 5 picks by level number: 10, 20, 30 and 40 lead to a
    // scene, while 15 leads nowhere.
    const WinRow rows[] = {
        {0, false, 1, 16, 0.6, 0.5, -1},  {0, true, 1, 16, 1.0, 1.0, -1},   {1, true, 1, 26, 1.0, 1.0, 637},
        {2, true, 1, 43, 1.0, 1.0, 637},  {3, true, 1, 58, 1.0, 1.0, 637},  {4, true, 1, 76, 1.0, 1.0, 1038},
        {6, true, 1, 108, 1.0, 1.0, 637}, {5, true, 10, 26, 1.0, 1.0, 637}, {5, true, 20, 43, 1.0, 1.0, 637},
        {5, true, 30, 58, 1.0, 1.0, 637}, {5, true, 40, 28, 1.0, 1.0, 648}, {5, true, 15, -1, 0, 0, -1},
    };
    for (const WinRow& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + (row.bossNext ? " boss next" : "") + " level " + std::to_string(row.level));
        ScriptBench bench(at(4, {{"Time Trial Mode", row.mode}}));
        bench.step();
        // Written after the first step, because the scene's set-up derives the level number itself
        // and would replace an earlier value.
        bench.engine().setValue(SFB, "_BossNext", rt::Dynamic(row.bossNext));
        bench.engine().setValue(SFB, "_LevelNumber", rt::Dynamic(row.level));
        bench.log().clear();
        const int won = bench.time();
        shout("_customEvent_Win");
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 531, .channel = 1, .time = won}));
        EXPECT_FALSE(Script::isBehaviorEnabledForScene("Music Behavior"));
        // Unlike the pause menu, a win interrupts the timer in mode 0 as well.
        EXPECT_EQ(says(bench, "_customEvent_InterruptTimer"), 1);
        const BenchRecord* save = bench.log().find({.kind = "save", .name = "mySave"});
        ASSERT_TRUE(save) << bench.log().text();
        // The save carries its data as a record, so this looks at what was written out and not at
        // the attribute in memory. The list must already hold the level just won.
        auto stored = save->value.as<rt::Record>();
        ASSERT_TRUE(stored);
        auto list = stored->field("Levels Completed List").asArray();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->length(), 1);
        EXPECT_EQ(list->get(0).toFloat(), row.level);

        // Long enough for the switch at 1600 ms and for the music at 2490 ms after the win.
        bench.run(3500);
        const auto switches = bench.log().all({.kind = "switch"});
        if (row.target < 0) {
            EXPECT_TRUE(switches.empty());
            // A row without a target is done here: its sound and save were checked above, and no
            // switch may follow.
            continue;
        }
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, row.target);
        EXPECT_EQ(switches[0].time, won + 1600);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, row.leave);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, row.enter);
        const auto loops = bench.log().all({.kind = "sound", .action = "loop"});
        if (row.music < 0) {
            EXPECT_TRUE(loops.empty());
        } else {
            ASSERT_EQ(loops.size(), 1u);
            EXPECT_EQ(loops[0].id, row.music);
            EXPECT_EQ(loops[0].channel, 0);
            // Started by the switch's timer, so its first step counts.
            EXPECT_EQ(loops[0].time, won + 1600 + 890);
        }
    }
}

TEST(SceneFunctions, TheWinSetsTheMusicVolumeByTheMuteSettings) {
    struct Case {
        bool music, sounds;
        std::optional<double> volume;  // unset: left alone
    };
    // The music setting chooses between 0.8 and 0. With both settings muted the volume is not
    // touched at all, so no record may appear.
    const Case cases[] = {{false, false, 0.8}, {false, true, 0.8}, {true, false, 0.0}, {true, true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sounds));
        ScriptBench bench(at(24, {{"Mute Music", c.music}, {"Mute Sounds", c.sounds}}));
        bench.step();
        bench.log().clear();
        const int won = bench.time();
        shout("_customEvent_Win");
        bench.run(1700);
        const auto volumes = bench.log().all({.kind = "sound", .action = "volume", .channel = 0});
        if (!c.volume) {
            EXPECT_TRUE(volumes.empty());
            continue;
        }
        // The volume is set twice, at the win and again at 1580 ms, shortly before the level is
        // left. Both times it must be the same value.
        ASSERT_EQ(volumes.size(), 2u) << bench.log().text();
        EXPECT_EQ(volumes[0].time, won);
        EXPECT_EQ(volumes[1].time, won + 1580);
        for (const auto& v : volumes) EXPECT_DOUBLE_EQ(v.value.toFloat(), *c.volume);
    }
}

TEST(SceneFunctions, ALevelIsWonOnceAndItsNumberListedOnce) {
    // Scene 24 is level 5, which is already listed, once as a float beside an integer 7. The win
    // must recognise it by value and leave the length at 2.
    ScriptBench bench(at(24, {{"Levels Completed List", rt::Array::of({rt::Dynamic(5.0), rt::Dynamic(7)})}}));
    bench.step();
    shout("_customEvent_Win");
    // The second shout comes at the same moment as the first. One save and one switch show that it
    // is ignored.
    shout("_customEvent_Win");
    bench.run(2000);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").asArray()->length(), 2);
}

TEST(SceneFunctions, AWinAfterAFailedSaveStillMovesOn) {
    ScriptBench bench(at(24));
    bench.step();
    // Turned on after the set-up, so that it is the win's own save that fails. The switch to scene
    // 16 must come all the same.
    bench.failSaves(true);
    shout("_customEvent_Win");
    bench.run(2000);
    EXPECT_TRUE(bench.log().has({.kind = "save", .action = "failed"}));
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 16}));
}

TEST(SceneFunctions, AWinWithNoListOrNoNextLevel) {
    ScriptBench bench(at(24, {{"Levels Completed List", rt::Dynamic()}}));
    bench.step();
    // Taken away after the first step, once the set-up is done. The win then has to start a list
    // for its number, trace the missing level once and stay in the scene.
    bench.engine().setValue(SFB, "_NextLevel", rt::Dynamic());
    shout("_customEvent_Win");
    bench.run(2000);
    auto list = bench.engine().getGameAttribute("Levels Completed List").asArray();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->length(), 1);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_EQ(bench.log().all({.kind = "trace", .name = "Scene 24: \"Next Level\" names no scene"}).size(), 1u);
}

}  // namespace

}  // namespace scene_functions_test
