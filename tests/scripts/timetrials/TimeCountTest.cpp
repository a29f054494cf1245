// The level timer on the bench: the one time format, counting engine steps
// into "Time Counter" across levels and pauses, the cap, the HUD's texts,
// the compare-and-save behind its trigger, and the off switch outside a
// time trial.

#include "TrialsContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/timetrials/HudText.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace time_count_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using scripts::Design_620_620_TimeCount;
using scripts::timetrials::HudText;
using testsupport::BenchSetup;
using testsupport::ScriptBench;
using Attributes = std::vector<std::pair<std::string, rt::Dynamic>>;

// The name under which the engine finds the behaviour; values are read and set and messages sent
// through it.
constexpr const char* TIMER = "Time Count";

struct Drawn {
    std::string text;
    double x, y;
};

// Every HUD text drawn while it lives.
class Watch {
public:
    // The hook holds this object's address, so a Watch must stay where it was built, and the
    // destructor has to clear the hook before the list goes.
    Watch() {
        HudText::watch([this](const std::string& text, double x, double y) { drawn.push_back({text, x, y}); });
    }
    ~Watch() { HudText::watch(nullptr); }
    std::vector<Drawn> drawn;
};

// A bench on one level of the trials content. Attributes given here are there from the start,
// while those set later by a test miss whatever the timer reads at its start.
BenchSetup at(int scene, Attributes attributes = {}) {
    return {.game = &trialstest::game(), .scene = scene, .attributes = std::move(attributes)};
}

rt::Dynamic attribute(const char* name) { return ScriptSaving::getGameAttribute(name); }
// The behaviour's own count. It is kept apart from the "Time Counter" attribute, which carries the
// time between levels, and several tests compare the two.
double timeOf(ScriptBench& bench) { return bench.engine().getValue(TIMER, "_Time").toFloat(); }
bool stopped(ScriptBench& bench) { return bench.engine().getValue(TIMER, "StopTimer").toBool(); }

std::string format(double t) { return Design_620_620_TimeCount::_customBlock_FormatTimer(rt::Dynamic(t), ":", ":").toString(); }

// One step with the key down and one with it up, so a tap moves the clock on by two steps and the
// next tap counts as a new press.
void tap(ScriptBench& bench, const std::string& control) {
    bench.keyDown(trialstest::keyOf(control));
    bench.step();
    bench.keyUp(trialstest::keyOf(control));
    bench.step();
}

TEST(TimeCount, TheFormatTruncatesEveryDigit) {
    // Minutes, seconds and hundredths, with no hours: 3600 reads 60:00:00, and 59999 is 999
    // minutes and 59 seconds. Nothing is rounded up: 9.999 gives 99 hundredths, and 2.3, which a
    // double holds as slightly less, gives 29 and not 30.
    const std::pair<double, const char*> cases[] = {{0, "0:00:00"},     {0.5, "0:00:50"},     {59.99, "0:59:99"}, {60, "1:00:00"},
                                                    {600, "10:00:00"},  {3600, "60:00:00"},   {59999, "999:59:00"},
                                                    {2.3, "0:02:29"},   {9.999, "0:09:99"},   {75.5, "1:15:50"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(format(t), text) << t;
    // NaN and infinity have no digits to cut, so they must read as zero.
    EXPECT_EQ(format(std::numeric_limits<double>::quiet_NaN()), "0:00:00");
    EXPECT_EQ(format(std::numeric_limits<double>::infinity()), "0:00:00");
    // The first separator stands between minutes and seconds, the second between seconds and
    // hundredths.
    EXPECT_EQ(Design_620_620_TimeCount::_customBlock_FormatTimer(rt::Dynamic(75.5), "m", ".").toString(), "1m15.50");
    EXPECT_EQ(Design_620_620_TimeCount::_customBlock_FormatTimer(rt::Dynamic("75.5"), ":", ":").toString(), "1:15:50")
        << "a text reads as its number";
}

TEST(TimeCount, ATrialCountsEngineStepsIntoTheTimeCounter) {
    ScriptBench bench(at(1, {{"Time Trial Mode", 1}}));
    ASSERT_TRUE(Script::isBehaviorEnabledForScene(TIMER));
    // Adds 0.01 step by step just as the timer must. The comparison is exact, and a product such
    // as i * 0.01 could differ from the running sum in its last bits.
    double expected = 0;
    for (int i = 0; i < 100; ++i) {
        bench.step();
        expected += 0.01;
        ASSERT_EQ(attribute("Time Counter").toFloat(), expected) << "step " << i;
    }
    EXPECT_EQ(timeOf(bench), expected);
    // The trial brings exactly one actor of this type, and it has to stay put on the screen while
    // the level scrolls.
    ASSERT_EQ(bench.actorsOfType(1126).size(), 1u);
    EXPECT_TRUE(bench.actorOfType(1126)->isAnchoredToScreen());
}

TEST(TimeCount, ThePauseMenuStopsTheTimerAndResumingGoesOn) {
    ScriptBench bench(at(1, {{"Time Trial Mode", 2}}));
    bench.step(10);
    bench.keyDown(trialstest::keyOf("Esc"));
    bench.step();
    bench.keyUp(trialstest::keyOf("Esc"));
    bench.step();
    ASSERT_TRUE(Engine::isPaused());
    ASSERT_TRUE(stopped(bench));
    // Taken once the pause has settled. If the timer still ran, the 50 steps below would add half
    // a second.
    const double held = timeOf(bench);
    bench.step(50);
    EXPECT_EQ(timeOf(bench), held);
    EXPECT_EQ(attribute("Time Counter").toFloat(), held);
    tap(bench, "Enter");
    ASSERT_FALSE(Engine::isPaused());
    EXPECT_FALSE(stopped(bench));
    bench.step(10);
    // Asks only for more than the held time, since the steps of the Enter tap may already have
    // counted some.
    EXPECT_GT(timeOf(bench), held);
}

TEST(TimeCount, LevelsInARowCarryTheTime) {
    // One bench for all three levels: the time has to survive in the attribute while each scene
    // switch starts the timer afresh.
    ScriptBench bench(at(1, {{"Time Trial Mode", 1}}));
    for (int scene : {2, 3}) {
        bench.step(30);
        // Without transitions the switch is done after a single step, so no leaving or entering
        // time blurs the sums below.
        ScriptScenes::switchScene(scene, nullptr, nullptr);
        bench.step();
        ASSERT_EQ(ScriptScenes::getCurrentScene(), scene);
        // Each level's timer starts from the time the level before it left.
        const double carried = bench.engine().getValue(TIMER, "_InitialTime").toFloat();
        // 30 steps make 0.3 s per level left behind: above 0.299 on entering scene 2 and above
        // 0.599 on entering scene 3. It is a lower bound because the 20 steps run in scene 2 count
        // as well; the 0.001 takes up rounding.
        EXPECT_GT(carried, 0.3 * (scene - 1) - 0.001) << scene;
        bench.step(20);
        EXPECT_EQ(attribute("Time Counter").toFloat(), timeOf(bench)) << "written every step";
        // 20 steps add 0.2 s. The tolerance is just over one step, as the step that did the switch
        // may have counted too.
        EXPECT_NEAR(timeOf(bench), carried + 0.2, 0.0101);
    }
}

TEST(TimeCount, ARunOverTheCapStartsInterrupted) {
    // One second above the cap of 59999, so the interruption has to come from the start itself;
    // the bench hasn't been stepped when the next three checks run.
    ScriptBench bench(at(1, {{"Time Trial Mode", 1}, {"Time Counter", 60000}}));
    EXPECT_TRUE(bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_InterruptTimer"}));
    EXPECT_TRUE(stopped(bench));
    EXPECT_EQ(attribute("Time Counter").toFloat(), 59999);
    bench.step(10);
    EXPECT_EQ(timeOf(bench), 60000) << "loaded before the cap, then standing still";
}

TEST(TimeCount, OutsideATrialNothingCountsNorDraws) {
    // 0 and 0.5 both mean no trial: a mode that is merely not zero isn't enough to enable the
    // timer.
    for (const Attributes& attributes : {Attributes{{"Time Trial Mode", 0}}, Attributes{{"Time Trial Mode", 0.5}}}) {
        // Built before the bench so that a text drawn while the scene starts would be caught as
        // well.
        Watch watch;
        ScriptBench bench(at(1, attributes));
        EXPECT_FALSE(Script::isBehaviorEnabledForScene(TIMER));
        EXPECT_TRUE(bench.actorsOfType(1126).empty());
        // In a trial the interruption sets StopTimer. Here the flag must stay false, which shows
        // that the disabled behaviour doesn't act on messages.
        Script::sayToScene(TIMER, "_customEvent_InterruptTimer", rt::Array::make());
        bench.step(20);
        EXPECT_FALSE(stopped(bench));
        EXPECT_EQ(timeOf(bench), 0);
        EXPECT_EQ(attribute("Time Counter").toFloat(), 0);
        EXPECT_TRUE(watch.drawn.empty());
    }
}

TEST(TimeCount, TheHudDrawsTheTimeAndTheDeathsAndClampsTheDeaths) {
    Watch watch;
    ScriptBench bench(at(1, {{"Time Trial Mode", 1}, {"Death Counter", 3}}));
    bench.step(50);
    // Guards the size() - 2 below, which would wrap around to a huge index on a shorter list.
    ASSERT_GE(watch.drawn.size(), 2u);
    // A frame draws the time first and the deaths second, so the last two entries are the newest
    // frame.
    const Drawn& time = watch.drawn[watch.drawn.size() - 2];
    const Drawn& deaths = watch.drawn.back();
    EXPECT_EQ(time.text, format(timeOf(bench)));
    EXPECT_EQ(time.x, 14);
    EXPECT_EQ(time.y, 4);
    EXPECT_EQ(deaths.text, "3");
    EXPECT_EQ(deaths.x, 14);
    EXPECT_EQ(deaths.y, 16);

    // Set between two frames: the next frame still draws 1000, then the value is cut to 999 and
    // written back, so the frame after shows 999. The test fixes this order of drawing before
    // clamping.
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(1000));
    watch.drawn.clear();
    bench.step(3);
    std::vector<std::string> counts;
    for (const Drawn& d : watch.drawn)
        if (d.y == 16) counts.push_back(d.text);
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts[0], "1000");
    EXPECT_EQ(counts[1], "999");
    EXPECT_EQ(attribute("Death Counter").toFloat(), 999);
}

// ---- the compare-and-save ----

struct SaveRow {
    const char* replace;
    const char* options;
    rt::Dynamic stored;  // null: absent
    double time;
    bool saved;
};

TEST(TimeCount, TheTriggerComparesAndSaves) {
    // Bigger and smaller are strict: 12.5 against 12.5 isn't saved. A stored 0 or an absent value
    // gives way even to a time of 0, so a first record can always be set under "Replace Bigger".
    // "Always Replace" writes nothing on the trigger.
    const SaveRow rows[] = {
        {"Replace Bigger", "Single Time", rt::Dynamic(0), 0, true},
        {"Replace Bigger", "Single Time", rt::Dynamic(), 0, true},
        {"Replace Bigger", "Single Time", rt::Dynamic(12.5), 13, true},
        {"Replace Bigger", "Single Time", rt::Dynamic(12.5), 12.5, false},
        {"Replace Smaller", "Single Time", rt::Dynamic(12.5), 12, true},
        {"Replace Smaller", "Single Time", rt::Dynamic(12.5), 13, false},
        {"Always Replace", "Single Time", rt::Dynamic(12.5), 13, false},
        {"Replace Bigger", "List Index", rt::Dynamic(), 4, true},
        {"Replace Bigger", "List Index", rt::Dynamic(5), 4, false},
        {"Replace Smaller", "List Index", rt::Dynamic(5), 4, true},
    };
    for (const SaveRow& row : rows) {
        SCOPED_TRACE(std::string(row.replace) + ", " + row.options + ", " + row.stored.toString() + ", " + std::to_string(row.time));
        const bool list = std::string(row.options) == "List Index";
        Attributes attributes{{"Time Trial Mode", 1}};
        // The test keeps its own pointer to the list, so it can check below that the save wrote
        // into this list and not into a copy.
        rt::ArrayPtr held = rt::Array::make();
        if (list) {
            // Fills position 0, so that the list isn't empty when position 2 is missing. With a
            // stored value, position 2 is set directly and position 1 is left as a gap.
            held->push(rt::Dynamic(1));
            if (!row.stored.isNull()) held->set(2, row.stored);
            attributes.emplace_back("Stored", rt::Dynamic(held));
        } else if (!row.stored.isNull()) {
            attributes.emplace_back("Stored", row.stored);
        }
        ScriptBench bench(at(10, attributes));
        if (list) {
            // Set as content would before the scene starts: by name, then init again.
            bench.engine().setValue(TIMER, "_SaveOptions", rt::Dynamic("List Index"));
            // A fraction in the index is dropped: 2.7 means position 2, which is where the value
            // is read back.
            bench.engine().setValue(TIMER, "_Index", rt::Dynamic(2.7));
            Script::sayToScene(TIMER, "init", rt::Array::make());
        } else {
            bench.engine().setValue(TIMER, "_SaveOptions", rt::Dynamic(row.options));
        }
        // The rule and the time go in after the second init, so nothing that init does can replace
        // the time on trial.
        bench.engine().setValue(TIMER, "_ReplaceOptions", rt::Dynamic(row.replace));
        bench.engine().setValue(TIMER, "_Time", rt::Dynamic(row.time));
        bench.log().clear();
        // The message this scene's timer takes as its trigger; the handler runs within the call,
        // so the attribute can be read at once.
        Script::shoutToScene("_customEvent_Finish", rt::Array::make());
        const rt::Dynamic now = attribute("Stored");
        const rt::Dynamic value = list ? (now.asArray() ? now.asArray()->get(2) : rt::Dynamic()) : now;
        if (row.saved) {
            EXPECT_EQ(value.toFloat(), row.time);
        } else {
            EXPECT_EQ(value.toString(), row.stored.toString());
        }
        if (list && row.saved) {
            EXPECT_EQ(now.asArray(), held) << "the very list the attribute holds";
        }
    }
}

TEST(TimeCount, OnlyTheTriggersNameSaves) {
    // "Stored" is left out, so any save at all would turn it from null into 7.
    ScriptBench bench(at(10, {{"Time Trial Mode", 1}}));
    bench.engine().setValue(TIMER, "_SaveOptions", rt::Dynamic("Single Time"));
    bench.engine().setValue(TIMER, "_ReplaceOptions", rt::Dynamic("Replace Bigger"));
    bench.engine().setValue(TIMER, "_Time", rt::Dynamic(7.0));
    // Near misses: another event, the bare prefix with no name, and the name without its prefix.
    for (const char* other : {"_customEvent_Other", "_customEvent_", "Finish"}) Script::shoutToScene(other, rt::Array::make());
    bench.step(5);
    EXPECT_TRUE(attribute("Stored").isNull()) << "standing still and saving only on the trigger";
    Script::shoutToScene("_customEvent_Finish", rt::Array::make());
    EXPECT_EQ(attribute("Stored").toFloat(), 7.0);
}

TEST(TimeCount, AListSaveWithoutAListOrAPositionIsTracedAndSavesNothing) {
    struct Case {
        rt::Dynamic held;
        double index;
    };
    // The first case has a usable position but a number where the list should be; the other two
    // have a list but a position that is negative or not a number.
    const Case cases[] = {{rt::Dynamic(4.0), 0}, {rt::Dynamic(rt::Array::make()), -1},
                          {rt::Dynamic(rt::Array::make()), std::numeric_limits<double>::quiet_NaN()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.toString() + " at " + std::to_string(c.index));
        ScriptBench bench(at(10, {{"Time Trial Mode", 1}, {"Stored", c.held}}));
        bench.engine().setValue(TIMER, "_SaveOptions", rt::Dynamic("List Index"));
        bench.engine().setValue(TIMER, "_Index", rt::Dynamic(c.index));
        bench.engine().setValue(TIMER, "_Load", rt::Dynamic(true));
        // Drops the traces made while the bench was built, since init is sent again below.
        bench.log().clear();
        Script::sayToScene(TIMER, "init", rt::Array::make());
        bench.engine().setValue(TIMER, "_Time", rt::Dynamic(3.0));
        // Asks for the save directly by the timer's own message, without the scene's trigger name.
        Script::sayToScene(TIMER, "_customEvent_SaveTime", rt::Array::make());
        // Running and saving every step does not trace again.
        bench.engine().setValue(TIMER, "StopTimer", rt::Dynamic(false));
        bench.engine().setValue(TIMER, "_SaveOnlywithTrigger", rt::Dynamic(false));
        bench.engine().setValue(TIMER, "_ReplaceOptions", rt::Dynamic("Always Replace"));
        // With the trigger lifted and "Always Replace" set, each of these steps would try to save
        // again; init, the direct save and all three steps together may leave just one trace.
        bench.step(3);
        int complaints = 0;
        // rfind with position 0 matches only at the start of the text, so only traces that begin
        // with this scene's number count.
        for (const auto& r : bench.log().all({.kind = "trace"})) complaints += r.name.rfind("Scene 10: ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(complaints, 1) << bench.log().text(true);
        const rt::Dynamic now = attribute("Stored");
        // What was there must be untouched: the list still empty, or the number still 4.
        if (auto list = now.asArray()) {
            EXPECT_EQ(list->length(), 0);
        } else {
            EXPECT_EQ(now.toFloat(), 4.0);
        }
    }
}

TEST(TimeCount, AListPositionPastTheEndLengthensTheList) {
    rt::ArrayPtr held = rt::Array::make();
    ScriptBench bench(at(10, {{"Time Trial Mode", 1}, {"Stored", rt::Dynamic(held)}}));
    bench.engine().setValue(TIMER, "_SaveOptions", rt::Dynamic("List Index"));
    // Position 3 in an empty list needs positions 0 to 2 to exist first, so the length becomes 4
    // and not 1.
    bench.engine().setValue(TIMER, "_Index", rt::Dynamic(3));
    Script::sayToScene(TIMER, "init", rt::Array::make());
    bench.engine().setValue(TIMER, "_Time", rt::Dynamic(9.5));
    Script::sayToScene(TIMER, "_customEvent_SaveTime", rt::Array::make());
    // Read through the test's own pointer: the list has to grow in place for this to hold.
    ASSERT_EQ(held->length(), 4);
    EXPECT_EQ(held->get(3).toFloat(), 9.5);
}

}  // namespace

}  // namespace time_count_test
