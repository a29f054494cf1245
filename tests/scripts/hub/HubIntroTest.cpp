// The hub's introduction on the bench, step by step: its frame and the
// view on the door, the run up to the door, the two panels with the swing
// between them, the farewell and Skip; times in engine milliseconds by the
// engine's timer rule (a timer started inside another's action, or from a
// mouse listener, counts down in the step that starts it).

#include "HubTesting.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/engine/SceneModel.h"

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

namespace hub_intro_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using hubtest::atHub;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

// Reads the bar out of the scene script's own attribute at each call, so it must be asked again
// after a scene switch. A value that is no Actor casts to null, which expectAt reports.
ActorPtr bar(const char* name) {
    return std::dynamic_pointer_cast<com::tessary::models::Actor>(Script::getValueForScene("SceneEvents_73", name).as<com::tessary::engine::SceneActor>());
}

// ASSERT in a helper leaves the helper, not the test: with a null actor nothing is dereferenced
// here, the failure is recorded and the calling test goes on.
void expectAt(const ActorPtr& actor, double x, double y) {
    ASSERT_TRUE(actor);
    EXPECT_NEAR(actor->getX(), x, 0.01);
    EXPECT_NEAR(actor->getY(), y, 0.01);
}

// Steps to the engine time `t`.
void until(ScriptBench& bench, int t) {
    while (bench.time() < t) bench.step();
}

// Gives -1 for no match, which no record's time can be, so a caller can tell it from an event at
// time 0.
int firstTime(ScriptBench& bench, const testsupport::RecordMatch& match) {
    const BenchRecord* r = bench.log().find(match);
    return r ? r->time : -1;
}

// A key press that dismisses the panel showing: the time of its event.
int dismissByKey(ScriptBench& bench, const char* event) {
    // The key is held over one step, so the panel can see it, and released afterwards so that a
    // later press counts as a new one.
    bench.keyDown(SDLK_SPACE);
    bench.step();
    bench.keyUp(SDLK_SPACE);
    const int t = firstTime(bench, {.kind = "message", .name = std::string("_customEvent_") + event});
    // An ASSERT needs a void function, so a missing event is only expected here. The -1 then goes
    // back and the caller's later times count from it.
    EXPECT_GE(t, 0) << bench.log().text();
    return t;
}

TEST(HubIntro, InfoSetsTheFrameUpAndLooksAtTheDoor) {
    ScriptBench bench(atHub({}));
    expectAt(bar("Bar1"), 656, 0);
    expectAt(bar("Bar2"), 992, 0);
    EXPECT_EQ(bench.view(bar("Bar1")).layer, 0);
    EXPECT_FALSE(Script::isBehaviorEnabledForScene("Scene Functions Behavior"));
    // Each of these types must stand in the scene: the result is dereferenced unchecked. The
    // streamed number tells which one still draws.
    for (int control : {486, 488, 490, 612, 1083, 1085, 1087}) EXPECT_FALSE(bench.actorOfType(control)->drawsImage()) << control;
    std::vector<double> letterboxes;
    // The records come in the order of creation, so the comparison also fixes that the upper
    // letterbox is made before the lower one.
    for (const auto& r : bench.log().all({.kind = "actor", .action = "created", .id = 663})) letterboxes.push_back(r.y);
    EXPECT_EQ(letterboxes, (std::vector<double>{-2, 172}));
    const BenchRecord* skip = bench.log().find({.kind = "actor", .action = "created", .id = 598});
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->x, 0);
    // The view's middle on the door's (864, 120), kept inside the scene.
    const BenchRecord* camera = bench.log().find({.kind = "camera"});
    ASSERT_TRUE(camera) << bench.log().text();
    // The left edge of the view: 864 less half of 320 is 704, and 704 + 320 = 1024 is just the
    // scene's width.
    EXPECT_EQ(camera->x, 704);
}

TEST(HubIntro, ThePoseRunsUpTalksAndTheFirstPanelShows) {
    ScriptBench bench(atHub({}));
    // A step is 10 ms, so looking at 990 and again at 1000 pins the creation to a single step. The
    // other pairs of times in these tests work the same way.
    until(bench, 990);
    EXPECT_TRUE(bench.actorsOfType(603).empty());
    until(bench, 1000);
    const BenchRecord* made = bench.log().find({.kind = "actor", .action = "created", .id = 603});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->time, 1000);
    EXPECT_EQ(made->x, 677);
    EXPECT_EQ(made->y, 112);
    auto pose = bench.actorOfType(603);
    EXPECT_EQ(bench.view(pose).layer, 2);
    EXPECT_EQ(pose->getAnimation(), "Run R");
    // The times fall short of round ones by a step for each timer started in another's action:
    // 3990 is 10 short of 4000, and 4780 is 20 short of 4800.
    until(bench, 3980);
    EXPECT_EQ(pose->getAnimation(), "Run R");
    until(bench, 3990);
    EXPECT_EQ(pose->getAnimation(), "Idle R");
    until(bench, 4000);
    expectAt(pose, 832, 112);
    until(bench, 4770);
    EXPECT_TRUE(bench.actorsOfType(1053).empty());
    until(bench, 4780);
    EXPECT_EQ(pose->getAnimation(), "Talk");
    const BenchRecord* panel = bench.log().find({.kind = "actor", .action = "created", .id = 1053});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->time, 4780);
    EXPECT_EQ(panel->x, 752);
    EXPECT_EQ(panel->y, 38);
}

TEST(HubIntro, BetweenThePanelsTheFocusAndTheBarsSwingLeftAndBack) {
    ScriptBench bench(atHub({}));
    until(bench, 6000);
    auto pose = bench.actorOfType(603);
    // Puts the pose off the whole pixel. The marker is still expected at 832 exactly, so the
    // fraction must be gone when it is made.
    pose->setX(832.4);
    // Everything below counts from c, the time of the event, and not from the scene's start, since
    // the moment of dismissal is the test's choice.
    const int c = dismissByKey(bench, "Continue1");
    until(bench, c + 390);
    EXPECT_EQ(pose->getAnimation(), "Talk");
    until(bench, c + 400);
    EXPECT_EQ(pose->getAnimation(), "Idle L");
    const BenchRecord* focus = bench.log().find({.kind = "actor", .action = "created", .id = 1006});
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->time, c + 400);
    EXPECT_EQ(focus->x, 832);
    EXPECT_EQ(focus->y, 112);
    auto marker = bench.actorOfType(1006);
    until(bench, c + 880);
    expectAt(marker, 832, 112);
    until(bench, c + 890 + 2000);
    expectAt(marker, 648, 112);
    // The bars go 185 px left (656 to 471, 992 to 807) but the marker 184 (832 to 648), so one
    // shared offset would not do for all three.
    expectAt(bar("Bar1"), 471, 0);
    expectAt(bar("Bar2"), 807, 0);
    // The marker arrives at c + 2890 and rests until c + 4880. The way back takes 2000 ms again,
    // and the second panel follows at c + 7370.
    until(bench, c + 4880 - 10);
    expectAt(marker, 648, 112);
    until(bench, c + 4880 + 2000);
    expectAt(marker, 832, 112);
    expectAt(bar("Bar1"), 656, 0);
    expectAt(bar("Bar2"), 992, 0);
    until(bench, c + 7370);
    EXPECT_EQ(pose->getAnimation(), "Talk");
    EXPECT_EQ(firstTime(bench, {.kind = "actor", .action = "created", .id = 1055}), c + 7370);
}

TEST(HubIntro, AClickStartsTheSameStepsTenMillisecondsEarlier) {
    ScriptBench bench(atHub({}));
    until(bench, 6000);
    bench.mouseDown(100, 100);
    bench.step();
    bench.mouseUp(100, 100);
    const int c = firstTime(bench, {.kind = "message", .name = "_customEvent_Continue1"});
    ASSERT_GE(c, 0) << bench.log().text();
    bench.run(500);
    // The mouse listener's timer already loses 10 ms in the step of the click, so the 400 ms seen
    // after a key become 390.
    EXPECT_EQ(firstTime(bench, {.kind = "actor", .action = "created", .id = 1006}), c + 390);
}

TEST(HubIntro, TheFarewellMarksTheHubCoversItAndReloadsIt) {
    ScriptBench bench(atHub({}));
    until(bench, 6000);
    const int c = dismissByKey(bench, "Continue1");
    // The second panel is made at c + 7370; the further 1200 ms let it settle before the key, much
    // as the first had from 4780 to 6000.
    until(bench, c + 7370 + 1200);
    const int d = dismissByKey(bench, "Continue2");
    // The mark is in the list as soon as the panel is dismissed, well before the switch at d +
    // 2390, so the reloaded hub will find it.
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[1001]");
    auto pose = bench.actorOfType(603);
    until(bench, d + 390);
    EXPECT_EQ(bench.actorsOfType(598).size(), 1u);
    until(bench, d + 400);
    EXPECT_EQ(pose->getAnimation(), "Idle L");
    EXPECT_TRUE(bench.actorsOfType(598).empty()) << "the end cannot be skipped";
    const BenchRecord* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->time, d + 400);
    EXPECT_DOUBLE_EQ(fade->seconds, 1.0);
    const BenchRecord* cover = bench.log().find({.kind = "actor", .action = "created", .id = 1020});
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->x, 0);
    EXPECT_EQ(cover->y, 0);
    auto overlay = bench.actorOfType(1020);
    bench.step();
    EXPECT_LT(bench.view(overlay).alpha, 0.1);
    until(bench, d + 400 + 1300);
    EXPECT_NEAR(bench.view(overlay).alpha, 1, 0.01);
    until(bench, d + 2380);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    until(bench, d + 2390);
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].time, d + 2390);
    EXPECT_EQ(switches[0].id, 73);
    // Leaving takes no time because the cover has been opaque since about d + 1700. The fade
    // belongs to the entering side alone.
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0);
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
    EXPECT_EQ(switches[0].enter.colour, 0xFF000000u);
}

TEST(HubIntro, SkipBeforeThePanelDropsTheRestAndTheReloadPlacesThePlayer) {
    ScriptBench bench(atHub({}));
    // At 2000 the pose is still running (1000 to 3990), and the panel of 4780 has yet to come.
    until(bench, 2000);
    bench.keyDown(SDLK_ESCAPE);
    bench.step();
    bench.keyUp(SDLK_ESCAPE);
    bench.step();
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "pause", .channel = 0})) << bench.log().text(true);
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[1001]");
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, 73);
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
    EXPECT_EQ(switches[0].leave.colour, 0xFF000000u);
    // Long enough to pass 4780 on the old timeline: a timer that outlived the switch would make
    // the panel here. The hub loaded anew finds the mark 1001 and places the player instead.
    bench.run(6000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created", .id = 1053}));
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getX(), 64);
    EXPECT_EQ(player->getY(), 112);
    EXPECT_TRUE(bench.actorsOfType(603).empty());
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[1001]");
}

TEST(HubIntro, SkipAfterTheFarewellBeganAddsNoSecondMarkAndItsSwitchWins) {
    ScriptBench bench(atHub({}));
    until(bench, 6000);
    const int c = dismissByKey(bench, "Continue1");
    until(bench, c + 7370 + 1200);
    const int d = dismissByKey(bench, "Continue2");
    until(bench, d + 100);
    // Shouted directly while the farewell's timers are pending. Running to d + 3000 passes d +
    // 2390, where the farewell's own switch would fall.
    Script::shoutToScene("_customEvent_Skip", nullptr);
    until(bench, d + 3000);
    EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[1001]");
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    // The fade tells the two switches apart: Skip leaves in 0.5 seconds, the farewell in 0.
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
}

TEST(HubIntro, AContinueWithoutBarsMovesTheRestAndTracesThem) {
    // The player is placed, so no introduction made the bars.
    ScriptBench bench(atHub({1001}));
    // No introduction ran, so the pose is made by hand. It stands at 700 and not at 832, yet the
    // marker ends at 648 too: the swing goes to a fixed place, not by a distance.
    com::tessary::behavior::ScriptActors::createRecycledActor(com::tessary::behavior::ScriptActors::getActorType(603), 700, 112, 0);
    Script::shoutToScene("_customEvent_Continue1", nullptr);
    bench.run(3000);
    expectAt(bench.actorOfType(1006), 648, 112);
    // One trace a bar, because 3000 ms cover the swing to the left (done by about 2890) but not
    // the one back at 4880.
    EXPECT_EQ(hubtest::tracesWith(bench, "\"Bar1\" holds no actor"), 1);
    EXPECT_EQ(hubtest::tracesWith(bench, "\"Bar2\" holds no actor"), 1);
}

TEST(HubIntro, MissingTypesAreTracedAndTheTimelineGoesOn) {
    // Static, because the bench's setup holds a plain pointer to the folder. With 201 as its one
    // mark the hub still plays the introduction.
    static testsupport::ContentFolder lacking(hubtest::hubGameJson({1314, 1053, 646}), true);
    ScriptBench bench(atHub({201}, {}, &lacking));
    EXPECT_GE(hubtest::tracesWith(bench, "646"), 1);
    EXPECT_GE(hubtest::tracesWith(bench, "1314"), 1);
    until(bench, 4780);
    auto pose = bench.actorOfType(603);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->getAnimation(), "Talk");
    EXPECT_GE(hubtest::tracesWith(bench, "1053"), 1);
    // The panel's event by other means: the swing runs without bars.
    Script::shoutToScene("_customEvent_Continue1", nullptr);
    bench.run(3000);
    expectAt(bench.actorOfType(1006), 648, 112);
}

}  // namespace

}  // namespace hub_intro_test
