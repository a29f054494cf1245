// The five level selects' keyboard menus: the arrows over each world's
// grid, where the cursor stands, what a choice does with the progress list
// and the music, "Esc", and a progress list or a scene that is not there.
// The expected values are written out here per world, not read from the
// menus' own tables.

#include "SelectKeysContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/front/LevelSelectTables.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace level_select_keys_test {

namespace {

using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

constexpr const char* MENU = "Level Select";
constexpr int CURSOR = 1166;

// The value is read under the name "Select Number" but written below under "_SelectNumber"; the
// two calls take different forms of the name.
double selectNumber(ScriptBench& bench) { return bench.engine().getValue(MENU, "Select Number").toFloat(); }
void setSelectNumber(ScriptBench& bench, double n) { bench.engine().setValue(MENU, "_SelectNumber", rt::Dynamic(n)); }
// True from an accepted choice onwards, while the menu ignores further input; a choice that leads
// nowhere sets it back to false.
bool latched(ScriptBench& bench) { return bench.engine().getValue(MENU, "Transitioning").toBool(); }
double deaths(ScriptBench& bench) { return bench.engine().getGameAttribute("Death Counter").toFloat(); }

using selecttest::tap;

rt::Dynamic progress(std::initializer_list<rt::Dynamic> numbers) { return rt::Dynamic(rt::Array::of(numbers)); }

// ---- the arrows ----

// The value after the press and the next frame: from, Right, Left, Up, Down.
struct Row {
    int from, right, left, up, down;
};
// Here -1 is the results entry and 0 the intro, 1 to 10 are two rows of five levels, 11 is the
// world's end, 12 the secret level and 13 "Back". So "Down" from 2 gives 7, and from 7 it gives
// 11. Where a row gives its own number, as "Up" from -1 does, the cursor ends where it was.
const std::vector<Row> grassRows = {
    {-1, 1, 0, -1, 5}, {0, -1, -1, 0, 3}, {1, 2, 0, 0, 6},    {2, 3, 1, 0, 7},      {3, 4, 2, 0, 8},
    {4, 5, 3, -1, 9},  {5, 6, 4, -1, 10}, {6, 7, 5, 1, 11},   {7, 8, 6, 2, 11},     {8, 9, 7, 3, 11},
    {9, 10, 8, 4, 11}, {10, 11, 9, 5, 12}, {11, 12, 13, 8, 13}, {12, 13, 11, 10, 13}, {13, 11, 12, 6, 13},
};
// Water, Fire and Golden: "Left" on the results entry comes back to it.
const std::vector<Row> oneSlotRows = {
    {0, 1, 0, 0, 5},   {1, 2, 0, 0, 6},    {2, 3, 1, 0, 7},      {3, 4, 2, 0, 8},      {4, 5, 3, 0, 9},
    {5, 6, 4, 0, 10},  {6, 7, 5, 1, 11},   {7, 8, 6, 2, 11},     {8, 9, 7, 3, 11},     {9, 10, 8, 4, 11},
    {10, 11, 9, 5, 12}, {11, 12, 13, 8, 13}, {12, 13, 11, 10, 13}, {13, 11, 12, 6, 13},
};
// Sand has no secret level, so its "Back" is 12 and there is no 13: both "Left" and "Right" go
// from 11 to 12 and from 12 to 11.
const std::vector<Row> sandRows = {
    {-1, 1, 0, -1, 5}, {0, -1, -1, 0, 3}, {1, 2, 0, 0, 6},    {2, 3, 1, 0, 7},    {3, 4, 2, 0, 8},   {4, 5, 3, -1, 9},
    {5, 6, 4, -1, 10}, {6, 7, 5, 1, 11},  {7, 8, 6, 2, 11},   {8, 9, 7, 3, 11},   {9, 10, 8, 4, 11}, {10, 11, 9, 5, 11},
    {11, 12, 12, 8, 12}, {12, 11, 11, 6, 12},
};
// Three worlds share one table. A scene added to the level selects needs an entry here, or the
// lookup with at() throws.
const std::map<int, const std::vector<Row>*> rowsOf = {
    {23, &grassRows}, {30, &oneSlotRows}, {46, &oneSlotRows}, {62, &oneSlotRows}, {96, &sandRows}};

TEST(LevelSelectKeys, EveryArrowOnEveryEntryMovesAsTheWorldsGridSaysWithOneSoundAPress) {
    for (int scene : selecttest::LEVEL_SELECTS) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = scene});
        bench.step();
        for (const Row& row : *rowsOf.at(scene)) {
            const std::pair<const char*, int> arrows[] = {{"Right", row.right}, {"Left", row.left}, {"Up", row.up}, {"Down", row.down}};
            for (const auto& [arrow, expected] : arrows) {
                SCOPED_TRACE(std::string(arrow) + " from " + std::to_string(row.from));
                // Each arrow starts from the row's entry again, so a wrong move can't carry over
                // into the next check.
                setSelectNumber(bench, row.from);
                bench.step();
                // A step takes 10, and what a press causes is stamped with the time of the step
                // that handles it. Searching for exactly that time separates this press's sound
                // from those of earlier presses.
                const int pressedAt = bench.time() + 10;
                selecttest::keyDown(bench, arrow);
                bench.step();
                bench.step();  // the frame's clamp
                EXPECT_EQ(selectNumber(bench), expected);
                const auto sounds = bench.log().all({.kind = "sound", .action = "play", .id = 1168, .time = pressedAt});
                ASSERT_EQ(sounds.size(), 1u) << bench.log().text();
                EXPECT_EQ(sounds[0].channel, 1);
                selecttest::keyUp(bench, arrow);
                bench.step();
            }
        }
        // Counts over the whole scene, whatever the action: Grass has 15 rows, so 60 records, and
        // the other worlds 14 rows, so 56. A sound on a release would raise the number.
        EXPECT_EQ(bench.log().all({.kind = "sound", .id = 1168}).size(), 4 * rowsOf.at(scene)->size()) << "a release plays nothing";
    }
}

TEST(LevelSelectKeys, ArrowsDuringTheSwitchAreIgnoredAndSilent) {
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 23});
    bench.step();
    tap(bench, "Enter");  // entry 1, open
    ASSERT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    // Cleared after the choice, so the check for silence sees only what the four arrows cause.
    bench.log().clear();
    for (const char* arrow : {"Right", "Down", "Left", "Up"}) tap(bench, arrow);
    EXPECT_EQ(selectNumber(bench), 1);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 1168}));
}

// ---- the cursor ----

struct Spot {
    int entry;
    double x, y;
};
// The expected places of all entries but "Back", which hangs on the view and is checked apart.
// With two slots on top, results is -1 on the right and the intro is 0 to its left; with one slot,
// results is 0 in the right-hand place.
std::vector<Spot> grid(bool twoSlotTop, bool secret) {
    std::vector<Spot> spots;
    if (twoSlotTop) {
        spots.push_back({-1, 256, 48});
        spots.push_back({0, 176, 48});
    } else {
        spots.push_back({0, 256, 48});
    }
    const double columns[] = {96, 136, 176, 216, 256};
    // Entries 1 to 5 fill the upper row and 6 to 10 the lower. Entry 7 has column (7 - 1) % 5 = 1,
    // so it stands at x 136, y 112.
    for (int i = 1; i <= 10; ++i) spots.push_back({i, columns[(i - 1) % 5], i <= 5 ? 80.0 : 112.0});
    spots.push_back({11, 184, 144});
    if (secret) spots.push_back({12, 256, 144});
    return spots;
}

TEST(LevelSelectKeys, TheCursorStandsOnEachEntryAfterAFrameAndBackFollowsTheView) {
    struct Member {
        int scene;
        bool twoSlotTop, secret;
        int back;
    };
    // The last number is the entry of "Back", one lower in Sand, where the secret level is
    // missing.
    const Member members[] = {{23, true, true, 13}, {30, false, true, 13}, {46, false, true, 13}, {62, false, true, 13}, {96, true, false, 12}};
    for (const Member& m : members) {
        SCOPED_TRACE("scene " + std::to_string(m.scene));
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = m.scene});
        auto& engine = bench.engine();
        bench.step();
        // The camera is given the centre it should look at, so half the screen is added to bring
        // the view's corner to (300, 40). With the view at the origin, a place fixed in the scene
        // and one that follows the view would look the same.
        engine.moveCamera(300 + engine.screenWidth / 2.0, 40 + engine.screenHeight / 2.0);
        bench.step();
        const double cx = com::tessary::behavior::ScriptCamera::getScreenX();
        const double cy = com::tessary::behavior::ScriptCamera::getScreenY();
        ASSERT_DOUBLE_EQ(cx, 300);
        ASSERT_DOUBLE_EQ(cy, 40);
        ASSERT_EQ(bench.actorsOfType(CURSOR).size(), 1u);
        auto spots = grid(m.twoSlotTop, m.secret);
        for (const Spot& s : spots) {
            SCOPED_TRACE("entry " + std::to_string(s.entry));
            setSelectNumber(bench, s.entry);
            // The cursor is moved by the menu's frame, not by setting the number, so a step must
            // come between the two.
            bench.step();
            const auto view = ScriptBench::view(bench.actorOfType(CURSOR));
            EXPECT_DOUBLE_EQ(view.x, s.x);
            EXPECT_DOUBLE_EQ(view.y, s.y);
            EXPECT_EQ(view.animation, "1");
        }
        setSelectNumber(bench, m.back);
        bench.step();
        auto view = ScriptBench::view(bench.actorOfType(CURSOR));
        // "Back" is set from the view's lower left corner: with the view at x 300 it stands at
        // 328. The grid entries above kept their places under the same moved view.
        EXPECT_DOUBLE_EQ(view.x, cx + 28);
        EXPECT_DOUBLE_EQ(view.y, cy + engine.screenHeight - 22);
        EXPECT_EQ(view.animation, "2");
        EXPECT_DOUBLE_EQ(engine.getValue(MENU, "Back X").toFloat(), cx + 28);
    }
}

TEST(LevelSelectKeys, AValueOutsideTheGridIsClampedOnTheFirstFrame) {
    struct Case {
        int scene;
        double given, kept;
        bool onBack;  // else the cursor stays where it was made
    };
    // The upper limit is 13 in each world, the lower one -1 with two slots on top and 0 with one.
    // In Sand 13 is one past "Back", so no place belongs to it and the cursor stays where it was
    // made.
    const Case cases[] = {{23, 20, 13, true}, {30, 20, 13, true}, {46, 20, 13, true}, {62, 20, 13, true}, {96, 20, 13, false},
                          {23, -5, -1, false}, {96, -5, -1, false}, {30, -5, 0, false}, {46, -5, 0, false}, {62, -5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", " + std::to_string(c.given));
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = c.scene});
        // Set before the first step, so the menu's first frame already meets the bad value.
        setSelectNumber(bench, c.given);
        bench.step();
        EXPECT_EQ(selectNumber(bench), c.kept);
        const auto view = ScriptBench::view(bench.actorOfType(CURSOR));
        if (c.onBack) {
            EXPECT_DOUBLE_EQ(view.x, 28);
            EXPECT_DOUBLE_EQ(view.y, bench.engine().screenHeight - 22);
            EXPECT_EQ(view.animation, "2");
        } else if (c.kept == 13) {
            EXPECT_DOUBLE_EQ(view.x, 64) << "made at (64, 80), never moved";
            EXPECT_DOUBLE_EQ(view.y, 80);
        } else {
            EXPECT_DOUBLE_EQ(view.y, 48) << "on the top row";
        }
    }
}

// ---- choosing ----

enum class Kind { Results, Intro, Level, WorldEnd, Secret, Back };
// An empty need means the entry is open to anyone; otherwise it is the number the progress list
// must hold. The music is the sound looped after the choice.
struct Choice {
    int entry;
    Kind kind;
    int scene;
    std::optional<int> need;
    int music;  // -1: none
};
// Builds a world's entries from its numbers. A negative intro means one slot on top, so results
// moves from -1 to 0; a negative secret means no secret level, so "Back" moves from 13 to 12 and
// leads to 95 instead of 20. A negative firstNeed leaves the first level open.
std::vector<Choice> world(int results, int intro, const int (&levels)[10], int firstNeed, int needBase, int worldEnd, int secret, int secretNeed,
                          int levelMusic, int secretMusic, int introMusic) {
    std::vector<Choice> out;
    const int top = intro >= 0 ? -1 : 0;
    out.push_back({top, Kind::Results, results, std::nullopt, -1});
    if (intro >= 0) out.push_back({0, Kind::Intro, intro, std::nullopt, introMusic});
    for (int k = 1; k <= 10; ++k) {
        std::optional<int> need;
        if (k == 1) {
            if (firstNeed >= 0) need = firstNeed;
        } else {
            // Each later level needs the number before its own, counted from the world's base.
            // With base 20, level 5 needs 24 and the world's end, below, needs 30.
            need = needBase + k - 1;
        }
        out.push_back({k, Kind::Level, levels[k - 1], need, levelMusic});
    }
    out.push_back({11, Kind::WorldEnd, worldEnd, needBase + 10, -1});
    if (secret >= 0) {
        out.push_back({12, Kind::Secret, secret, secretNeed, secretMusic});
        out.push_back({13, Kind::Back, 20, std::nullopt, -1});
    } else {
        out.push_back({12, Kind::Back, 95, std::nullopt, -1});
    }
    return out;
}

// Built once, on the first call. The music of a level, a secret level and an intro stands in the
// last three numbers of each row, with -1 where the world has none.
const std::map<int, std::vector<Choice>>& choices() {
    static const std::map<int, std::vector<Choice>> all = {
        {23, world(81, 21, {4, 16, 5, 6, 8, 9, 10, 11, 18, 7}, -1, 0, 25, 28, 201, 536, 648, 607)},
        {30, world(82, -1, {29, 31, 32, 39, 34, 38, 36, 37, 33, 40}, 101, 10, 42, 41, 202, 655, 768, -1)},
        {46, world(83, -1, {45, 47, 48, 49, 50, 51, 52, 53, 54, 56}, 102, 20, 57, 55, 203, 771, 874, -1)},
        {62, world(84, -1, {63, 60, 61, 65, 71, 67, 68, 70, 69, 64}, 103, 30, 73, 72, 204, 904, 990, -1)},
        // Sand tests the Grass levels' numbers.
        {96, world(104, 105, {98, 97, 93, 92, 94, 91, 99, 101, 100, 103}, -1, 0, 107, -1, 0, 1191, -1, 607)},
    };
    return all;
}

// Tries each numbered entry twice, without and with its number, and each open entry once. A locked
// press must count a death but start nothing; an open one must give exactly one switch, one sound
// and the music its kind asks for.
TEST(LevelSelectKeys, AChoiceActsByItsKindOnceTheProgressListHoldsItsNumber) {
    for (const auto& [scene, entries] : choices()) {
        for (const Choice& c : entries) {
            for (bool holds : {false, true}) {
                if (!c.need && holds) continue;
                SCOPED_TRACE("scene " + std::to_string(scene) + ", entry " + std::to_string(c.entry) + (holds ? ", number held" : ""));
                // Everything but the entry's own number, so only that one counts.
                auto list = rt::Array::make();
                // These numbers include each need in the table above. For entry 2 of scene 30,
                // which needs 11, the first run holds all the others, 10 and 12 among them, and
                // must still be locked, so no rule such as "the highest number reached" would
                // pass.
                for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                              32, 33, 34, 35, 36, 37, 38, 39, 40, 101, 102, 103, 104, 201, 202, 203, 204}) {
                    if (!c.need || n != *c.need || holds) list->push(rt::Dynamic(n));
                }
                ScriptBench bench({.game = &selecttest::selectsGame(), .scene = scene,
                                   .attributes = {{"Levels Completed List", rt::Dynamic(list)}, {"Death Counter", 5}}});
                setSelectNumber(bench, c.entry);
                bench.step();
                // Drops what the scene logged while starting, so the checks for silence and for a
                // single record concern the press alone.
                bench.log().clear();
                const int pressedAt = bench.time() + 10;
                selecttest::keyDown(bench, "Enter");
                bench.step();
                const bool locked = c.need && !holds;
                EXPECT_EQ(latched(bench), !locked);
                // With the step that took the press, the bench is now 940 after it: late enough
                // for the music due at 900, but before the 1 second fade of a level, secret level,
                // intro or world's end is over.
                bench.step(94);
                const auto& log = bench.log();
                // The counter starts at 5. It is checked before the locked case leaves the loop,
                // because a locked choice adds its 11 as well.
                EXPECT_EQ(deaths(bench), 16) << "11 on every accepted press";
                const auto switches = log.all({.kind = "switch"});
                if (locked) {
                    EXPECT_TRUE(switches.empty()) << log.text();
                    EXPECT_TRUE(log.hasNone({.kind = "sound", .action = "play"}));
                    continue;
                }
                ASSERT_EQ(switches.size(), 1u) << log.text();
                EXPECT_EQ(switches[0].id, c.scene);
                EXPECT_EQ(switches[0].time, pressedAt);
                const auto choiceSound = log.all({.kind = "sound", .action = "play", .id = 547});
                ASSERT_EQ(choiceSound.size(), 1u) << log.text();
                EXPECT_EQ(choiceSound[0].channel, 1);
                const auto fades = log.all({.kind = "sound", .action = "fade out", .channel = 0});
                const auto loops = log.all({.kind = "sound", .action = "loop", .channel = 0});
                // The times for an intro, a level, a world's end and a secret level; results and
                // "Back" replace them below.
                double leave = 1.0, enter = 0.5;
                if (c.kind == Kind::Results) leave = enter = 0.4;
                if (c.kind == Kind::Back) leave = enter = 0.5;
                EXPECT_DOUBLE_EQ(switches[0].leave.seconds, leave);
                EXPECT_DOUBLE_EQ(switches[0].enter.seconds, enter);
                EXPECT_EQ(switches[0].leave.kind, "FadeOutTransition");
                EXPECT_EQ(switches[0].enter.kind, "FadeInTransition");
                EXPECT_EQ(switches[0].leave.colour, 0u);
                if (c.kind == Kind::Results || c.kind == Kind::Back) {
                    EXPECT_TRUE(fades.empty()) << log.text();
                    EXPECT_TRUE(loops.empty()) << log.text();
                    continue;
                }
                ASSERT_EQ(fades.size(), 1u) << log.text();
                EXPECT_DOUBLE_EQ(fades[0].seconds, 0.8);
                // Only the world's end gets here without music: the old music fades out, but this
                // menu starts nothing in its place.
                if (c.music < 0) {
                    EXPECT_TRUE(loops.empty()) << log.text();
                    continue;
                }
                ASSERT_EQ(loops.size(), 1u) << log.text();
                EXPECT_EQ(loops[0].id, c.music);
                // Exact, with no tolerance: the music starts 900 after the press, 100 before the
                // fade of 1 second ends.
                EXPECT_EQ(loops[0].time, pressedAt + 900);
            }
        }
    }
}

// Checks the menus' own table against the rule, where the test above checks what a press does. The
// order of the members matters: the first four are taken as worlds 1 to 4 and the fifth as Sand.
TEST(LevelSelectKeys, TheUnlockNumbersFollowTheWorldsRule) {
    using front = scripts::front::LevelSelectTables;
    const auto members = front::members();
    ASSERT_EQ(members.size(), 5u);
    for (int w = 1; w <= 4; ++w) {
        const auto& m = members[static_cast<std::size_t>(w - 1)];
        SCOPED_TRACE(m.world);
        for (int k = 2; k <= 11; ++k) {
            ASSERT_NE(front::entry(m, k), nullptr);
            // For the third world, entry 5 needs 10 * 2 + 4 = 24. Entry 11, the world's end,
            // follows the same rule and needs 30.
            EXPECT_EQ(front::entry(m, k)->need, 10 * (w - 1) + (k - 1)) << "entry " << k;
        }
        // The first level is open in the first world, for which the table holds -1; the later ones
        // need 101, 102 and 103.
        EXPECT_EQ(front::entry(m, 1)->need, w == 1 ? -1 : 100 + (w - 1));
        EXPECT_EQ(front::entry(m, 12)->need, 200 + w);
    }
    const auto& grass = members[0];
    const auto& sand = members[4];
    EXPECT_STREQ(sand.world, "Sand");
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(front::entry(sand, k)->need, front::entry(grass, k)->need) << "entry " << k;
}

TEST(LevelSelectKeys, TwoConfirmsInOneStepMakeOneSwitchAndOneMusicTimer) {
    // 101 is the number that opens the first level of scene 30; with a locked entry neither key
    // would start anything.
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 30, .attributes = {{"Levels Completed List", progress({101})}}});
    bench.step();
    selecttest::keyDown(bench, "Enter");
    selecttest::keyDown(bench, "Space");
    // 120 steps run 1200, well past the music's 900, so a second timer would have looped its sound
    // by now. The deaths below show that the second key isn't counted either: 11, not 22.
    bench.step(120);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "loop", .id = 655}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547}).size(), 1u);
    EXPECT_EQ(deaths(bench), 11);
}

TEST(LevelSelectKeys, ALockedChoiceLeavesTheMenuUsableAndCountsEachPress) {
    // The list is empty but is a list, so entry 1 is open while entry 2, which needs 1, is locked.
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 23, .attributes = {{"Levels Completed List", progress({})}}});
    bench.step();
    tap(bench, "Right");  // entry 2, needs 1
    tap(bench, "Enter");
    tap(bench, "Space");
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    // Two locked presses at 11 each; the open one further down brings it to 33. Neither locked
    // press may leave the latch set, or the next key would be ignored.
    EXPECT_EQ(deaths(bench), 22);
    tap(bench, "Left");  // the cursor still moves after a locked choice
    tap(bench, "Enter");
    ASSERT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    EXPECT_EQ(bench.log().all({.kind = "switch"})[0].id, 4);
    EXPECT_EQ(deaths(bench), 33);
}

TEST(LevelSelectKeys, AConfirmBeforeTheFrameBringsTheCursorBackNamesNoEntryAndReleasesTheLatch) {
    // "Left" on Water's results entry leaves -1 until the frame; "Enter"
    // in the same step comes after it.
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 30});
    setSelectNumber(bench, 0);
    bench.step();
    // The order of these two calls is the case itself: "Left" first makes the number -1, which no
    // entry of this menu has, and "Enter" then chooses it before the frame can clamp it back to 0.
    selecttest::keyDown(bench, "Left");
    selecttest::keyDown(bench, "Enter");
    bench.step();
    EXPECT_FALSE(latched(bench));
    // A press that names no entry still counts its 11 deaths, like a locked one.
    EXPECT_EQ(deaths(bench), 11);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_EQ(selectNumber(bench), 0) << "the frame's clamp";
    selecttest::keyUp(bench, "Left");
    selecttest::keyUp(bench, "Enter");
    bench.step();
    // Shows that the menu is usable again: the cursor is back on results, and the choice opens
    // scene 82.
    tap(bench, "Space");
    ASSERT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    EXPECT_EQ(bench.log().all({.kind = "switch"})[0].id, 82);
}

TEST(LevelSelectKeys, EscGoesBackWithItsSoundAndLeavesTheDeathCounter) {
    for (auto [scene, back] : {std::pair{23, 20}, std::pair{30, 20}, std::pair{46, 20}, std::pair{62, 20}, std::pair{96, 95}}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = scene, .attributes = {{"Death Counter", 7}}});
        bench.step();
        tap(bench, "Esc");
        // The first "Esc" has already started the switch, so this one and the "Enter" after it
        // must do nothing: one switch, one sound, and no 11 added to the deaths.
        tap(bench, "Esc");
        tap(bench, "Enter");
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, back);
        // Leaving by "Esc" takes 0.4 seconds each way, while choosing the "Back" entry takes 0.5.
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        const auto sounds = bench.log().all({.kind = "sound", .action = "play"});
        ASSERT_EQ(sounds.size(), 1u) << bench.log().text();
        EXPECT_EQ(sounds[0].id, 608);
        EXPECT_EQ(sounds[0].channel, 1);
        EXPECT_EQ(deaths(bench), 7);
    }
}

// ---- bad input ----

TEST(LevelSelectKeys, AProgressListThatIsNoListLocksEveryNumberedEntry) {
    // The string reads like a list of numbers but isn't one, so no entry may open because its
    // number is found in the text.
    for (const rt::Dynamic& bad : {rt::Dynamic(5), rt::Dynamic("1, 2, 3")}) {
        SCOPED_TRACE(bad.toString());
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 30, .attributes = {{"Levels Completed List", bad}}});
        bench.step();
        // In scene 30 each entry from 1 to 12 needs a number, so all of them must stay locked.
        // Each one is tried in the same bench, which also shows that a refused choice leaves the
        // menu working for the next.
        for (int entry = 1; entry <= 12; ++entry) {
            setSelectNumber(bench, entry);
            bench.step();
            tap(bench, "Enter");
            EXPECT_FALSE(latched(bench)) << "entry " << entry;
        }
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().has({.kind = "trace"}));
        setSelectNumber(bench, 0);  // results: open
        bench.step();
        tap(bench, "Enter");
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    }
}

TEST(LevelSelectKeys, ATargetTheGameLacksIsTracedAndReleasesTheLatch) {
    // A game of its own, because the shared one has the target scenes. It is declared before the
    // bench, which is given its address, and so is destroyed after it.
    testsupport::ContentFolder game(selecttest::selectsJson(false), true);
    ScriptBench bench({.game = &game, .scene = 23});
    bench.step();
    tap(bench, "Enter");  // entry 1: scene 4, not in this game
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    // The choice's sound belongs to a switch that really starts; a target that isn't there must
    // leave the menu silent.
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 547}));
    EXPECT_FALSE(latched(bench));
    // The space after the 4 in the text searched for keeps a trace about scene 40 or 45 from being
    // counted.
    int traced = 0;
    for (const BenchRecord& r : bench.log().all({.kind = "trace"}))
        if (r.name.find("No scene 4 ") != std::string::npos) ++traced;
    EXPECT_EQ(traced, 1) << bench.log().text(true);
    // A latch left set would make the menu ignore this key, so the switch proves the release by
    // use as well as by value.
    tap(bench, "Esc");  // scene 20 is there
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
}

}  // namespace

}  // namespace level_select_keys_test
