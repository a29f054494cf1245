// The death actors: made as the player's death handling makes them, each
// clears the player-side actors, plays its sound, counts the death and
// reloads the level after its delay, also when the delay ends inside an
// entering fade.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace death_actors_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Built on the first call and kept for the whole run, so the tests here share one parsed level
// while each builds its own bench on it. A death type reaches its script through eventSnippetID,
// for example 907 to behaviour 20907. Layer 0 counts as the top layer and layer 1 as the bottom.
// Actor 8 is a second actor of the player's type on layer 1, and type 1083 is a pad that must
// outlive a death.
ContentFolder& level() {
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 240},
      "sounds": [
        {"id": 909, "name": "Zap", "tone": {"wave": "square", "frequency": 600, "seconds": 0.1}},
        {"id": 819, "name": "Burn", "tone": {"wave": "sawtooth", "frequency": 300, "seconds": 0.1}},
        {"id": 786, "name": "Sizzle", "tone": {"wave": "sine", "frequency": 200, "seconds": 0.1}},
        {"id": 660, "name": "Bubbles", "tone": {"wave": "sine", "frequency": 500, "seconds": 0.1}}],
      "behaviors": [
        {"id": 20907, "name": "ActorEvents_907", "classname": "scripts.ActorEvents_907", "type": "actor"},
        {"id": 20817, "name": "ActorEvents_817", "classname": "scripts.ActorEvents_817", "type": "actor"},
        {"id": 20784, "name": "ActorEvents_784", "classname": "scripts.ActorEvents_784", "type": "actor"},
        {"id": 20658, "name": "ActorEvents_658", "classname": "scripts.ActorEvents_658", "type": "actor"}],
      "sprites": [
        {"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "1", "frameWidth": 16, "frameHeight": 24},
          {"id": 1, "name": "2", "frameWidth": 16, "frameHeight": 24}]},
        {"id": 3, "name": "Flash", "animations": [{"id": 0, "name": "0", "frameWidth": 8, "frameHeight": 8}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
        {"id": 907, "name": "Electrocuted", "sprite": 2, "groupID": 1, "eventSnippetID": 20907},
        {"id": 817, "name": "Burnt", "sprite": 2, "groupID": 1, "eventSnippetID": 20817},
        {"id": 784, "name": "Molten", "sprite": 2, "groupID": 1, "eventSnippetID": 20784},
        {"id": 658, "name": "Drowned", "sprite": 2, "groupID": 1, "eventSnippetID": 20658},
        {"id": 910, "name": "Flash", "sprite": 3, "groupID": 1},
        {"id": 476, "name": "Dust", "sprite": 2, "groupID": 1},
        {"id": 612, "name": "Hide Button", "sprite": 2, "groupID": 1},
        {"id": 486, "name": "Left Button", "sprite": 2, "groupID": 1},
        {"id": 488, "name": "Right Button", "sprite": 2, "groupID": 1},
        {"id": 490, "name": "Jump Button", "sprite": 2, "groupID": 1},
        {"id": 1083, "name": "Pad Left", "sprite": 2, "groupID": 1}],
      "scenes": [
        {"id": 12, "width": 640, "height": 480,
         "layers": [{"id": 0, "name": "Front", "order": 0}, {"id": 1, "name": "Back", "order": 1}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 100, "y": 80},
                    {"aid": 2, "type": 476, "layer": 0, "x": 200, "y": 10},
                    {"aid": 3, "type": 1083, "layer": 0, "x": 300, "y": 300},
                    {"aid": 4, "type": 490, "layer": 0, "x": 320, "y": 300},
                    {"aid": 5, "type": 612, "layer": 0, "x": 340, "y": 300},
                    {"aid": 6, "type": 488, "layer": 0, "x": 360, "y": 300},
                    {"aid": 7, "type": 486, "layer": 0, "x": 380, "y": 300},
                    {"aid": 8, "type": 473, "layer": 1, "x": 10, "y": 10}]},
        {"id": 28, "width": 320, "height": 240, "layers": [{"id": 0, "name": "Front"}]}]
    })", true);
    return game;
}

// As the death handling does it: the death actor at the player's place on
// the bottom layer, then the player goes.
std::shared_ptr<Actor> die(int deathType) {
    // Looks the player up by its placed id, so a bench on scene 12 must exist and actor 1 must
    // still be in it. The position is read before the player is recycled.
    auto player = std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(1));
    auto death = std::dynamic_pointer_cast<Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(deathType), player->getX(), player->getY(), Script::BACK));
    // Animations are picked by name, not id: in sprite 2 the name "1" belongs to id 0.
    death->setAnimation("1");
    ScriptActors::recycleActor(player);
    return death;
}

// What sets one death apart from another. The leaving fade is not listed because it is the same 1
// second for all four.
struct Variant {
    int type;
    // Id of the sound expected in the same step in which the death actor is made.
    int sound;
    // Milliseconds from the making of the actor to the reload.
    int delay;
    // Length of the fade into the reloaded level.
    double enterSeconds;
    // Whether the actor moves itself from the bottom layer, where die() makes it, to layer 0.
    bool onTop;
    // Whether a type 910 actor is made along with it.
    bool flash;
};
// Read the first row as: type 907 plays sound 909, reloads after 600 ms with a 0.3 s entering
// fade, moves to the top layer and makes a flash.
constexpr Variant variants[] = {
    {907, 909, 600, 0.3, true, true}, {817, 819, 1000, 0.3, true, false}, {784, 786, 500, 0.4, false, false}, {658, 660, 500, 0.4, false, false}};

TEST(DeathActors, EachClearsThePlayerSideCountsTheDeathAndReloadsAfterItsDelay) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.type);
        // A new bench for each variant, so the counter starts out missing and no timer of the
        // previous death is still running.
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        // Drops what the start of the scene logged, so the recycled list below holds only what the
        // death caused.
        bench.log().clear();
        // die() runs no step, so this is also the time of everything the actor does while it is
        // being made.
        const int died = bench.time();
        auto death = die(v.type);
        ASSERT_TRUE(death);

        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = v.sound, .channel = 2, .time = died}));
        std::vector<int> recycled;
        for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
        // Compares the order too. The five cleared types come first because the new actor removes
        // them while it is made; 473 is last because die() recycles the player afterwards. A
        // second 473 would mean that actor 8 had been taken as well.
        EXPECT_EQ(recycled, (std::vector<int>{476, 486, 488, 612, 490, 473})) << bench.log().text();
        EXPECT_TRUE(bench.actorOfType(1083)) << "not a control a death clears";
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toFloat(), 1.0) << "missing counts as 0";

        // die() asks for the bottom layer in every case, so layer 0 here can only come from the
        // actor moving itself.
        const auto view = ScriptBench::view(death);
        if (v.onTop) {
            EXPECT_EQ(view.layer, 0) << "the top layer";
        } else {
            EXPECT_EQ(view.layer, 1) << "left on the bottom layer";
        }
        auto flashes = bench.actorsOfType(910);
        if (v.flash) {
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_DOUBLE_EQ(flashes[0]->getXCenter(), death->getXCenter());
            EXPECT_DOUBLE_EQ(flashes[0]->getYCenter(), death->getYCenter() + 6);
        } else {
            EXPECT_TRUE(flashes.empty());
        }

        // Stops one 10 ms step before the delay ends. For type 907 that is 590 ms with no switch
        // logged, and the next step lands on 600 ms exactly.
        bench.run(v.delay - 10);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        bench.step();
        const auto* sw = bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw) << bench.log().text();
        EXPECT_EQ(sw->time, died + v.delay);
        EXPECT_TRUE(sw->reload);
        // A reload names the scene it is already in, hence 12 again.
        EXPECT_EQ(sw->id, 12);
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 1.0);
        EXPECT_EQ(sw->leave.colour, 0u);
        EXPECT_DOUBLE_EQ(sw->enter.seconds, v.enterSeconds);
        EXPECT_EQ(sw->enter.colour, 0u);
        // Long enough to get past the 1 second leaving fade, so a timer that asked a second time
        // would show up as another record.
        bench.run(1500);
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    }
}

TEST(DeathActors, ElectricityAndFireAreDrawnAboveTheirLayer) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.type);
        ScriptBench bench({.game = &level(), .scene = 12});
        bench.step();
        auto death = die(v.type);
        const auto view = ScriptBench::view(death);
        // Types 784 and 658 stay where die() put them, so there is no order within the top layer
        // to check.
        if (!v.onTop) {
            EXPECT_EQ(view.layer, 1);
            continue;
        }
        EXPECT_EQ(view.layer, 0);
        // Above every other actor of the top layer but the flash made after it.
        for (const auto& other : bench.actorsOfType(1083)) {
            // A higher index is drawn later and so lies above. Type 1083 is used for the
            // comparison because it sits on layer 0 and is not among the types a death clears.
            EXPECT_GT(view.indexInLayer, ScriptBench::view(other).indexInLayer);
        }
        if (v.flash) {
            EXPECT_LT(view.indexInLayer, ScriptBench::view(bench.actorOfType(910)).indexInLayer);
        }
    }
}

TEST(DeathActors, TheCounterStopsAt999AndADamagedOneCountsFromZero) {
    struct Case {
        // Empty means the attribute is not set at all, which is a different case from a value that
        // is not a number.
        std::optional<rt::Dynamic> before;
        double after;
        // Whether a trace naming the counter is expected, which is so only for the value that
        // cannot be counted.
        bool traced;
    };
    // The limit stops the counting but does not pull values down: 998 becomes 999, 999 stays, and
    // 1200.5 is kept as it is. The text "lots" counts as 0, so the result is 1.
    const Case cases[] = {{std::nullopt, 1, false}, {rt::Dynamic(5), 6, false},       {rt::Dynamic(998), 999, false},
                          {rt::Dynamic(999), 999, false}, {rt::Dynamic(1200.5), 1200.5, false}, {rt::Dynamic("lots"), 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before->toString() : "absent");
        BenchSetup setup{.game = &level(), .scene = 12};
        // Attributes go into the setup before the bench is built from it. The absent case adds
        // nothing, so the script really finds no value.
        if (c.before) setup.attributes.emplace_back("Death Counter", *c.before);
        ScriptBench bench(setup);
        bench.step();
        die(658);
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toFloat(), c.after);
        int traces = 0;
        // Adds 1 for each trace that mentions the counter, so unrelated traces do not disturb the
        // count.
        for (const auto& r : bench.log().all({.kind = "trace"})) traces += r.name.find("Death Counter") != std::string::npos;
        EXPECT_EQ(traces, c.traced ? 1 : 0) << bench.log().text(true);
        // Exactly the delay of type 658, so the reload falls in the last of these steps.
        bench.run(500);
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << "the death still reloads";
    }
}

TEST(DeathActors, RecyclingTheDeathActorCancelsTheReload) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    // Type 817 has the longest delay, 1000 ms, which leaves 700 ms still to run when the actor is
    // recycled at 300 ms.
    auto death = die(817);
    bench.run(300);
    ScriptActors::recycleActor(death);
    bench.run(2000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

// A reload asked for while the level fades in would be dropped and leave
// the level without a player: it is asked for again once the fade ends.
TEST(DeathActors, AReloadDueInsideAnEnteringFadeComesRightAfterIt) {
    // The entering fade lasts 800 ms and the delay of type 658 only 500 ms, so the reload falls
    // due while the level is still fading in.
    ScriptBench bench({.game = &level(), .scene = 12, .enterFade = 0.8});
    bench.step();
    auto death = die(658);
    bench.run(1200);
    const auto reloads = bench.log().all({.kind = "switch"});
    // One record only: nothing is logged for the moment the delay itself ended, and asking again
    // does not reload twice.
    ASSERT_EQ(reloads.size(), 1u) << bench.log().text();
    EXPECT_TRUE(reloads[0].reload);
    EXPECT_GE(reloads[0].time, 800);
    EXPECT_LE(reloads[0].time, 830) << "right after the fade";
}

TEST(DeathActors, AReloadDueInsideALeavingFadeStaysDroppedAndTheOtherSceneLoads) {
    ScriptBench bench({.game = &level(), .scene = 12});
    bench.step();
    die(658);
    // Starts right after the death, so the 500 ms delay ends well inside this 2 second leaving
    // fade. Here the reload must not be asked for again, or it would pull the game back out of
    // scene 28.
    ScriptScenes::switchScene(28, ScriptScenes::createFadeOut(2.0, 0u), ScriptScenes::createFadeIn(0.4, 0u));
    // Covers the 2.0 s and 0.4 s fades and leaves 200 ms in which a late reload would show.
    bench.run(2600);
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    EXPECT_EQ(switches[0].id, 28);
    ASSERT_TRUE(bench.engine().scene);
    EXPECT_EQ(bench.engine().scene->ID, 28);
}

}  // namespace

}  // namespace death_actors_test
