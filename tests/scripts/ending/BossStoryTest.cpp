// The story before the final boss on the bench: the opening behind the
// cover, the four panels' timelines (the shock, the break with its rubble
// and throws, the loose pieces), the shower on the way out, and the
// windows in which Skip is refused.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boss_story_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// Builds a small game in JSON around scene 75 and checks the story's timing step by step. A Story
// owns a bench on that scene: tell() sends a panel's event straight to the scene, until() and at()
// step the engine to a condition or a record, and the tests compare the time reached with the time
// of the event. Log searches also see old records, so some tests clear the log after sending an
// event. The generated content is shared between tests, the bench is not.
constexpr int HERO = 603, COVER = 1020, WALL = 1022, RUBBLE = 549, SKIP = 598;
// The types counted as debris, whether they are thrown from the wall or dropped from above.
const int DEBRIS[] = {1028, 1030, 1046, 1048};

// The id is the place in the list, so "0" to "5" get 0 to 5 and "Back2" gets 6. The comma goes
// before each entry but the first, to keep the JSON valid.
std::string animations() {
    std::string out;
    int n = 0;
    for (const char* name : {"0", "1", "2", "3", "4", "5", "Back2", "Idle R", "Front", "Talk2", "Shock R", "Idle R2", "Idle L2", "Shock L", "Talk"}) {
        if (n) out += ", ";
        out += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + name + R"(", "frameWidth": 16, "frameHeight": 16})";
    }
    return out;
}

// Scene 75 with the hero, the wall, actors 1 and 11 (`withActors`), the
// frame's types (the skip button scripted), panels and pieces; 76 empty.
std::string bossStoryJson(bool withActors) {
    std::string types, behaviors;
    // Adds one actor type and, if scripted, the behavior it refers to. The two are tied by 20000 +
    // id: type 1028 names behavior 21028, whose class is scripts.ActorEvents_1028.
    auto add = [&](int id, bool scripted, int bodyType = 2) {
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": 1, "physicsMode": 0, "bodyType": )" +
                 std::to_string(bodyType) + R"(, "ignoreGravity": true)" +
                 (scripted ? R"(, "behaviors": [{"id": )" + std::to_string(20000 + id) + "}]" : std::string()) + "}";
        // Starts with a comma without a test, because the scene's own behavior 10075 stands before
        // it in the array.
        if (scripted)
            behaviors += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "ActorEvents_)" + std::to_string(id) +
                         R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
    };
    add(SKIP, true, 0);
    for (int id : {1028, 1030, 1046, 1048}) add(id, true);
    for (int id : {603, 1020, 663, 1314, 1022, 549, 1024, 1032, 1034, 1036, 700}) add(id, false);
    // Begins with a comma as it follows the hero and the wall; left empty, the array is still
    // valid.
    const std::string actors = withActors ? R"(, {"aid": 1, "type": 700, "x": 220, "y": 100, "layer": 0},
        {"aid": 11, "type": 700, "x": 40, "y": 40, "layer": 0})"
                                          : "";
    // The sounds are short generated tones, so the content needs no audio files.
    std::string sounds;
    for (int id : {548, 1014, 1015, 1038})
        sounds += std::string(sounds.empty() ? "" : ", ") + R"({"id": )" + std::to_string(id) + R"(, "name": "Sound )" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.2}})";
    // The behavior's name "Scene 75" is also the key under which canSkip() reads the script's
    // values, so the two must stay the same.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 76, "keys": {"Esc": ["ESCAPE"]}},
      "attributes": {"Levels Completed List": []},
      "sounds": [)" + sounds + R"(],
      "behaviors": [{"id": 10075, "name": "Scene 75", "classname": "scripts.SceneEvents_75", "type": "scene"})" + behaviors + R"(],
      "sprites": [{"id": 1, "name": "Look", "animations": [)" + animations() + R"(]}],
      "actorTypes": [)" + types + R"(],
      "scenes": [
        {"id": 75, "name": "Before the boss", "width": 400, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "behaviors": [{"id": 10075}],
         "actors": [{"aid": 30, "type": 603, "x": 150, "y": 112, "layer": 0}, {"aid": 25, "type": 1022, "x": 40, "y": 30, "layer": 0})" +
           actors + R"(]},
        {"id": 76, "name": "Boss", "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}]}]})";
}

testsupport::ContentFolder& game() {
    // Built on the first call and kept for the tests that follow.
    static testsupport::ContentFolder folder(bossStoryJson(true), true);
    return folder;
}

// One run of scene 75 with its own engine and log. The constructor takes another content folder
// for the test without actors 1 and 11.
struct Story {
    explicit Story(testsupport::ContentFolder& g = game()) : bench({.game = &g, .scene = 75}) {}
    // Steps until `done` holds; the engine time then, -1 if never.
    int until(const std::function<bool()>& done, int limit = 20000) {
        // The condition is tested before each step, so one that already holds returns the present
        // time without moving the engine.
        for (int end = bench.time() + limit; bench.time() < end; bench.step())
            if (done()) return bench.time();
        // Tests once more after the last step, so a condition met exactly at the limit still
        // counts.
        return done() ? bench.time() : -1;
    }
    // Gives the time at which the record was noticed. For a record logged earlier that is now, so
    // clear the log or ask in order when the time matters.
    int at(const testsupport::RecordMatch& m, int limit = 20000) {
        return until([&] { return bench.log().find(m) != nullptr; }, limit);
    }
    // Sends the event as the panel does, between steps; its time.
    int tell(const std::string& event) {
        Script::shoutToScene("_customEvent_" + event, rt::Array::make());
        return bench.time();
    }
    std::shared_ptr<Actor> hero() { return bench.actorOfType(HERO); }
    // Looks up by the "aid" of the scene's actor list, not by type; null if the result is not an
    // Actor.
    std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }
    bool canSkip() { return bench.engine().getValue("Scene 75", "_CanSkip").toBool(); }
    // A channel of -1 leaves the match's channel unset, so records of any channel count.
    std::size_t count(const std::string& kind, const std::string& action, int id, int channel = -1) {
        testsupport::RecordMatch m{.kind = kind, .action = action, .id = id};
        if (channel >= 0) m.channel = channel;
        return bench.log().all(m).size();
    }
    // Counts pieces handed out, not pieces alive: one taken back from the pool is logged as
    // "reused", so both actions are added.
    std::size_t debris() {
        std::size_t n = 0;
        for (int t : DEBRIS) n += count("actor", "created", t) + count("actor", "reused", t);
        return n;
    }
    ScriptBench bench;
};

TEST(BossStory, OpensBehindTheCoverThenTheFrameTheMusicAndTheFirstPanel) {
    Story s;
    // Checked before the first step: the pause and the cover come with the scene's start.
    EXPECT_TRUE(s.bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
    EXPECT_TRUE(s.bench.log().has({.kind = "actor", .action = "created", .id = COVER}));
    EXPECT_EQ(ScriptBench::view(s.hero()).animation, "Back2");
    EXPECT_TRUE(s.bench.actorsOfType(SKIP).empty());
    EXPECT_EQ(s.at({.kind = "sound", .action = "loop", .id = 1014, .channel = 0}), 2000);
    for (int type : {663, 1314}) EXPECT_EQ(s.count("actor", "created", type), 2u) << type;
    EXPECT_EQ(s.count("actor", "created", SKIP), 1u);
    s.bench.run(1000);
    EXPECT_DOUBLE_EQ(ScriptBench::view(s.bench.actorOfType(COVER)).alpha, 0) << "faded out over 1 s";
    // A step scheduled by a step counts in the walk that scheduled it: 10 ms
    // early for each link of a chain.
    EXPECT_EQ(s.until([&] { return ScriptBench::view(s.hero()).animation == "Idle R"; }), 5500 - 10);
    EXPECT_EQ(s.until([&] { return ScriptBench::view(s.hero()).animation == "Front"; }), 5900 - 30);
    const int panel = s.at({.kind = "actor", .action = "created", .id = 1024});
    // Four links of 10 ms by now, so the panel comes at 6360 and not at 6400.
    EXPECT_EQ(panel, 6400 - 40);
    EXPECT_EQ(ScriptBench::view(s.hero()).animation, "Talk2");
    const BenchRecord* made = s.bench.log().find({.kind = "actor", .action = "created", .id = 1024});
    EXPECT_EQ(made->x, 80);
    EXPECT_EQ(made->y, 36);
}

TEST(BossStory, TheFirstPanelShocksTheHeroThenTheWallBreaksAndTheSecondPanelComes) {
    Story s;
    s.bench.run(7000);
    const int t0 = s.tell("Continue1");
    // Cleared so that the counts below leave out the opening's records.
    s.bench.log().clear();
    s.until([&] { return !s.canSkip(); });
    EXPECT_NEAR(s.bench.time(), t0 + 2000, 10);
    EXPECT_EQ(ScriptBench::view(s.hero()).animation, "Shock R");
    EXPECT_TRUE(s.bench.log().has({.kind = "sound", .action = "fade out", .channel = 0}));
    EXPECT_EQ(s.count("sound", "play", 548, 2), 1u);
    s.until([&] { return s.canSkip(); });
    // Together with the wait above this gives the window without Skip: from about t0 + 2000 to t0
    // + 4960.
    EXPECT_NEAR(s.bench.time(), t0 + 5000 - 40, 10);

    const int broken = s.at({.kind = "actor", .action = "recycled", .id = WALL});
    // Nine links early: the wall goes at about t0 + 7910.
    EXPECT_NEAR(broken, t0 + 8000 - 90, 10);
    EXPECT_EQ(ScriptBench::view(s.hero()).animation, "Shock L");
    EXPECT_EQ(s.hero()->getXVelocity(), 10);
    // The rubble at its eight points, then the eight throws in order.
    std::vector<std::pair<double, double>> rubble;
    std::vector<int> thrown;
    for (const auto& r : s.bench.log().records()) {
        // Matching the exact time keeps only what was made in the step that recycled the wall, in
        // the order it was logged.
        if (r.kind != "actor" || r.action != "created" || r.time != broken) continue;
        if (r.id == RUBBLE) rubble.emplace_back(r.x, r.y);
        for (int t : DEBRIS)
            if (r.id == t) thrown.push_back(t);
    }
    EXPECT_EQ(rubble, (std::vector<std::pair<double, double>>{{43, 33}, {56, 45}, {40, 63}, {57, 71}, {45, 84}, {52, 93}, {41, 102}, {52, 120}}));
    EXPECT_EQ(thrown, (std::vector<int>{1028, 1030, 1046, 1028, 1048, 1028, 1030, 1048}));
    for (int t : {1028, 1030, 1046, 1048}) {
        auto piece = s.bench.actorOfType(t);
        ASSERT_TRUE(piece);
        EXPECT_LT(piece->getYVelocity(), 0) << t << " thrown up";
        EXPECT_GT(piece->getXVelocity(), 0) << t << " thrown right";
    }
    EXPECT_EQ(s.at({.kind = "sound", .action = "loop", .id = 1015, .channel = 0}), broken + 590);
    // The wait goes on from the music at broken + 590, so the hero must still be moving then and
    // stop 100 ms later.
    EXPECT_EQ(s.until([&] { return s.hero()->getXVelocity() == 0; }), broken + 690);
    s.until([&] { return s.bench.time() >= broken + 3100; });
    EXPECT_GT(s.placed(11)->getX(), 28.5) << "still on its way";
    s.until([&] { return s.bench.time() >= broken + 3600; });
    // Actor 11 was placed at (40, 40), so it has gone left and up; the check above makes sure that
    // it did not jump there early.
    EXPECT_NEAR(s.placed(11)->getX(), 28, 0.5) << "moved to (28, -4) in 3.5 s";
    EXPECT_NEAR(s.placed(11)->getY(), -4, 0.5);
    EXPECT_EQ(s.at({.kind = "actor", .action = "created", .id = 1032}), t0 + 13000 - 110);
    EXPECT_EQ(ScriptBench::view(s.hero()).animation, "Talk");
}

TEST(BossStory, TheNextPanelsDropLoosePiecesAndMoveActorsOneAndEleven) {
    Story s;
    s.bench.step();
    // Sent without Continue1 before it: each event starts its own timeline, so a panel can be
    // tested alone.
    int t0 = s.tell("Continue2");
    EXPECT_NEAR(s.until([&] { return ScriptBench::view(s.placed(11)).animation == "3"; }), t0 + 1000, 10);
    // Waits for exactly five, so a step that took the count from below five to above it would
    // never satisfy this.
    EXPECT_NEAR(s.until([&] { return s.debris() == 5; }), t0 + 2200, 10);
    EXPECT_EQ(ScriptBench::view(s.placed(1)).animation, "Shock L");
    EXPECT_TRUE(s.bench.actorOfType(1046)->ignoresGravity());
    EXPECT_EQ(s.bench.actorOfType(1046)->getYVelocity(), 10);
    EXPECT_NEAR(s.at({.kind = "actor", .action = "created", .id = 1034}), t0 + 4700 - 30, 10);
    EXPECT_EQ(ScriptBench::view(s.placed(1)).animation, "Talk");

    t0 = s.tell("Continue3");
    // No step has run since the event: the scene's handler acts within the call itself.
    EXPECT_EQ(ScriptBench::view(s.placed(11)).animation, "4");
    // Drops the five pieces of Continue2 from the count, so the ten expected below belong to
    // Continue3 alone.
    s.bench.log().clear();
    s.until([&] { return s.bench.time() >= t0 + 1800; });
    EXPECT_EQ(ScriptBench::view(s.placed(11)).animation, "4") << "switched to 2 and back to 4 in one step";
    EXPECT_NEAR(s.at({.kind = "actor", .action = "created", .id = 1036}), t0 + 3600 - 30, 10);
    EXPECT_EQ(s.debris(), 10u);
    EXPECT_EQ(s.count("sound", "play", 548, 2), 2u);
}

TEST(BossStory, TheLastPanelStartsTheShowerAndLeavesForTheBoss) {
    Story s;
    s.bench.step();
    const int t0 = s.tell("Continue4");
    EXPECT_TRUE(s.bench.engine().getValue("Scene 75", "_Ending").toBool());
    EXPECT_EQ(ScriptBench::view(s.placed(11)).animation, "5");
    const int sw = s.at({.kind = "switch"}, 4000);
    // The switch comes 3 s after the event; Skip is refused from then on.
    EXPECT_NEAR(sw, t0 + 3000, 10);
    const BenchRecord* to = s.bench.log().find({.kind = "switch"});
    EXPECT_EQ(to->id, 76);
    EXPECT_DOUBLE_EQ(to->leave.seconds, 2.0);
    EXPECT_DOUBLE_EQ(to->enter.seconds, 0.8);
    EXPECT_FALSE(s.canSkip());
    for (int channel : {0, 1, 2}) EXPECT_TRUE(s.bench.log().has({.kind = "sound", .action = "fade out", .channel = channel})) << channel;
    EXPECT_EQ(s.debris(), 24u) << "six showers of four by then";
    const std::size_t loud = s.count("sound", "play", 548, 2);
    // One sound for each shower: six sounds against 24 pieces.
    EXPECT_EQ(loud, 6u);
    const int boss = s.at({.kind = "sound", .action = "loop", .id = 1038, .channel = 0});
    // That is 1900 ms after the switch, 100 ms before the end of the 2.0 s leave fade.
    EXPECT_NEAR(boss, t0 + 4900, 10);
    EXPECT_TRUE(s.bench.log().has({.kind = "sound", .action = "pause", .channel = 1}));
    EXPECT_TRUE(s.bench.log().has({.kind = "sound", .action = "pause", .channel = 2}));
    // From 1800 ms after the switch the shower still drops but is silent.
    EXPECT_EQ(s.count("sound", "play", 548, 2), 9u);
    // Nine showers with sound make at least 36 pieces; silent ones can only add to that.
    EXPECT_GE(s.debris(), 36u);
    for (const auto& r : s.bench.log().records()) {
        // Looks at pieces made after the event and skips "recycled" records, since the range
        // applies to where a piece starts. The scene is 400 wide, so that is 20 in from either
        // side.
        if (r.kind != "actor" || r.time <= t0) continue;
        for (int t : DEBRIS)
            if (r.id == t && r.action != "recycled") {
                EXPECT_GE(r.x, 20);
                EXPECT_LE(r.x, 380);
            }
    }
}

TEST(BossStory, SkipLeavesOnlyWhileAllowedAndARefusedOneIsForgotten) {
    {
        Story s;
        // Stops at 1000, before the opening makes the skip button at about 2000.
        s.bench.run(1000);
        s.bench.keyDown(SDLK_ESCAPE);
        s.bench.step();
        s.bench.keyUp(SDLK_ESCAPE);
        s.bench.step(5);
        EXPECT_TRUE(s.bench.log().hasNone({.kind = "switch"})) << "no skip button yet";
    }
    {
        Story s;
        s.bench.step();
        const int t0 = s.tell("Continue1");
        s.until([&] { return s.bench.time() >= t0 + 2500; });
        // Goes straight to the scene, past the button and the key, so it is the scene itself that
        // has to refuse. At t0 + 2500 the window without Skip is open.
        s.tell("Skip");
        s.until([&] { return s.canSkip(); });
        // Allows another 100 ms after Skip is permitted again, in which a remembered request would
        // show.
        s.bench.step(10);
        EXPECT_TRUE(s.bench.log().hasNone({.kind = "switch"})) << "refused in the shock and not remembered";
        s.until([&] { return s.bench.time() >= t0 + 5500; });
        const int skipped = s.tell("Skip");
        // Found without a step, because the switch is logged within the call.
        const BenchRecord* sw = s.bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw);
        EXPECT_EQ(sw->id, 76);
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.8);
        // Again 100 ms before the leave fade ends: 400 of 500 ms.
        EXPECT_NEAR(s.at({.kind = "sound", .action = "loop", .id = 1038, .channel = 0}, 1000), skipped + 400, 10);
    }
    {
        Story s;
        s.bench.step();
        const int t0 = s.tell("Continue4");
        // At 1000 ms the ending has begun, but Skip is still allowed until the exit step at 3000.
        s.bench.run(1000);
        s.tell("Skip");
        ASSERT_EQ(s.bench.log().all({.kind = "switch"}).size(), 1u);
        s.until([&] { return s.bench.time() >= t0 + 3100; });
        EXPECT_EQ(s.bench.log().all({.kind = "switch"}).size(), 1u) << "the exit step's switch is ignored";
        // 0.5 is the skip's fade; the exit step would have given 2.0, so the first switch stands.
        EXPECT_DOUBLE_EQ(s.bench.log().find({.kind = "switch"})->leave.seconds, 0.5);
        EXPECT_FALSE(s.canSkip()) << "its other actions run";
    }
}

TEST(BossStory, WithoutActorsOneAndElevenTheirPartsAreTracedOnceAndTheRestRuns) {
    // A folder of its own, so that the shared one keeps its actors.
    static testsupport::ContentFolder bare(bossStoryJson(false), true);
    Story s(bare);
    s.bench.step();
    s.tell("Continue2");
    // Long enough for the panel at about t0 + 4670, so Continue3 starts after this timeline is
    // through.
    s.bench.run(5000);
    s.tell("Continue3");
    s.bench.run(4000);
    // Five pieces from Continue2 and ten from Continue3; the log is not cleared here.
    EXPECT_EQ(s.debris(), 15u);
    EXPECT_EQ(s.count("actor", "created", 1034), 1u);
    EXPECT_EQ(s.count("actor", "created", 1036), 1u);
    int traced1 = 0, traced11 = 0;
    for (const auto& r : s.bench.log().all({.kind = "trace"})) {
        // The semicolon matters: without it "no actor 1" would match the trace for actor 11 too.
        traced1 += r.name.find("no actor 1;") != std::string::npos;
        traced11 += r.name.find("no actor 11;") != std::string::npos;
    }
    EXPECT_EQ(traced1, 1) << s.bench.log().text(true);
    // Both events address actor 11, yet its absence may be traced just once.
    EXPECT_EQ(traced11, 1) << s.bench.log().text(true);
}

}  // namespace

}  // namespace boss_story_test
