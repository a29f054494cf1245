// The title screen's keyboard menu: the ring of four entries, the cursor
// and the labels that follow the selection every frame, what each entry
// leads to, "Esc" and quitting, and a target scene the game lacks.

#include "MenuKeysGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace title_screen_keys_test {

namespace {

using com::tessary::behavior::Script;
using menukeystest::CURSOR;
using menukeystest::LABELS;
using menukeystest::tap;
using menukeystest::TITLE_KEYS;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// Takes no bench: the value is looked up by the behaviour's name in the current scene, so call it
// only while a ScriptBench is alive.
double selection() { return Script::getValueForScene(TITLE_KEYS, "_SelectNumber").toFloat(); }
// Writes the number without a key event, so it brings no shout and no sound, and it accepts
// numbers outside 0 to 3. The cursor and the labels catch up in the next step, not here.
void select(double entry) { Script::setValueForScene(TITLE_KEYS, "_SelectNumber", rt::Dynamic(entry)); }

// The records a test reads, traces and camera moves left out.
std::vector<BenchRecord> acts(ScriptBench& bench) {
    // The records are copied, so the result stays valid after the log is cleared. Indexes such as
    // done[0] count only what the filter leaves.
    std::vector<BenchRecord> out;
    for (const auto& r : bench.log().records())
        if (r.kind != "trace" && r.kind != "camera") out.push_back(r);
    return out;
}

std::string kinds(ScriptBench& bench) {
    std::string text;
    // Each record becomes "kind action name; ", with the name and its space dropped when empty.
    // The space after the kind always stays, so a record with neither action nor name reads "exit
    // ; ", which the quitting tests compare literally.
    for (const auto& r : acts(bench)) text += r.kind + " " + r.action + (r.name.empty() ? "" : " " + r.name) + "; ";
    return text;
}

// Each case forces a starting entry, taps one key and expects exactly two records, the shout
// before the sound.
TEST(TitleScreenKeys, UpAndDownGoRoundTheRingWithOneShoutAndOneSoundEach) {
    struct Case {
        double from;
        const char* key;
        double to;
    };
    // The ring closes at both ends: Down from 3 gives 0 and Up from 0 gives 3. The number 7 is no
    // entry and stays 7, yet the shout and the sound are still expected.
    const Case cases[] = {{0, "Down", 1}, {1, "Down", 2}, {2, "Down", 3}, {3, "Down", 0}, {0, "Up", 3},
                          {3, "Up", 2},   {2, "Up", 1},   {1, "Up", 0},   {7, "Down", 7}, {7, "Up", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.key);
        // A new bench for each case, so no selection or log entry carries over from the case
        // before.
        ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
        bench.step();
        select(c.from);
        // Drops what the scene's start and the first step logged; otherwise the exact count of two
        // below would not hold.
        bench.log().clear();
        tap(bench, c.key);
        EXPECT_EQ(selection(), c.to);
        const auto done = acts(bench);
        // An ASSERT, because the lines below index done[0] and done[1].
        ASSERT_EQ(done.size(), 2u) << kinds(bench);
        EXPECT_EQ(done[0].kind, "message");
        EXPECT_EQ(done[0].action, "shout");
        EXPECT_EQ(done[0].name, "_customEvent_Moved");
        EXPECT_EQ(done[1].kind, "sound");
        EXPECT_EQ(done[1].action, "play");
        EXPECT_EQ(done[1].id, 1168);
        EXPECT_EQ(done[1].channel, 1);
    }
}

// With _CanMove false the arrows are dead, but Esc still jumps to entry 3 and Enter still starts
// the switch.
TEST(TitleScreenKeys, WhileTheCursorMayNotMoveOnlyEscAndTheChoiceWork) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
    bench.step();
    Script::setValueForScene(TITLE_KEYS, "_CanMove", rt::Dynamic(false));
    select(1);
    bench.log().clear();
    tap(bench, "Down");
    tap(bench, "Up");
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(acts(bench).empty()) << kinds(bench);
    tap(bench, "Esc");
    EXPECT_EQ(selection(), 3);
    // The log was not cleared after the arrows, which left nothing in it, so this single sound
    // belongs to Esc.
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1168, .channel = 1}).size(), 1u) << kinds(bench);
    // Unlike an arrow key, Esc moves the selection without shouting.
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    // Esc has left the selection on 3, where Enter would quit, so it goes back to 1, whose target
    // is scene 88.
    select(1);
    tap(bench, "Enter");
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 88}));
}

TEST(TitleScreenKeys, AfterAFrameTheCursorStandsBesideTheSelectedEntryWhichAloneShowsTwo) {
    const struct {
        double x, y;
    } spots[] = {{119, 119}, {131, 133}, {131, 147}, {106, 161}};
    ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
    // Looked up before any step: the cursor is created while the scene starts, at 88, 115, which
    // is none of the four spots. The first frame has to move it.
    const auto* made = bench.log().find({.kind = "actor", .action = "created", .id = CURSOR});
    ASSERT_TRUE(made) << bench.log().text();
    EXPECT_EQ(made->x, 88);
    EXPECT_EQ(made->y, 115);
    // The order is deliberately not that of the ring: each frame must place the cursor from the
    // selection alone, not from where it stood before.
    for (int entry : {0, 2, 3, 1}) {
        SCOPED_TRACE(entry);
        select(entry);
        bench.step();
        // Still a single cursor: the frame moves the existing actor and does not create another.
        ASSERT_EQ(bench.actorsOfType(CURSOR).size(), 1u);
        const auto cursor = ScriptBench::view(bench.actorOfType(CURSOR));
        EXPECT_EQ(cursor.x, spots[entry].x);
        EXPECT_EQ(cursor.y, spots[entry].y);
        EXPECT_EQ(cursor.layer, 0);
        // LABELS is in entry order, so label i belongs to entry i. With entry 2 selected,
        // LABELS[2] shows "2" and the other three show "1".
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ScriptBench::view(bench.actorOfType(LABELS[i])).animation, i == entry ? "2" : "1") << i;
    }
}

// The test sets no selection at first; it relies on the value scene 3 starts with, which matches
// none of the entries.
TEST(TitleScreenKeys, ASelectionThatIsNoEntryLeavesTheCursorAndShowsEveryLabelPlain) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 3});
    // Three frames run, and the cursor must still be at 88, 115, the place where it is created.
    bench.step(3);
    const auto cursor = ScriptBench::view(bench.actorOfType(CURSOR));
    EXPECT_EQ(cursor.x, 88);
    EXPECT_EQ(cursor.y, 115);
    for (int label : LABELS) EXPECT_EQ(ScriptBench::view(bench.actorOfType(label)).animation, "1") << label;
    bench.log().clear();
    tap(bench, "Enter");
    tap(bench, "Space");
    // Not even the choice sound plays when there is no entry to choose.
    EXPECT_TRUE(acts(bench).empty()) << kinds(bench);
    tap(bench, "Esc");
    // Esc sets 3 outright and does not count from the current number, so it also works from a
    // selection outside the ring.
    EXPECT_EQ(selection(), 3);
}

TEST(TitleScreenKeys, EachEntryLeadsToItsSceneWithItsFadesAndTheStoryBringsItsMusic) {
    struct Case {
        double entry;
        bool storySeen;
        int scene;
        double out, in;
        bool storyMusic;
    };
    // Only entry 0 depends on the story. Once seen, it leads to scene 20 with fades of 0.5 s;
    // unseen, it leads to scene 21 with 1.5 s out, 1.0 s in and the change of music.
    const Case cases[] = {{0, true, 20, 0.5, 0.5, false}, {0, false, 21, 1.5, 1.0, true}, {1, false, 88, 0.5, 0.5, false},
                          {2, true, 22, 0.5, 0.5, false}};
    for (const char* key : {"Enter", "Space"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(c.entry) + (c.storySeen ? ", story seen" : ""));
            // The marker for a story already seen is the 0 in the list; the 101 is just another
            // marker beside it. An empty list means unseen.
            rt::ArrayPtr list = c.storySeen ? rt::Array::of({0, 101}) : rt::Array::make();
            ScriptBench bench({.game = &menukeystest::game(), .scene = 2, .attributes = {{"Levels Completed List", rt::Dynamic(list)}}});
            bench.step();
            select(c.entry);
            bench.log().clear();
            // The key goes down here and comes up only further below, so the records checked in
            // between come from the press alone.
            bench.keyDown(menukeystest::keyOf(key));
            bench.step();
            const auto done = acts(bench);
            // Two records at least, the choice sound and the switch; the story adds the fade of
            // channel 0 between them.
            ASSERT_GE(done.size(), 2u) << kinds(bench);
            EXPECT_EQ(done[0].kind, "sound");
            EXPECT_EQ(done[0].action, "play");
            EXPECT_EQ(done[0].id, 547);
            EXPECT_EQ(done[0].channel, 2);
            const auto* sw = bench.log().find({.kind = "switch"});
            ASSERT_TRUE(sw) << kinds(bench);
            EXPECT_EQ(sw->id, c.scene);
            EXPECT_DOUBLE_EQ(sw->leave.seconds, c.out);
            EXPECT_DOUBLE_EQ(sw->enter.seconds, c.in);
            EXPECT_EQ(sw->leave.kind, "FadeOutTransition");
            EXPECT_EQ(sw->enter.kind, "FadeInTransition");
            EXPECT_EQ(sw->leave.colour, 0u);
            // Channel 0 is also where the story's music loops later, so the old music fades for
            // 1.3 s before the new one starts at 1.4 s.
            const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
            EXPECT_EQ(fade != nullptr, c.storyMusic) << kinds(bench);
            if (fade) {
                EXPECT_DOUBLE_EQ(fade->seconds, 1.3);
                EXPECT_EQ(done[1].kind + " " + done[1].action, "sound fade out") << "after the choice sound, before the switch";
            }
            // The flag stays set after the choice, and the second round of keys below must then
            // have no effect.
            EXPECT_TRUE(Script::getValueForScene(TITLE_KEYS, "_Transitioning").toBool());

            // A second choice does nothing, while the story music starts 1.4 s after the choice.
            bench.keyUp(menukeystest::keyOf(key));
            bench.step();
            tap(bench, "Enter");
            tap(bench, "Space");
            // Runs past the 1400 ms at which the story's music is due, with room to spare, so a
            // second start or a late switch would also be logged.
            bench.run(1600);
            // The log has not been cleared since before the first press, so these totals cover
            // both rounds of keys.
            EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << kinds(bench);
            EXPECT_EQ(bench.log().all({.kind = "sound", .id = 547}).size(), 1u);
            const auto music = bench.log().all({.kind = "sound", .action = "loop", .id = 607, .channel = 0});
            // The three cases without the story must start no loop at all, hence the expected
            // count of 0.
            ASSERT_EQ(music.size(), c.storyMusic ? 1u : 0u) << kinds(bench);
            if (c.storyMusic) {
                EXPECT_EQ(music[0].time - done[0].time, 1400) << "the story's music follows the choice";
            }
        }
    }
}

TEST(TitleScreenKeys, EscGoesToTheLastEntryAndFromThereQuitsWithoutASound) {
    {
        ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
        bench.step();
        select(1);
        bench.log().clear();
        tap(bench, "Esc");
        EXPECT_EQ(selection(), 3);
        // Comparing the whole text proves that the sound is the only record.
        EXPECT_EQ(kinds(bench), "sound play S1168; ") << "no shout";
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1168, .channel = 1}));
        bench.log().clear();
        tap(bench, "Esc");
        // On entry 3 the same key quits. The exit record is alone: neither the move sound 1168 nor
        // the choice sound 547 comes with it.
        EXPECT_EQ(kinds(bench), "exit ; ");
    }
    for (const char* key : {"Enter", "Space"}) {
        SCOPED_TRACE(key);
        ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
        bench.step();
        select(3);
        bench.log().clear();
        tap(bench, key);
        EXPECT_EQ(kinds(bench), "exit ; ");
    }
}

TEST(TitleScreenKeys, QuittingEndsTheProcessWithCodeZero) {
    // Fetched in the parent, before the fork, so each child starts with the game content already
    // there.
    auto& game = menukeystest::game();
    for (const char* keys : {"Esc Esc", "Enter"}) {
        SCOPED_TRACE(keys);
        const std::string sequence = keys;
        auto r = testsupport::ChildProcess::fork([&] {
            // With realExit the quit really ends the process, which is why the bench lives in a
            // child and not in the test runner.
            ScriptBench bench({.game = &game, .scene = 2, .realExit = true});
            bench.step();
            if (sequence == "Enter") {
                select(3);
                tap(bench, "Enter");
            } else {
                // From entry 0 it takes two presses: the first moves to entry 3, the second quits.
                select(0);
                tap(bench, "Esc");
                tap(bench, "Esc");
            }
            bench.step(5);
            // Reached only if the quit did not end the process; 3 then fails the check for exit
            // code 0.
            return 3;
        });
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

TEST(TitleScreenKeys, ReleasesAndADisabledMenuDoNothing) {
    ScriptBench bench({.game = &menukeystest::game(), .scene = 2});
    bench.step();
    select(1);
    // This step settles the cursor and the labels on entry 1, the state that the checks after
    // disabling compare with.
    bench.step();
    bench.log().clear();
    for (const char* key : {"Down", "Up", "Enter", "Space", "Esc"}) bench.release(key);
    bench.step();
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(acts(bench).empty()) << kinds(bench);

    Script::disableBehaviorForScene(TITLE_KEYS);
    // The number itself can still be written while the behaviour is off; what stops is the keys
    // and the frame that follows the number.
    select(2);
    for (const char* key : {"Down", "Up", "Esc", "Enter", "Space"}) tap(bench, key);
    EXPECT_EQ(selection(), 2);
    EXPECT_TRUE(acts(bench).empty()) << kinds(bench);
    // Entry 1 is at y 133; had the frame still run, the cursor would be at entry 2's 147.
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(CURSOR)).y, 133) << "left beside entry 1";
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(LABELS[1])).animation, "2");
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(LABELS[2])).animation, "1");
}

TEST(TitleScreenKeys, ATargetTheGameLacksIsTracedAndTheMenuStaysUsable) {
    // The sparse game's title has neither a cursor type nor labels: the
    // frame passes over them.
    ScriptBench bench({.game = &menukeystest::sparseGame(), .scene = 5});
    bench.step(2);
    EXPECT_TRUE(bench.actorsOfType(CURSOR).empty());
    struct Case {
        double entry;
        bool storySeen;
        int missing;
    };
    // All three cases share one bench, so each Enter also shows that the failed choice before it
    // left the menu working.
    for (const Case& c : {Case{0, false, 21}, Case{0, true, 20}, Case{2, false, 22}}) {
        SCOPED_TRACE(c.missing);
        bench.engine().setGameAttribute("Levels Completed List", rt::Dynamic(c.storySeen ? rt::Array::of({0}) : rt::Array::make()));
        select(c.entry);
        bench.log().clear();
        tap(bench, "Enter");
        const auto traces = bench.log().all({.kind = "trace"});
        // Other traces may be in the log, so only those naming the missing scene are counted, for
        // example "no scene 21".
        int naming = 0;
        for (const auto& t : traces)
            if (t.name.find("no scene " + std::to_string(c.missing)) != std::string::npos) ++naming;
        EXPECT_EQ(naming, 1) << bench.log().text(true);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        // Not even the choice sound: a choice whose target is missing must leave no sound, no fade
        // and no switch behind.
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        // Were the flag left set, the menu would ignore the next choice, as it does during a real
        // transition.
        EXPECT_FALSE(Script::getValueForScene(TITLE_KEYS, "_Transitioning").toBool());
    }
    select(1);
    tap(bench, "Enter");
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 88}));
}

// The game's own scenes: the title and the options screen carry their
// menus, and every scene the two menus lead to is there.
TEST(MenuKeysContent, TheMenusAreOnTheirScenesAndTheirTargetsExist) {
    std::map<int, nlohmann::json> scenes;
    // Reads the content in the source tree, not the small test games used above; the directory
    // iterator throws if the folder does not exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BK_SOURCE_DIR) + "/content/game/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With the last argument false the parser does not throw on bad JSON but returns a
        // discarded value, which is_object() then rejects. An unreadable scene shows up below as a
        // missing id.
        auto scene = nlohmann::json::parse(in, nullptr, false);
        if (scene.is_object() && scene.contains("id")) scenes[scene["id"].get<int>()] = scene;
    }
    auto carries = [&](int scene, int behaviour) {
        // Checked first, because operator[] would insert a null scene, and value() throws on
        // anything but an object.
        if (!scenes.count(scene)) return false;
        for (const auto& b : scenes[scene].value("behaviors", nlohmann::json::array()))
            if (b.value("id", -1) == behaviour) return true;
        return false;
    };
    EXPECT_TRUE(carries(2, 661));
    EXPECT_TRUE(carries(88, 666));
    for (int id : {2, 20, 21, 22, 88, 112}) EXPECT_TRUE(scenes.count(id)) << "scene " << id;
    std::set<int> placed;
    // An actor without a type is recorded as -1.
    for (const auto& a : scenes[2].value("actors", nlohmann::json::array())) placed.insert(a.value("type", -1));
    for (int label : LABELS) EXPECT_TRUE(placed.count(label)) << "label " << label;
}

}  // namespace

}  // namespace title_screen_keys_test
