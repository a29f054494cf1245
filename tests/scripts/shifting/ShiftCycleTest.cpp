// The shifting levels' cycle: which animation each shifting actor shows
// when, the sound and its repeat, the next cycle, overlapping cycles from
// a switch, the lava of the switched level and the gated water level.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shift_cycle_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::RecordMatch;
using testsupport::ScriptBench;

// One sprite carries the animation names of both kinds of level: words for the fire levels, "1" to
// "4" for the water levels. "Start" is what the tests find on a tile no cycle has touched yet, so
// it must stay out of the chains.
constexpr const char* kAnimations = R"([
  {"id": 0, "name": "Start", "frameWidth": 16, "frameHeight": 16},
  {"id": 1, "name": "Grow", "frameWidth": 16, "frameHeight": 16},
  {"id": 2, "name": "Burn", "frameWidth": 16, "frameHeight": 16},
  {"id": 3, "name": "Out", "frameWidth": 16, "frameHeight": 16},
  {"id": 4, "name": "Idle", "frameWidth": 16, "frameHeight": 16},
  {"id": 5, "name": "Fade", "frameWidth": 16, "frameHeight": 16},
  {"id": 6, "name": "Sparks", "frameWidth": 16, "frameHeight": 16},
  {"id": 7, "name": "Appear", "frameWidth": 16, "frameHeight": 16},
  {"id": 8, "name": "1", "frameWidth": 16, "frameHeight": 16},
  {"id": 9, "name": "2", "frameWidth": 16, "frameHeight": 16},
  {"id": 10, "name": "3", "frameWidth": 16, "frameHeight": 16},
  {"id": 11, "name": "4", "frameWidth": 16, "frameHeight": 16}])";

// Builds the whole game description as JSON text. Scene, type, behaviour and sound ids are
// cross-references within it: a scene's behaviour number must be in the behaviors table and its
// actors' types in actorTypes.
std::string levelsJson() {
    std::string scenes;
    // Places two actors of each type, numbered from 10 on and set 20 apart by their number. {787,
    // 789} gives actors 10 and 11 of type 787 at x 200 and 220, then 12 and 13 of type 789 at 240
    // and 260. The numbers stay clear of the player's 1 and the switch's 90.
    auto actors = [](std::vector<int> types) {
        std::string out;
        int aid = 10;
        for (int t : types) {
            for (int i = 0; i < 2; ++i) {
                if (!out.empty()) out += ",";
                const int id = aid++;
                out += R"({"aid": )" + std::to_string(id) + R"(, "type": )" + std::to_string(t) + R"(, "layer": 0, "x": )" +
                       std::to_string(20 * id) + R"(, "y": 100})";
            }
        }
        return out;
    };
    // Appends one scene to the list. The player comes first, then the pairs from actors(), then
    // `extra`, which is the finished JSON of one more actor or empty; commas are added only
    // between parts that exist.
    auto scene = [&](int id, int behaviour, std::vector<int> types, const std::string& extra) {
        std::string a = R"({"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10})";
        std::string more = actors(std::move(types));
        if (!more.empty()) a += "," + more;
        if (!extra.empty()) a += "," + extra;
        if (!scenes.empty()) scenes += ",";
        scenes += R"({"id": )" + std::to_string(id) + R"(, "width": 640, "height": 480, "behaviors": [{"id": )" +
                  std::to_string(behaviour) + R"(}], "layers": [{"id": 0, "name": "Front"}], "actors": [)" + a + "]";
        // Only these two scenes react to regions. The tests put the player at (310, 310) for
        // region 0 and (410, 310) for region 1; it starts at (10, 10), outside both.
        if (id == 49 || id == 41)
            scenes += R"(, "regions": [{"id": 0, "name": "A", "x": 300, "y": 300, "box": [40, 40]},
                                       {"id": 1, "name": "B", "x": 400, "y": 300, "box": [40, 40]}])";
        scenes += "}";
    };
    const std::string sw = R"({"aid": 90, "type": 845, "layer": 0, "x": 500, "y": 20})";
    scene(45, 10, {787, 789}, "");
    scene(52, 11, {859}, "");
    scene(49, 12, {787, 789, 843, 841}, sw);
    scene(33, 13, {727, 731, 729, 733}, sw);
    scene(41, 14, {727, 731, 729, 733}, sw);
    scene(55, 15, {787, 789, 878, 876}, "");
    std::string types = R"({"id": 473, "name": "Player", "sprite": 2, "groupID": 0, "bodyType": 2, "fixedRotation": true},
        {"id": 845, "name": "Switch", "sprite": 2, "groupID": 1, "behaviors": [{"id": 1, "enabled": true}]},
        {"id": 526, "name": "Part", "sprite": 2, "groupID": 1})";
    // These types need nothing but a sprite and a group, so they are generated. A type newly
    // placed in a scene above has to be added here too.
    for (int t : {787, 789, 859, 843, 841, 727, 729, 731, 733, 878, 876})
        types += R"(, {"id": )" + std::to_string(t) + R"(, "name": "T)" + std::to_string(t) + R"(", "sprite": 2, "groupID": 1})";
    // Sound 786 belongs to the fire cycles. Sound 530 serves both the water cycles and the
    // switch's click, which is why a hit shows up twice in its log.
    return std::string(R"({
      "sounds": [
        {"id": 786, "name": "Flare", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}},
        {"id": 530, "name": "Click", "tone": {"wave": "sine", "frequency": 330, "seconds": 0.1}}],
      "behaviors": [
        {"id": 1, "name": "Switch", "classname": "scripts.ActorEvents_845", "type": "actor"},
        {"id": 10, "name": "Scene 45", "classname": "scripts.SceneEvents_45", "type": "scene"},
        {"id": 11, "name": "Scene 52", "classname": "scripts.SceneEvents_52", "type": "scene"},
        {"id": 12, "name": "Scene 49", "classname": "scripts.SceneEvents_49", "type": "scene"},
        {"id": 13, "name": "Scene 33", "classname": "scripts.SceneEvents_33", "type": "scene"},
        {"id": 14, "name": "Scene 41", "classname": "scripts.SceneEvents_41", "type": "scene"},
        {"id": 15, "name": "Scene 55", "classname": "scripts.SceneEvents_55", "type": "scene"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": )") +
           kAnimations + R"(}],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

// Built on first use and then shared by the tests, which each start a bench of their own on it.
ContentFolder& levels() {
    static ContentFolder game(levelsJson(), true);
    return game;
}

using Changes = std::vector<std::pair<int, std::string>>;

// Steps to `until`, noting each change of the actors' animations with the
// bench's time.
std::map<Actor*, Changes> watch(ScriptBench& bench, const std::vector<std::shared_ptr<Actor>>& actors, int until) {
    // An actor that never changes gets no entry here, so looking it up in the result gives an
    // empty list. The animation shown on entry goes into `last` only and is not reported as a
    // change.
    std::map<Actor*, Changes> seen;
    std::map<Actor*, std::string> last;
    for (const auto& a : actors) last[a.get()] = a->getAnimation();
    while (bench.time() < until) {
        bench.step();
        for (const auto& a : actors) {
            // Compares once a step: a restart of the same animation goes unseen, and of two
            // changes within one step only the later is noted.
            if (a->getAnimation() != last[a.get()]) {
                last[a.get()] = a->getAnimation();
                seen[a.get()].emplace_back(bench.time(), a->getAnimation());
            }
        }
    }
    return seen;
}

// Moves a timetable written from a cycle's start to bench time: {190, "Burn"} shifted by 1700
// becomes {1890, "Burn"}.
Changes shifted(const Changes& from, int by) {
    Changes out;
    for (const auto& [t, name] : from) out.emplace_back(t + by, name);
    return out;
}

// The log reaches back to the bench's start, so a later call returns the earlier plays again
// before the new ones. Plays on channels other than 3 are left out.
std::vector<int> soundTimes(ScriptBench& bench, int id) {
    std::vector<int> out;
    for (const auto& r : bench.log().all({.kind = "sound", .action = "play", .id = id, .channel = 3})) out.push_back(r.time);
    return out;
}

// Keeps the order of `types`, so the last actor returned is of the last type that has any.
std::vector<std::shared_ptr<Actor>> typesOf(ScriptBench& bench, std::initializer_list<int> types) {
    std::vector<std::shared_ptr<Actor>> out;
    for (int t : types)
        for (const auto& a : bench.actorsOfType(t)) out.push_back(a);
    return out;
}

TEST(ShiftCycle, FireCyclesWalkEveryLiveActorThroughTheChainAndRepeat) {
    struct Case {
        int scene;
        std::initializer_list<int> types;
        Changes first;  // from the first "Shift", a cycle the scripts' timers started
        int sound;      // repeat, after the cycle's start
        int length;
    };
    // Times count from the cycle's start. For scene 45, starting at 1700, the changes fall at
    // 1700, 1890, 3680 and 3870, the sound repeats at 3690 and the next cycle begins at 5690.
    const Case cases[] = {
        {45, {787, 789}, {{0, "Grow"}, {190, "Burn"}, {1980, "Out"}, {2170, "Idle"}}, 1990, 3990},
        {55, {787, 789, 878, 876}, {{0, "Grow"}, {190, "Burn"}, {1980, "Out"}, {2170, "Idle"}}, 1990, 3990},
        {52, {859}, {{0, "Fade"}, {290, "Out"}, {1980, "Sparks"}, {2970, "Appear"}, {3260, "Burn"}}, 2990, 5190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &levels(), .scene = c.scene});
        auto actors = typesOf(bench, c.types);
        ASSERT_EQ(actors.size(), 2 * c.types.size());
        // The last one is dead from the start: never touched.
        auto dead = actors.back();
        dead->dead = true;
        actors.pop_back();
        // The list is gathered anew because `actors` has just lost the dead one. The extra 1
        // carries the run a step past the start of the second cycle.
        auto seen = watch(bench, typesOf(bench, c.types), 1700 + c.length + 1);
        const int start = 1700;
        Changes want = shifted(c.first, start);
        // The chain's first animation again marks the repeat; for scene 52 that is "Fade" at 1700
        // + 5190 = 6890.
        want.emplace_back(start + c.length, c.first[0].second);
        for (const auto& a : actors) EXPECT_EQ(seen[a.get()], want);
        EXPECT_TRUE(seen[dead.get()].empty());
        EXPECT_EQ(dead->getAnimation(), "Start");
        EXPECT_EQ(soundTimes(bench, 786), (std::vector<int>{start, start + c.sound, start + c.length}));

        // One made after a "Shift" joins at the next.
        auto late = ScriptActors::createActor(ScriptActors::getActorType(*c.types.begin()), 50, 50, 0);
        auto lateActor = std::dynamic_pointer_cast<Actor>(late);
        ASSERT_TRUE(lateActor);
        // The second cycle is already running when this actor is made, so its other steps must
        // pass it by. In scene 45 its first change is "Grow" at 1700 + 2 * 3990 = 9680, not "Burn"
        // at 5880.
        auto later = watch(bench, {lateActor}, start + 2 * c.length + 1);
        ASSERT_FALSE(later[lateActor.get()].empty());
        EXPECT_EQ(later[lateActor.get()].front(), (std::pair<int, std::string>{start + 2 * c.length, c.first[0].second}));
    }
}

TEST(ShiftCycle, TheFirstFireSceneResetsTheDeathCounterOutsideATimeTrial) {
    struct Case {
        std::optional<int> mode;
        int after;
    };
    // The counter starts at 7 each time. A missing mode and mode 0 both clear it, while mode 3
    // leaves the 7 standing.
    for (const Case& c : {Case{std::nullopt, 0}, Case{0, 0}, Case{3, 7}}) {
        SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "absent");
        BenchSetup setup{.game = &levels(), .scene = 45, .attributes = {{"Death Counter", 7}}};
        // Added only when there is a value, so the first case runs without the attribute rather
        // than with a zero.
        if (c.mode) setup.attributes.emplace_back("Time Trial Mode", *c.mode);
        ScriptBench bench(setup);
        bench.step();
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), c.after);
        // The reload after a death starts over from init.
        bench.engine().setGameAttribute("Death Counter", rt::Dynamic(7));
        // The counter was put back to 7 just before, so a 0 afterwards can only come from the
        // scene's init running again.
        ScriptScenes::reloadCurrentScene(nullptr, nullptr);
        bench.step(5);
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), c.after);
    }
}

TEST(ShiftCycle, ASwitchShiftDuringACycleAddsAFullSecondCycleThatInterleaves) {
    ScriptBench bench({.game = &levels(), .scene = 33});
    auto tile = bench.actorOfType(727);
    auto player = bench.actorOfType(473);
    auto sw = bench.actorOfType(845);
    auto seen = watch(bench, {tile}, 2000);
    EXPECT_EQ(seen[tile.get()], (Changes{{1500, "3"}, {1790, "2"}}));
    const int hit = bench.time();
    bench.collide(sw, player, {});
    // The handler shifts the tile at once, from "2" back to "3", before any step. The next watch
    // therefore starts from "3" and does not list this change.
    EXPECT_EQ(tile->getAnimation(), "3");
    // From a collision handler the first delays are whole; the steps they
    // start end a step early, as in every cycle.
    seen = watch(bench, {tile}, 1500 + 4390 + 1);
    // With the hit at 2000 the two cycles mix as 2300 "2", 3580 "4", 3870 "1", 4090 "4", 4380 "1"
    // and 5890 "3". They are written by cycle, so they are sorted into time order for the
    // comparison.
    Changes want{{hit + 300, "2"}, {1500 + 2080, "4"}, {1500 + 2370, "1"}, {hit + 2090, "4"}, {hit + 2380, "1"}, {1500 + 4390, "3"}};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen[tile.get()], want);
    // The switch's own click shares the sound.
    EXPECT_EQ(soundTimes(bench, 530), (std::vector<int>{1500, hit, hit, 1500 + 2090, hit + 2100, 1500 + 4390}));
    // Both keep repeating: the second's next cycle at 4400 after the hit.
    bench.run(3000);
    // For a hit at 2000 the added plays are at 6400, 7980 and 8490. The second cycle's own repeat
    // came 2100 after the hit, but its next one comes after 2090, as that cycle was started by a
    // timer.
    EXPECT_EQ(soundTimes(bench, 530),
              (std::vector<int>{1500, hit, hit, 1500 + 2090, hit + 2100, 1500 + 4390, hit + 4400, 1500 + 4390 + 2090, hit + 4400 + 2090}));
}

TEST(ShiftCycle, TheSwitchedLevelWaitsForItsSwitchThenLiftsTheLava) {
    ScriptBench bench({.game = &levels(), .scene = 49});
    auto tile = bench.actorOfType(787);
    auto flame = bench.actorOfType(843);
    auto player = bench.actorOfType(473);
    // Far beyond 1700, when the unswitched fire scenes start, so silence here shows that this
    // level waits for its switch.
    bench.run(6000);
    EXPECT_EQ(tile->getAnimation(), "Start");
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play"}));

    const int hit = bench.time();
    bench.collide(bench.actorOfType(845), player, {});
    bench.step();
    EXPECT_EQ(tile->getAnimation(), "Grow");
    EXPECT_EQ(flame->getAnimation(), "2");
    // The player in the stop region before the lava rises does not hold it.
    bench.run(490);
    player->setXY(310, 310, true);
    bench.step(2);
    while (bench.time() < hit + 1010) bench.step();
    // Negative is upwards. The lava sets off about a second after the hit although the player
    // already stands in the region.
    for (const auto& lava : bench.actorsOfType(841)) EXPECT_NEAR(lava->getYVelocity(), -0.6, 1e-6);
    // What stops the lava is entering the region, not being in it, so the player has to leave and
    // come back. The steps after each move let the engine notice it.
    player->setXY(10, 10, true);
    bench.step(2);
    player->setXY(310, 310, true);
    bench.step(2);
    for (const auto& lava : bench.actorsOfType(841)) EXPECT_NEAR(lava->getYVelocity(), 0, 1e-9);
}

TEST(ShiftCycle, TheGatedWaterLevelPollsUntilBeginAndStopsAfterTheEndRegion) {
    ScriptBench bench({.game = &levels(), .scene = 41});
    auto tile = bench.actorOfType(731);
    auto player = bench.actorOfType(473);
    bench.run(6000);
    EXPECT_EQ(tile->getAnimation(), "Start");
    // Polls at 1500, 2990, 4480, 5970; the player enters the start region.
    player->setXY(310, 310, true);
    bench.step(2);
    EXPECT_FALSE(ScriptActors::getRegion(0));
    EXPECT_TRUE(Script::getValueForScene("Scene 41", "_Begin").toBool());
    auto seen = watch(bench, {tile}, 7500);
    ASSERT_FALSE(seen[tile.get()].empty());
    // Polls are 1490 apart, so the first one after the region was entered is at 5970 + 1490 =
    // 7460, and the cycle begins there.
    EXPECT_EQ(seen[tile.get()].front(), (std::pair<int, std::string>{7460, "3"}));
    // Into the end region during the cycle: it runs to "1", then polling.
    player->setXY(410, 310, true);
    bench.step(2);
    EXPECT_FALSE(ScriptActors::getRegion(1));
    seen = watch(bench, {tile}, 20000);
    ASSERT_FALSE(seen[tile.get()].empty());
    // The last change is the running cycle's "1" at 9830. Another cycle at scene 33's pace would
    // begin at 7460 + 4390 = 11850, well before the watch ends at 20000.
    EXPECT_EQ(seen[tile.get()].back(), (std::pair<int, std::string>{7460 + 2370, "1"}));
}

TEST(ShiftCycle, PausingShiftsTheWholeTimetable) {
    ScriptBench bench({.game = &levels(), .scene = 45});
    auto tile = bench.actorOfType(789);
    bench.run(1000);
    bench.pause();
    bench.run(3000);
    bench.unpause();
    // Bench time runs on during the pause while the timers stand still, so each time is 3000 later
    // than in an unpaused run: 1700 becomes 4700 and 5690 becomes 8690.
    auto seen = watch(bench, {tile}, 4700 + 3990 + 1);
    EXPECT_EQ(seen[tile.get()], (Changes{{4700, "Grow"}, {4890, "Burn"}, {6680, "Out"}, {6870, "Idle"}, {8690, "Grow"}}));
}

TEST(ShiftCycle, BeginSetByNameStartsTheCyclesAtTheNextPoll) {
    ScriptBench bench({.game = &levels(), .scene = 41});
    auto tile = bench.actorOfType(733);
    bench.run(2000);
    // Text is no truth; a number above one half is.
    Script::setValueForScene("Scene 41", "_Begin", rt::Dynamic("yes"));
    // Takes in the poll at 2990, which finds the text and must not start a cycle.
    bench.run(1000);
    EXPECT_EQ(tile->getAnimation(), "Start");
    Script::setValueForScene("Scene 41", "_Begin", rt::Dynamic(2.5));
    auto seen = watch(bench, {tile}, 4500);
    ASSERT_FALSE(seen[tile.get()].empty());
    // The number is set at about 3000, just after that poll, so the next one at 4480 is the first
    // to see it.
    EXPECT_EQ(seen[tile.get()].front(), (std::pair<int, std::string>{4480, "3"}));
}

// A level whose second shifting type and sound are missing, and a switched
// level without its region.
ContentFolder& broken() {
    static ContentFolder game(std::string(R"({
      "behaviors": [
        {"id": 10, "name": "Scene 47", "classname": "scripts.SceneEvents_47", "type": "scene"},
        {"id": 12, "name": "Scene 49", "classname": "scripts.SceneEvents_49", "type": "scene"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": )") + kAnimations + R"(}],
      "actorTypes": [{"id": 787, "name": "Tile", "sprite": 2, "groupID": 1}, {"id": 841, "name": "Lava", "sprite": 2, "groupID": 1}],
      "scenes": [
        {"id": 47, "width": 320, "height": 180, "behaviors": [{"id": 10}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 787, "layer": 0, "x": 10, "y": 10}]},
        {"id": 49, "width": 320, "height": 180, "behaviors": [{"id": 12}], "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 841, "layer": 0, "x": 10, "y": 100}]}]
    })", true);
    return game;
}

// Counts the trace records that contain `text` anywhere, each record once.
int tracesWith(ScriptBench& bench, const std::string& text) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

TEST(ShiftCycle, AMissingTypeIsTracedAndTheCycleGoesOn) {
    ScriptBench bench({.game = &broken(), .scene = 47});
    auto tile = bench.actorOfType(787);
    auto seen = watch(bench, {tile}, 1700 + 3990 + 1);
    // The same timetable as scene 45 with both types present: neither the missing type nor the
    // missing sound delays or ends the cycle.
    EXPECT_EQ(seen[tile.get()], (Changes{{1700, "Grow"}, {1890, "Burn"}, {3680, "Out"}, {3870, "Idle"}, {5690, "Grow"}}));
    EXPECT_GE(tracesWith(bench, "getActorsOfType was passed a null type"), 2);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play", .id = 786}));
}

TEST(ShiftCycle, TheSwitchedLevelWithoutItsRegionStillShifts) {
    ScriptBench bench({.game = &broken(), .scene = 49});
    // One step from the start is enough for the missing region to be traced.
    bench.step();
    EXPECT_GE(bench.log().all({.kind = "trace"}).size(), 1u);
    // This scene has no switch to hit, so the shift is called by its event name. The lava then
    // needs the same second or so before it moves.
    Script::shoutToScene("_customEvent_Shift2", rt::Array::make());
    bench.run(1010);
    EXPECT_NEAR(bench.actorOfType(841)->getYVelocity(), -0.6, 1e-6);
}

}  // namespace

}  // namespace shift_cycle_test
