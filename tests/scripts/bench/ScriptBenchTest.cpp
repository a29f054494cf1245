// The script bench on the sample content: the player walked by a held
// control, the sounds, switches and other records with their channels and
// times, a playthrough to the second scene, and how a check on the records
// fails.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/io/Playthrough.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace script_bench_test {

namespace {

using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::io::Playthrough;
using testsupport::ScriptBench;

// Built from the source folder given at compile time, so the file is found whatever the working
// directory is.
const std::string PLAYTHROUGH = std::string(BK_SOURCE_DIR) + "/content/playthroughs/walk-to-the-exit.json";
constexpr int MUSIC_CHANNEL = 31;
constexpr int JUMP_SOUND = 40;

class ScriptBenchTest : public ::testing::Test {
protected:
    // The sample content is set up once for the suite and shared. The benches get only a raw
    // pointer to it, which is sound because each bench is local to its test and gone before the
    // suite's teardown frees the folder.
    static void SetUpTestSuite() { game_ = testsupport::ContentFolder::sampleGame(nullptr, true); }
    static void TearDownTestSuite() { game_.reset(); }
    static std::unique_ptr<testsupport::ContentFolder> game_;
};
std::unique_ptr<testsupport::ContentFolder> ScriptBenchTest::game_;

TEST_F(ScriptBenchTest, HoldingRightWalksThePlayerAndAJumpPlaysItsSoundOnAFreeChannelAtItsStep) {
    ScriptBench bench({.game = game_.get()});
    // The music loops on its channel as the scene loads, before any step.
    const auto* music = bench.log().find({.kind = "sound", .action = "loop"});
    // Guards the dereferences of the found record below: without the record the test ends here.
    ASSERT_TRUE(bench.log().has({.kind = "sound", .action = "loop"}));
    EXPECT_EQ(music->channel, MUSIC_CHANNEL);
    EXPECT_EQ(music->time, 0);

    bench.step(60);  // onto the floor
    auto player = bench.actorWithBehavior("Walk and Jump");
    ASSERT_TRUE(player);
    const double x0 = ScriptBench::view(player).x;
    // The control stays down until it is released, so this one call covers the 100 steps that
    // follow and the jump after them.
    bench.press("Right");
    bench.step(100);
    const auto walked = ScriptBench::view(player);
    // 100 steps at 1.5 pixels make 150; the tolerance of 3 is worth two steps of walking.
    EXPECT_NEAR(walked.x - x0, 150, 3) << "1.5 pixels a step";
    EXPECT_EQ(walked.animation, "Walk Right");
    EXPECT_TRUE(walked.alive);
    EXPECT_FALSE(walked.onHud);
    EXPECT_GE(walked.indexInLayer, 0);
    // 60 steps and then 100 at 10 ms each, which also fixes the step length that the other times
    // here rely on.
    EXPECT_EQ(bench.time(), 1600);

    bench.press("Up");
    bench.step();
    ASSERT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = JUMP_SOUND}));
    const auto* jump = bench.log().find({.kind = "sound", .action = "play", .id = JUMP_SOUND});
    // The music holds channel 31, so the search for a free channel starts at the bottom and finds
    // 0.
    EXPECT_EQ(jump->channel, 0) << "the first free channel";
    // The press is made at 1600 ms, between steps, and takes effect in the next one, at 1610.
    EXPECT_EQ(jump->time, 1610) << "in the step after the press";
}

TEST_F(ScriptBenchTest, ThePlaythroughJumpsTheGapsAndSwitchesToTheSecondSceneWithItsFades) {
    ScriptBench bench({.game = game_.get()});
    // Runs the recorded input to its end, so the checks below look back through the log at the
    // single switch it should have caused.
    bench.play(Playthrough::read(PLAYTHROUGH));
    ASSERT_TRUE(bench.log().has({.kind = "switch", .id = 1}));
    const auto* sw = bench.log().find({.kind = "switch", .id = 1});
    EXPECT_FALSE(sw->reload);
    EXPECT_EQ(sw->leave.kind, "FadeOutTransition");
    EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.3);
    EXPECT_EQ(sw->leave.colour, 0xFF000000u) << "the default colour";
    EXPECT_EQ(sw->enter.kind, "FadeInTransition");
    EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.3);
    // Over 10000 ms is more than 1000 steps, so the exit was reached by walking the level and not
    // by a switch early in the run.
    EXPECT_GT(sw->time, 10000);
    // It never fell: no reload before the exit, and no other switch.
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch", .action = "reload"}));
    // Counting all switches, whatever their action or target, rules out any second one that the
    // more specific checks would miss.
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.engine().scene->ID, 1);
    // The player is looked up again because the scene has changed: this finds the one in the
    // second scene.
    EXPECT_TRUE(bench.actorWithBehavior("Walk and Jump"));
}

// A playthrough's keys are a player's: a control's listeners hear a hold
// and a release once each, in the step they are given for (a simulated
// press would be heard at once and again in the next step).
TEST_F(ScriptBenchTest, APlaythroughsHoldAndReleaseAreHeardOnceEach) {
    ScriptBench bench({.game = game_.get()});
    auto& e = bench.engine();
    // Shared with the closure, which the engine goes on holding. The bench is declared first and
    // so destroyed last, and the list stays valid for as long as the closure exists.
    auto heard = std::make_shared<std::vector<std::pair<int, bool>>>();
    auto listeners = rt::Array::make();
    listeners->push(rt::makeClosure("heard", 2, [heard, &bench](std::vector<rt::Dynamic>& args) {
        // Notes the time and whether the control went down (true) or up (false); an argument that
        // is not a boolean counts as up.
        heard->emplace_back(bench.time(), args[0].isBool() && args[0].boolValue());
        return rt::Dynamic();
    }));
    e.whenKeyPressedListeners->set("Enter", listeners);
    // The list is put into the engine's map directly, so the flag that says there are listeners is
    // set by hand too.
    e.hasKeyPressedListeners = true;
    bench.step(2);
    // The bench has already run 2 steps, which shows that the playthrough's steps count from the
    // start of play and not from the scene's load.
    const int start = bench.time();
    bench.play(Playthrough::parse(R"({"steps": 6, "input": [{"step": 1, "hold": ["Enter"]}, {"step": 4, "release": ["Enter"]}]})",
                                  "enter.json"));
    ASSERT_EQ(heard->size(), 2u);
    EXPECT_TRUE((*heard)[0].second);
    EXPECT_FALSE((*heard)[1].second);
    // Held in step 1 and released in step 4: 3 steps of 10 ms apart.
    EXPECT_EQ((*heard)[1].first - (*heard)[0].first, 30);
    EXPECT_GT((*heard)[0].first, start);
}

TEST_F(ScriptBenchTest, ACheckForARecordThatIsNotThereFailsWithTheRecordedList) {
    ScriptBench bench({.game = game_.get()});
    bench.step(2);
    // The macro passes only if the inner check fails exactly once with this text in its message.
    // The text includes the list of records, so the wording and layout of a record are pinned here
    // as well.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .channel = 5})),
                            "no sound play channel 5 among the records:\n  0 ms sound loop channel 31 sound 42 \"Theme\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "loop"})),
                            "unwanted sound loop: 0 ms sound loop channel 31");
}

// What scripts call beyond the sample's own scripts, as the records show it.
TEST_F(ScriptBenchTest, AttributesSavesMessagesShakesAndQuittingAreRecordedInOrder) {
    ScriptBench bench({.game = game_.get(), .attributes = {{"Death Counter", 3}}});
    EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), 3) << "given before the scene loads";
    bench.step();
    ScriptSaving::setGameAttribute("Death Counter", 4.0);
    bool saved = false;
    ScriptSaving::saveGame("mySave", rt::makeClosure("done", 1, [&](std::vector<rt::Dynamic>& args) {
                               // Writes to a local by reference, and the result is tested right
                               // after the call, so the callback has to run before saveGame
                               // returns.
                               saved = args[0].toBool();
                               return rt::Dynamic();
                           }));
    EXPECT_TRUE(saved);
    // Failure is switched on for the second save only. That save passes no callback, so its
    // failure shows up only in the log and the trace.
    bench.failSaves(true);
    ScriptSaving::saveGame("mySave", nullptr);
    bench.failSaves(false);
    bench.step();
    bench.engine().shout("_customEvent_Nobody", rt::Array::of({1}));
    bench.engine().say("Time Count", "_customEvent_InterruptTimer", nullptr);
    bench.engine().shakeScreen(0.02, 0.1);
    ScriptScenes::exitGame();

    std::vector<std::string> kinds;
    // Records from the loading of the scene are at 0 ms and are left out by the time limit, as the
    // calls under test come after the first step, at 10 ms. Traces and camera records are dropped
    // because they are not part of the order being checked.
    for (const auto& r : bench.log().records())
        if (r.time >= 10 && r.kind != "trace" && r.kind != "camera") kinds.push_back(r.kind + (r.action.empty() ? "" : " " + r.action));
    EXPECT_EQ(kinds, (std::vector<std::string>{"attribute", "save written", "save failed", "message shout", "message say", "shake", "exit"}))
        << bench.log().text();
    const auto* attribute = bench.log().find({.kind = "attribute", .name = "Death Counter"});
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->value.toFloat(), 4.0);
    // Set between the first and second step, so it carries the time of the step already done.
    EXPECT_EQ(attribute->time, 10);
    const auto* save = bench.log().find({.kind = "save", .action = "written", .name = "mySave"});
    ASSERT_TRUE(save);
    auto stored = save->value.as<rt::Record>();
    ASSERT_TRUE(stored);
    // The saved record holds the 4 set during the game, not the 3 the bench started with.
    EXPECT_EQ(stored->field("Death Counter").toFloat(), 4.0);
    // Only the beginning of the trace is compared, since rfind with position 0 matches nowhere
    // else; whatever follows the colon is left open.
    bool tracedFailure = false;
    for (const auto& r : bench.log().all({.kind = "trace"}))
        tracedFailure = tracedFailure || r.name.rfind("Error: Failed to flush save file: ", 0) == 0;
    EXPECT_TRUE(tracedFailure) << bench.log().text(true);
    const auto* say = bench.log().find({.kind = "message", .action = "say"});
    EXPECT_EQ(say->behaviour, "Time Count");
    EXPECT_EQ(say->id, -1) << "to the scene";
    EXPECT_EQ(bench.log().find({.kind = "message", .action = "shout"})->name, "_customEvent_Nobody");
}

TEST(PlaythroughFile, BadTextIsRefusedNamingTheSourceAndWhatIsWrong) {
    // Each error is a part that must occur somewhere in the message. For the empty text only the
    // prefix is given, so the parser's own wording is free to differ.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Playthrough p.json: "},
        {"[1]", "Playthrough p.json: not a JSON object"},
        {R"({"input": []})", "Playthrough p.json: no \"steps\""},
        {R"({"steps": -1})", "\"steps\" is not a whole number of steps from 0"},
        {R"({"steps": 10, "input": [{"hold": ["Right"]}]})", "input entry 0 has no \"step\""},
        {R"({"steps": 10, "input": [{"step": 1}, {"step": 2.5}]})", "input entry 1 \"step\" is not a whole number"},
        {R"({"steps": 10, "input": [{"step": 1, "hold": "Right"}]})", "input entry 0 \"hold\" is not a list of control names"},
        {R"({"steps": 10, "input": [{"step": 1, "release": [3]}]})", "\"release\" holds something that is no control name"},
        {R"({"steps": 10, "input": [{"step": 1, "click": [3]}]})", "input entry 0 \"click\" is not [x, y]"},
        {R"({"steps": 10, "input": [{"step": 1, "press": ["Up"]}]})", "input entry 0 has an unknown field \"press\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Playthrough::parse(c.text, "p.json");
            // Reached only if parse returned without throwing, which means the bad text was let
            // through.
            ADD_FAILURE() << "accepted";
        } catch (const rt::ScriptError& e) {
            EXPECT_NE(e.message().find(c.error), std::string::npos) << e.message();
        }
    }
    try {
        Playthrough::read("/nonexistent/walk.json");
        ADD_FAILURE() << "accepted";
    } catch (const rt::ScriptError& e) {
        // Here the whole message is compared, unlike the table above, which looks for a part of
        // it.
        EXPECT_EQ(e.message(), "Playthrough /nonexistent/walk.json: no such file");
    }
    // The entries are given as step 3 and then step 1, so finding step 1 first shows that parsing
    // sorts them.
    auto p = Playthrough::parse(R"({"steps": 5, "input": [{"step": 3, "hold": ["Up"]}, {"step": 1, "click": [2, 4]}]})", "p.json");
    EXPECT_EQ(p.steps, 5);
    ASSERT_EQ(p.input.size(), 2u);
    EXPECT_EQ(p.input[0].step, 1) << "in step order";
    EXPECT_EQ(p.input[0].clicks[0].y, 4);
    EXPECT_EQ(p.input[1].hold, std::vector<std::string>{"Up"});
}

}  // namespace

}  // namespace script_bench_test
