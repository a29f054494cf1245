// The time-trial results panel on the bench: the world's record kept by
// mode, stored best and run (in the attributes, the list, the store and
// the save), the run's time and deaths drawn where their size puts them,
// and the confetti trigger it makes on a record.

#include "ResultsContent.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/timetrials/HudText.h"
#include "support/bench/ScriptBench.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trial_results_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using scripts::timetrials::HudText;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using Keys = std::vector<std::string>;
using namespace resultstest;

// Gives an empty result both for an empty list and for a value that is no list, so a check for
// emptiness alone cannot tell the two apart.
Keys keysOf(const rt::Dynamic& list) {
    Keys keys;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) keys.push_back(a->get(i).toString());
    return keys;
}

// Goes through the static ScriptSaving rather than a bench, so the tests call it while the bench
// they ask about is still in scope.
double attribute(const std::string& name) { return ScriptSaving::getGameAttribute(name).toFloat(); }

// The reverse of keysOf(). A new array is made on each call, so an entry the panel adds for one
// row cannot turn up in another row's list.
rt::Dynamic keys(const Keys& k) {
    auto a = rt::Array::make();
    for (const auto& key : k) a->push(rt::Dynamic(key));
    return rt::Dynamic(a);
}

// Puts a recording store in place of the service the panel reports to. That service is set through
// a static call and so outlasts a test; TearDown() takes it away again, and the plain tests
// further down do not report into this fixture's store.
class TrialResults : public ::testing::Test {
protected:
    void SetUp() override { fw::Steam::setService(store); }
    void TearDown() override { fw::Steam::setService(nullptr); }

    // The store as a row wants it, before the bench starts.
    void storeFor(bool running) {
        // One store serves all the rows of a test, so the calls noted for the previous row are
        // cleared here. This has to come before the bench is made, because the panel already
        // reports while the bench starts.
        store->running = running;
        store->scores.clear();
        store->achievements.clear();
        fw::Steam::setService(store);
        fw::Steam::init(480);
    }

    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
};

// The first fields set up the run and the rest say what must be found afterwards. The modes stand
// for the worlds: 1 Grass, 2 Water, 3 Fire, 4 Golden, 5 World Tour, 6 Sand.
struct Row {
    const char* name;
    double mode;
    // A best of 0 means that no run is stored, not a run of zero seconds, so the first time always
    // counts as a record.
    double best, bestDeaths;
    double time, deaths;
    // `on` is the game's own attribute and `running` the state of the store. The store hears of a
    // run only when both are true; the rows cover each one being false.
    bool on, running;
    Keys listBefore;
    // What the world's attributes hold afterwards, and the store's calls.
    const char* world;
    double bestAfter, deathsAfter;
    bool record;
    // The leaderboard gets whole seconds with the fraction cut off, not rounded: 100.75 is sent as
    // 100.
    std::vector<std::pair<std::string, int>> scores;
    Keys achievements;
    Keys listAfter;
};

// A run is a record when nothing is stored or its time is strictly lower, so 89.99 beats 90 but
// 300 does not beat 300. The deaths go with the record and are not a minimum of their own: 250 s
// with 9 deaths replaces 300 s with 2, while 320 s with 1 death leaves the stored 9. The list
// entry comes with each finished run, record or not, and is not added a second time.
TEST_F(TrialResults, KeepsTheWorldsRecordOnAFirstOrFasterRunAndEveryRunsEntry) {
    const Row rows[] = {
        {"first run, store off", 1, 0, 0, 312.5, 4, false, true, {}, "Grass", 312.5, 4, true, {}, {}, {"GrassSpeedrun"}},
        {"record, store on", 1, 300, 2, 250, 9, true, true, {}, "Grass", 250, 9, true, {{"Grass Leaderboard", 250}}, {"grass_speedrun"},
         {"GrassSpeedrun"}},
        {"slower with fewer deaths", 1, 300, 9, 320, 1, true, true, {"GrassSpeedrun"}, "Grass", 300, 9, false, {}, {"grass_speedrun"},
         {"GrassSpeedrun"}},
        {"equal is no record", 1, 300, 9, 300, 1, false, true, {"Other"}, "Grass", 300, 9, false, {}, {}, {"Other", "GrassSpeedrun"}},
        {"world tour", 5, 0, 0, 100.75, 3, true, true, {}, "World Tour", 100.75, 3, true, {{"World Leaderboard", 100}}, {"world_speedrun"},
         {"WorldSpeedrun"}},
        {"sand, store on but not running", 6, 90, 1, 80, 0, true, false, {}, "Sand", 80, 0, true, {}, {}, {"SandSpeedrun"}},
        {"water, faster", 2, 90, 1, 89.99, 7, false, false, {}, "Water", 89.99, 7, true, {}, {}, {"WaterSpeedrun"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeFor(row.running);
        const std::string best = std::string("Best Time ") + row.world, least = std::string("Least Deaths ") + row.world;
        ScriptBench bench({.game = &game(), .scene = 82,
                           .attributes = {{"Time Trial Mode", row.mode}, {best, row.best}, {least, row.bestDeaths},
                                          {"Time Counter", row.time}, {"Death Counter", row.deaths}, {"Steamworks On", row.on},
                                          {"Achievements List", keys(row.listBefore)}}});
        // No step has been run yet, so these checks also show that the record is written during
        // the actor's start and does not wait for the delayed save.
        EXPECT_EQ(attribute(best), row.bestAfter);
        EXPECT_EQ(attribute(least), row.deathsAfter);
        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), row.listAfter);
        EXPECT_EQ(store->scores, row.scores);
        EXPECT_EQ(store->achievements, row.achievements);
        const auto made = bench.log().all({.kind = "actor", .action = "created", .id = TRIGGER});
        ASSERT_EQ(made.size(), row.record ? 1u : 0u);
        if (row.record) {
            // The panel stands at (80, 104), so the trigger appears 180 px to its right and 48 px
            // above it.
            EXPECT_EQ(made[0].x, 260);
            EXPECT_EQ(made[0].y, 56);
            EXPECT_EQ(made[0].layer, 0);
        }

        bench.step(9);
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
        bench.step();
        const BenchRecord* save = bench.log().find({.kind = "save", .name = "mySave"});
        ASSERT_TRUE(save);
        // A step is 10 ms, so the tenth ends at 100 ms.
        EXPECT_EQ(save->time, 100) << "on the tenth step";
        // Looks into the saved value itself, since the live attributes checked above would be
        // right even if the save had been taken from something else.
        auto stored = save->value.as<rt::Record>();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->field(best).toFloat(), row.bestAfter);
        EXPECT_EQ(keysOf(stored->field("Achievements List")), row.listAfter);
        // Runs well past a second delay of the same length, to show that the save happens once and
        // does not repeat.
        bench.step(30);
        EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    }
}

TEST_F(TrialResults, OutsideAWorldsTrialNothingIsReadOrWrittenOrSaved) {
    storeFor(true);
    // 0, 7 and -1 lie outside the six worlds. 1.5 shows that the mode is not cut down to 1, and
    // the empty one becomes a null attribute.
    const std::optional<double> modes[] = {0, 7, 1.5, -1, std::nullopt};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode ? std::to_string(*mode) : "missing");
        // Apart from the mode this would be a Grass record, 10 s against 300 s with the store on,
        // so a mode wrongly taken for 1 would change something below.
        ScriptBench bench({.game = &game(), .scene = 82,
                           .attributes = {{"Time Trial Mode", mode ? rt::Dynamic(*mode) : rt::Dynamic()}, {"Best Time Grass", 300},
                                          {"Time Counter", 10}, {"Steamworks On", true}}});
        bench.step(30);
        EXPECT_EQ(attribute("Best Time Grass"), 300);
        EXPECT_EQ(attribute("Best Time Water"), 0);
        EXPECT_TRUE(keysOf(ScriptSaving::getGameAttribute("Achievements List")).empty());
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .id = TRIGGER}));
        EXPECT_TRUE(store->scores.empty());
        EXPECT_TRUE(store->achievements.empty());
    }
}

TEST_F(TrialResults, APanelGoneWithinItsDelayKeepsTheRecordInMemoryButSavesNothing) {
    ScriptBench bench({.game = &game(), .scene = 82, .attributes = {{"Time Trial Mode", 3}, {"Time Counter", 42}}});
    bench.step(5);
    // Recycled after 5 of the 10 steps. The delayed save goes with the panel, while the record,
    // written at the start, stays in the attributes.
    ScriptActors::recycleActor(bench.actorOfType(PANEL));
    bench.step(30);
    EXPECT_EQ(attribute("Best Time Fire"), 42);
    EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), Keys{"FireSpeedrun"});
    EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
}

TEST_F(TrialResults, AnAchievementsListThatIsNoListIsReplacedByOneHoldingTheEntry) {
    // A text, a number and a null. The list must come out with just the new entry, and the later
    // save must still go through.
    for (const rt::Dynamic& damaged : {rt::Dynamic("x"), rt::Dynamic(3), rt::Dynamic()}) {
        SCOPED_TRACE(damaged.toString());
        ScriptBench bench({.game = &game(), .scene = 82, .attributes = {{"Time Trial Mode", 1}, {"Achievements List", damaged}}});
        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), Keys{"GrassSpeedrun"});
        bench.step(10);
        EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
    }
}

TEST_F(TrialResults, CountersThatAreNoNumbersReadAsZero) {
    ScriptBench bench({.game = &game(), .scene = 82,
                       .attributes = {{"Time Trial Mode", 4}, {"Time Counter", rt::Dynamic()}, {"Death Counter", rt::Dynamic("many")}}});
    EXPECT_EQ(attribute("Best Time Golden"), 0);
    EXPECT_EQ(attribute("Least Deaths Golden"), 0);
    // With both the time and the best at 0 the run is not faster, so the trigger can only come
    // from the rule that an empty best makes a first run.
    EXPECT_EQ(bench.log().all({.kind = "actor", .id = TRIGGER}).size(), 1u) << "a first run, even at 0";
}

// ---- drawing ----

struct Drawn {
    std::string text;
    double x, y;
};

// The watcher registered with HudText keeps a pointer to this object, so a Watch must stay where
// it was made; the destructor unregisters it before the list goes away.
class Watch {
public:
    Watch() {
        HudText::watch([this](const std::string& text, double x, double y) { drawn.push_back({text, x, y}); });
    }
    ~Watch() { HudText::watch(nullptr); }
    std::vector<Drawn> drawn;
};

// The panel's texts in one frame, outside a trial.
std::vector<Drawn> frame(const rt::Dynamic& time, const rt::Dynamic& deaths, bool disabled = false) {
    // Declared before the bench and so destroyed after it, which means that a text drawn while the
    // bench shuts down still finds a living list.
    Watch watch;
    ScriptBench bench({.game = &game(), .scene = 82, .attributes = {{"Time Counter", time}, {"Death Counter", deaths}}});
    if (disabled) bench.actorOfType(PANEL)->disableBehavior("ActorEvents_1109");
    bench.step();
    // Drops what the start and the first step drew, so the result holds the texts of exactly one
    // step.
    watch.drawn.clear();
    bench.step();
    return watch.drawn;
}

// Uses the game's own formatter, so comparing with it proves nothing about the format itself. That
// is pinned by the literals: 600 gives "10:00:00" and 75.25 gives "1:15:25", minutes, seconds and
// hundredths.
std::string format(double t) { return scripts::Design_620_620_TimeCount::_customBlock_FormatTimer(rt::Dynamic(t), ":", ":").toString(); }

TEST(TrialResultsDrawing, TheTimeMovesLeftPastSixHundredAndSixThousandSeconds) {
    EXPECT_EQ(format(600), "10:00:00");
    // The text moves 8 px to the left beyond each limit, from 122 to 114 to 106. The limits
    // themselves still belong to the smaller side: 600 is drawn at 122 and 600.01 at 114.
    const std::pair<double, double> cases[] = {{600, 122}, {600.01, 114}, {6000, 114}, {6000.5, 106}, {0, 122}};
    for (const auto& [t, x] : cases) {
        SCOPED_TRACE(t);
        const auto drawn = frame(t, 0);
        // The time is drawn first and the deaths second; the checks rely on that order.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].text, format(t));
        EXPECT_EQ(drawn[0].x, x);
        EXPECT_EQ(drawn[0].y, 6);
    }
}

TEST(TrialResultsDrawing, TheDeathsMoveLeftPastNineAndNinetyNine) {
    const struct {
        rt::Dynamic deaths;
        const char* text;
        double x;
    } cases[] = {{rt::Dynamic(9), "9", 170}, {rt::Dynamic(10), "10", 162}, {rt::Dynamic(99), "99", 162},
                 {rt::Dynamic(100), "100", 154}, {rt::Dynamic(), "0", 170}, {rt::Dynamic(2.5), "2.5", 170}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto drawn = frame(75.25, c.deaths);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].text, "1:15:25");
        EXPECT_EQ(drawn[1].text, c.text);
        EXPECT_EQ(drawn[1].x, c.x);
        EXPECT_EQ(drawn[1].y, 25);
    }
}

TEST(TrialResultsDrawing, ADisabledPanelDrawsNothing) { EXPECT_TRUE(frame(10, 1, true).empty()); }

// ---- the confetti ----

TEST(ConfettiTrigger, ARecordBringsOneCelebrationTenStepsLaterAndTheMenusConfetti) {
    // A first run, as the best is 0, so the panel makes the trigger while the bench starts and the
    // trigger's own ten steps count from time 0. Scene 81 also has the menu behaviour that answers
    // the message.
    ScriptBench bench({.game = &game(), .scene = 81, .attributes = {{"Time Trial Mode", 1}, {"Time Counter", 50}}});
    bench.step(9);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Confetti"}));
    bench.step();
    const auto told = bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Confetti"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].time, 100);
    EXPECT_EQ(told[0].id, -1) << "to the scene";
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1320, .channel = 1}));
    EXPECT_EQ(bench.actorsOfType(CONFETTI).size(), 40u);
    bench.step(50);
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_Confetti"}).size(), 1u);
}

TEST(ConfettiTrigger, ATriggerGoneWithinItsDelayAsksNothing) {
    ScriptBench bench({.game = &game(), .scene = 81, .attributes = {{"Time Trial Mode", 1}, {"Time Counter", 50}}});
    bench.step(3);
    // Recycling drops the message still waiting. The menu is present in this scene, so the lack of
    // confetti comes from the missing message and not from a missing listener.
    ScriptActors::recycleActor(bench.actorOfType(TRIGGER));
    bench.step(30);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Confetti"}));
    EXPECT_TRUE(bench.actorsOfType(CONFETTI).empty());
}

TEST(ConfettiTrigger, APlacedTriggerRisesAboveTheActorsPlacedAfterIt) {
    ScriptBench bench({.game = &game(), .scene = 83});
    auto trigger = bench.actorOfType(TRIGGER);
    ASSERT_TRUE(trigger);
    // Checked before a step is run: the trigger, placed first and so at the back, must have risen
    // during its start.
    for (const auto& filler : bench.actorsOfType(OTHER))
        EXPECT_GT(ScriptBench::view(trigger).indexInLayer, ScriptBench::view(filler).indexInLayer);
    bench.step(10);
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_Confetti"}).size(), 1u) << "no scene behaviour answers; none needed";
}

}  // namespace

}  // namespace trial_results_test
