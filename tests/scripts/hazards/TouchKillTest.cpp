// The hazards that kill on touch: "KillPlayer" to a live actor of the
// Players group on every contact reported, nothing to anyone else; where
// each sits in its layer. The sand trap: the first running figure sinks,
// with two sounds 300 ms apart, and the trap is spent.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace touch_kill_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// PLAYER and OTHER_PLAYER are different types of group 0; the rest are in group 1. FIGURE and
// OTHER_FIGURE share a sprite and a group, so only the type can tell them apart for the trap.
constexpr int PLAYER = 473, OTHER_PLAYER = 474, WALKER = 701, FILLER = 702, FIGURE = 603, OTHER_FIGURE = 604, TRAP = 1212;
// The hazards that send the kill message. The sand trap is left out because it answers a contact
// in another way.
constexpr int HAZARDS[] = {505, 1293, 1238, 1236};

// Each hazard on a layer of its own, after two fillers and before one, so
// its place in the layer shows; the actors that touch them far away.
ContentFolder& level() {
    // On layers 0 to 3 the order is filler, filler, hazard, filler, so a hazard that did not move
    // itself would have index 2. The actors stand 20 apart with frames 16 wide and do not overlap.
    // The trap's _CanHit starts out true from the content, and the trap shares layer 4 with the
    // actors used to touch things.
    static ContentFolder game(R"({
      "config": {"stageWidth": 320, "stageHeight": 240},
      "sounds": [
        {"id": 1224, "name": "Sink", "tone": {"wave": "sine", "frequency": 200, "seconds": 0.5}},
        {"id": 1225, "name": "Gulp", "tone": {"wave": "square", "frequency": 300, "seconds": 0.1}}],
      "behaviors": [
        {"id": 20505, "name": "ActorEvents_505", "classname": "scripts.ActorEvents_505", "type": "actor"},
        {"id": 21293, "name": "ActorEvents_1293", "classname": "scripts.ActorEvents_1293", "type": "actor"},
        {"id": 21238, "name": "ActorEvents_1238", "classname": "scripts.ActorEvents_1238", "type": "actor"},
        {"id": 21236, "name": "ActorEvents_1236", "classname": "scripts.ActorEvents_1236", "type": "actor"},
        {"id": 21212, "name": "ActorEvents_1212", "classname": "scripts.ActorEvents_1212", "type": "actor", "attributes": [
          {"id": 1, "name": "_CanHit", "fullname": "Can Hit?", "type": "boolean", "defaultValue": true}]}],
      "sprites": [
        {"id": 2, "name": "Figure", "animations": [
          {"id": 0, "name": "Run R", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "Sand R", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
        {"id": 474, "name": "Pose Double", "sprite": 2, "groupID": 0},
        {"id": 701, "name": "Walker", "sprite": 2, "groupID": 1},
        {"id": 702, "name": "Filler", "sprite": 2, "groupID": 1},
        {"id": 603, "name": "Runner", "sprite": 2, "groupID": 1},
        {"id": 604, "name": "Other Runner", "sprite": 2, "groupID": 1},
        {"id": 505, "name": "Spikes", "sprite": 2, "groupID": 1, "eventSnippetID": 20505},
        {"id": 1293, "name": "Blade", "sprite": 2, "groupID": 1, "eventSnippetID": 21293},
        {"id": 1238, "name": "Thorns", "sprite": 2, "groupID": 1, "eventSnippetID": 21238},
        {"id": 1236, "name": "Fire Spikes", "sprite": 2, "groupID": 1, "eventSnippetID": 21236},
        {"id": 1212, "name": "Sand Trap", "sprite": 2, "groupID": 1, "eventSnippetID": 21212}],
      "scenes": [
        {"id": 3, "width": 2000, "height": 240,
         "layers": [{"id": 0, "name": "L0", "order": 0}, {"id": 1, "name": "L1", "order": 1},
                    {"id": 2, "name": "L2", "order": 2}, {"id": 3, "name": "L3", "order": 3},
                    {"id": 4, "name": "Front", "order": 4}],
         "actors": [
           {"aid": 1, "type": 702, "layer": 0, "x": 0, "y": 200}, {"aid": 2, "type": 702, "layer": 0, "x": 20, "y": 200},
           {"aid": 3, "type": 505, "layer": 0, "x": 40, "y": 200}, {"aid": 4, "type": 702, "layer": 0, "x": 60, "y": 200},
           {"aid": 5, "type": 702, "layer": 1, "x": 100, "y": 200}, {"aid": 6, "type": 702, "layer": 1, "x": 120, "y": 200},
           {"aid": 7, "type": 1293, "layer": 1, "x": 140, "y": 200}, {"aid": 8, "type": 702, "layer": 1, "x": 160, "y": 200},
           {"aid": 9, "type": 702, "layer": 2, "x": 200, "y": 200}, {"aid": 10, "type": 702, "layer": 2, "x": 220, "y": 200},
           {"aid": 11, "type": 1238, "layer": 2, "x": 240, "y": 200}, {"aid": 12, "type": 702, "layer": 2, "x": 260, "y": 200},
           {"aid": 13, "type": 702, "layer": 3, "x": 300, "y": 200}, {"aid": 14, "type": 702, "layer": 3, "x": 320, "y": 200},
           {"aid": 15, "type": 1236, "layer": 3, "x": 340, "y": 200}, {"aid": 16, "type": 702, "layer": 3, "x": 360, "y": 200},
           {"aid": 17, "type": 473, "layer": 4, "x": 500, "y": 20}, {"aid": 18, "type": 474, "layer": 4, "x": 540, "y": 20},
           {"aid": 19, "type": 701, "layer": 4, "x": 580, "y": 20},
           {"aid": 20, "type": 1212, "layer": 4, "x": 700, "y": 100},
           {"aid": 21, "type": 603, "layer": 4, "x": 760, "y": 20}, {"aid": 22, "type": 603, "layer": 4, "x": 800, "y": 20},
           {"aid": 23, "type": 604, "layer": 4, "x": 840, "y": 20}]}]
    })", true);
    return game;
}

// Counts the kill messages sent to one actor. The check on the arguments runs for every kill
// message in the log, whoever received it.
int kills(ScriptBench& bench, const std::shared_ptr<Actor>& to) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_KillPlayer"})) {
        // Adds the comparison as 0 or 1, matching on the actor's own ID rather than its type.
        n += r.id == to->ID;
        EXPECT_TRUE(r.value.isNull()) << "no arguments";
    }
    return n;
}

TEST(TouchKill, OnlyALivePlayerIsToldToDieOnEveryContactReported) {
    struct Case {
        const char* name;
        int other;
        // Brings the pair into the state under test. It runs after the first step, when the
        // behaviours are in place, and before the log is cleared.
        std::function<void(ScriptBench&, const std::shared_ptr<Actor>& hazard, const std::shared_ptr<Actor>& other)> before;
        // Kill messages expected for each reported contact, either 1 or 0.
        int perReport;
    };
    const auto nothing = [](ScriptBench&, const std::shared_ptr<Actor>&, const std::shared_ptr<Actor>&) {};
    // The second row shows that the group decides and not the type. The dead, dying and recycled
    // rows use the same player type as the first, so only the state differs. The last row builds
    // the behaviour's name from the hazard's type, for example "ActorEvents_505".
    const Case cases[] = {
        {"a live player", PLAYER, nothing, 1},
        {"another type of the Players group", OTHER_PLAYER, nothing, 1},
        {"a dead player", PLAYER, [](ScriptBench&, const auto&, const auto& p) { p->dead = true; }, 0},
        {"a dying player", PLAYER, [](ScriptBench&, const auto&, const auto& p) { p->dying = true; }, 0},
        {"a recycled player", PLAYER, [](ScriptBench&, const auto&, const auto& p) { ScriptActors::recycleActor(p); }, 0},
        {"a walker", WALKER, nothing, 0},
        {"a running figure", FIGURE, nothing, 0},
        {"the behaviour disabled", PLAYER,
         [](ScriptBench&, const auto& h, const auto&) { h->behaviors->disableBehavior("ActorEvents_" + std::to_string(h->typeID)); }, 0},
    };
    for (int hazardType : HAZARDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(hazardType) + " touched by " + c.name);
            // Each pairing gets its own bench, since the preparations kill, recycle or disable
            // actors that the next case needs intact.
            ScriptBench bench({.game = &level(), .scene = 3});
            bench.step();
            auto hazard = bench.actorOfType(hazardType);
            // Looked up before the preparation and held by pointer, so the recycled player can
            // still be handed to the contact below.
            auto other = bench.actorOfType(c.other);
            ASSERT_TRUE(hazard && other);
            c.before(bench, hazard, other);
            // Comes after the preparation, so whatever that step logged is not taken for an effect
            // of the contact.
            bench.log().clear();
            // Three separate reports with a step after each: a live player must get three
            // messages, which rules out a hazard that fires only once.
            for (int report = 0; report < 3; ++report) {
                // The bench reports the contact itself; the two actors stay far apart in the
                // level.
                bench.collide(hazard, other, {.top = true});
                bench.step();
            }
            EXPECT_EQ(kills(bench, other), 3 * c.perReport) << bench.log().text();
            // Nobody else hears it.
            EXPECT_EQ(bench.log().all({.kind = "message"}).size(), static_cast<std::size_t>(3 * c.perReport));
        }
    }
}

TEST(TouchKill, ARecordWithoutAnotherActorDoesNothing) {
    ScriptBench bench({.game = &level(), .scene = 3});
    bench.step();
    for (int hazardType : HAZARDS) {
        auto hazard = bench.actorOfType(hazardType);
        ASSERT_TRUE(hazard && hazard->collisionListeners);
        // Built by hand because the bench's collide() takes two actors. The other actor is left
        // unset, and the record goes straight to the hazard's listeners.
        auto record = std::make_shared<com::tessary::models::actor::Collision>();
        record->thisActor = hazard;
        com::tessary::Engine::invokeListeners2(hazard->collisionListeners, record);
    }
    auto trap = bench.actorOfType(TRAP);
    // For the trap neither actor is filled in.
    auto record = std::make_shared<com::tessary::models::actor::Collision>();
    com::tessary::Engine::invokeListeners2(trap->collisionListeners, record);
    // Checked once at the end for all the hazards: a message from any one of them would fail it.
    EXPECT_TRUE(bench.log().hasNone({.kind = "message"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    // A record without a figure must not use up the trap's single catch.
    EXPECT_TRUE(trap->getValue("ActorEvents_1212", "_CanHit").toBool());
}

TEST(TouchKill, OneHazardSitsOnePlaceLowerAndTheOthersAtTheBottom) {
    ScriptBench bench({.game = &level(), .scene = 3});
    bench.step();
    for (int hazardType : HAZARDS) {
        SCOPED_TRACE(hazardType);
        const auto view = ScriptBench::view(bench.actorOfType(hazardType));
        // Placed third means index 2 to begin with. Type 1293 moves down one place to 1, and the
        // other three go to 0, below both fillers.
        EXPECT_EQ(view.indexInLayer, hazardType == 1293 ? 1 : 0) << "placed third of four";
    }
}

// ---- the sand trap ----

TEST(SandTrap, CatchesTheFirstRunningFigureOnce) {
    // Goes through the trap's whole life on one bench: contacts it ignores, the catch, the second
    // sound 300 ms later, and a second figure that arrives too late. The order matters, because
    // after the catch the trap would ignore everyone.
    ScriptBench bench({.game = &level(), .scene = 3});
    bench.step();
    auto trap = bench.actorOfType(TRAP);
    const auto figures = bench.actorsOfType(FIGURE);
    // Two are needed: one to be caught and one to find the trap spent.
    ASSERT_EQ(figures.size(), 2u);
    // The player and other types pass.
    for (int type : {PLAYER, OTHER_FIGURE, WALKER}) bench.collide(trap, bench.actorOfType(type), {.top = true});
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    // This type has the "Sand R" animation as well, so keeping "Run R" shows that it was passed
    // over, not that it lacked the picture.
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(OTHER_FIGURE)).animation, "Run R");

    bench.step();
    // Taken just before the contact; both sounds are timed from here.
    const int caught = bench.time();
    bench.collide(trap, figures[0], {.top = true});
    // Checked without a step in between: the catch happens inside the contact report itself.
    EXPECT_EQ(ScriptBench::view(figures[0]).animation, "Sand R");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1224, .channel = 2, .time = caught}));
    EXPECT_FALSE(trap->getValue("ActorEvents_1212", "_CanHit").toBool());
    // The same figure touches again while the second sound is pending. The total at the end shows
    // that this started no second pair of sounds.
    bench.collide(trap, figures[0], {.top = true});
    // Ends 10 ms before the second sound is due; the step after the check reaches 300 ms.
    bench.run(290);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 1225}));
    bench.step();
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1225, .channel = 2, .time = caught + 300}));

    bench.collide(trap, figures[1], {.top = true});
    // Longer than the 300 ms between the sounds, so a second catch would have had time to play
    // both of them.
    bench.run(500);
    EXPECT_EQ(ScriptBench::view(figures[1]).animation, "Run R");
    // Counts the whole test: one 1224 and one 1225.
    EXPECT_EQ(bench.log().all({.kind = "sound"}).size(), 2u) << bench.log().text();
}

TEST(SandTrap, SpentDisabledOrGoneItStaysQuiet) {
    {
        SCOPED_TRACE("recycled within 300 ms");
        ScriptBench bench({.game = &level(), .scene = 3});
        bench.step();
        auto trap = bench.actorOfType(TRAP);
        bench.collide(trap, bench.actorOfType(FIGURE), {.top = true});
        // Inside the 300 ms wait: the first sound has been played and the second is still to come.
        bench.run(200);
        ScriptActors::recycleActor(trap);
        // Brings the time since the contact to 500 ms, past the moment the second sound was due.
        bench.run(300);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .id = 1224}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .id = 1225}));
    }
    // The first letter of each label picks the preparation below, so a label added here needs a
    // first letter of its own.
    for (const char* how : {"spent in the content", "disabled", "a recycled figure"}) {
        SCOPED_TRACE(how);
        ScriptBench bench({.game = &level(), .scene = 3});
        bench.step();
        auto trap = bench.actorOfType(TRAP);
        auto figure = bench.actorOfType(FIGURE);
        // Clears the flag by hand, as if the content had placed the trap already spent.
        if (how[0] == 's') trap->setValue("ActorEvents_1212", "_CanHit", rt::Dynamic(false));
        if (how[0] == 'd') trap->behaviors->disableBehavior("ActorEvents_1212");
        if (how[0] == 'a') ScriptActors::recycleActor(figure);
        bench.collide(trap, figure, {.top = true});
        // Covers the 300 ms wait too, so neither sound can come late and be missed.
        bench.run(400);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        // The pointer still gives the figure's animation after it was recycled, so this check
        // holds for the third case as well.
        EXPECT_EQ(ScriptBench::view(figure).animation, "Run R");
    }
}

}  // namespace

}  // namespace touch_kill_test
