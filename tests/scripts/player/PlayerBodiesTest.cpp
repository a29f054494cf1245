// The player's own script and the bodies its death leaves: "Restart" (one
// reload, one death, also from the pause menu), the riding value, the
// knocked-out body's timeline and its sinking events, the sand body, and
// what a damaged counter, a missing sound or a missing dust puff do.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace player_bodies_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Some of these ids are also spelled out in text further down, such as "ActorEvents_473",
// "ActorEvents_511" and the trace search for "476", so a change here must be carried there.
constexpr int PLAYER = 473, BODY = 511, SAND_BODY = 1222, DUST = 476, FLOOR = 700;
constexpr int LEVEL = 4;

// One level: the player, a floor, an old dust puff and the on-screen
// controls; the bodies are made by the tests as the death handling makes
// them. `missing` leaves one sound or actor type out.
std::string description(int missing) {
    using nlohmann::json;
    json sounds = json::array();
    for (int id : {513, 660, 786, 1224, 1225}) {
        // Sounds and actor types share the one `missing` number. That works because no id occurs
        // in both lists; a new id must keep them apart.
        if (id == missing) continue;
        sounds.push_back({{"id", id}, {"name", "Sound " + std::to_string(id)}, {"tone", {{"wave", "sine"}, {"frequency", 300 + id % 100}, {"seconds", 0.05}}}});
    }
    json behaviours = json::array();
    for (int id : {PLAYER, BODY, SAND_BODY}) {
        // The behaviour id is 20000 plus the type id, so 473 becomes 20473. The actor types below
        // use the same sum as their eventSnippetID, and the two must stay equal for the script to
        // be found.
        behaviours.push_back({{"id", 20000 + id}, {"name", "ActorEvents_" + std::to_string(id)}, {"classname", "scripts.ActorEvents_" + std::to_string(id)}, {"type", "actor"}});
    }
    json bodyAnimations = json::array();
    int aid = 0;
    // Ids follow the order of this list, from 0 for "1" to 9 for "Sand L". The tests compare
    // names, so a name changed here breaks them.
    for (const char* name : {"1", "2", "3", "4", "Drown R", "Drown L", "Lava R", "Lava L", "Sand R", "Sand L"}) {
        bodyAnimations.push_back({{"id", aid++}, {"name", name}, {"frameWidth", 16}, {"frameHeight", 16}});
    }
    json sprites = json::array({
        {{"id", 1}, {"name", "Figure"}, {"animations", json::array({{{"id", 0}, {"name", "Idle"}, {"frameWidth", 16}, {"frameHeight", 24}}})}},
        {{"id", 2}, {"name", "Body"}, {"animations", bodyAnimations}},
        {{"id", 3}, {"name", "Small"}, {"animations", json::array({{{"id", 0}, {"name", "1"}, {"frameWidth", 6}, {"frameHeight", 6}}})}},
        {{"id", 4}, {"name", "Floor"}, {"animations", json::array({{{"id", 0}, {"name", "1"}, {"frameWidth", 320}, {"frameHeight", 16}}})}},
    });
    struct Type {
        int id, sprite, group;
        bool script;
    };
    // Both bodies share sprite 2, and just the player and the two bodies have a script; the rest
    // are plain actors that the scripts create, recycle or touch.
    const Type types[] = {{PLAYER, 1, 0, true}, {BODY, 2, 3, true}, {SAND_BODY, 2, 3, true}, {DUST, 3, 6, false}, {FLOOR, 4, 1, false},
                          {486, 3, 6, false},   {488, 3, 6, false}, {490, 3, 6, false},       {612, 3, 6, false},  {1083, 3, 6, false}};
    json actorTypes = json::array();
    for (const Type& t : types) {
        if (t.id == missing) continue;
        json type = {{"id", t.id}, {"name", "Type " + std::to_string(t.id)}, {"sprite", t.sprite}, {"groupID", t.group},
                     {"bodyType", t.id == FLOOR ? 0 : 2}, {"fixedRotation", true}, {"ignoreGravity", true}};
        if (t.script) type["eventSnippetID"] = 20000 + t.id;
        actorTypes.push_back(type);
    }
    json placed = json::array();
    // Neither body is placed, so a body found in a test was made during it. The player comes first
    // in the list, which the drawing-order test relies on.
    const int placements[][3] = {{PLAYER, 100, 100}, {FLOOR, 0, 160}, {DUST, 40, 150}, {486, 0, 0}, {488, 10, 0}, {490, 20, 0}, {612, 30, 0}, {1083, 40, 0}};
    int n = 1;
    for (const auto& p : placements) {
        // A type left out above must not be placed either. The aid counter moves on only for
        // placed actors, so the ids stay without gaps: without dust, 486 takes aid 3.
        if (p[0] == missing) continue;
        placed.push_back({{"aid", n++}, {"type", p[0]}, {"layer", 1}, {"x", p[1]}, {"y", p[2]}});
    }
    json game = {
        {"config", {{"stageWidth", 320}, {"stageHeight", 180}, {"keys", {{"Restart", {"R"}}, {"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}, {"Space", {"SPACE"}}}}}},
        {"groups", json::array({{{"id", 6}, {"name", "Effects"}}})},
        {"sounds", sounds},
        {"behaviors", behaviours},
        {"sprites", sprites},
        {"actorTypes", actorTypes},
        {"scenes", json::array({{{"id", LEVEL}, {"name", "Level"}, {"width", 640}, {"height", 180},
                                 {"layers", json::array({{{"id", 0}, {"name", "Back"}, {"order", 0}}, {{"id", 1}, {"name", "Front"}, {"order", 1}}})},
                                 {"actors", placed}}})},
    };
    return game.dump();
}

// Builds each variant once and keeps it for the whole run, so tests share the content and must not
// change it. The default 0 matches no id and leaves nothing out. The folder sits behind a pointer,
// so its address stays valid for the benches when the map grows.
ContentFolder& level(int missing = 0) {
    static std::map<int, std::unique_ptr<ContentFolder>> games;
    auto& slot = games[missing];
    if (!slot) slot = std::make_unique<ContentFolder>(description(missing), true);
    return *slot;
}

// Converts whatever is stored, so a test that cares about the stored type or about null has to
// read the attribute itself.
double deaths(ScriptBench& bench) { return bench.engine().getGameAttribute("Death Counter").toFloat(); }

int tracesNaming(ScriptBench& bench, const std::string& text) {
    int n = 0;
    // Counts records that contain the text, not occurrences: a trace that names it twice adds 1.
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

// As the death handling makes a body: at a place on the back layer, then
// its facing.
std::shared_ptr<Actor> makeBody(int type, bool facingRight, double x = 100, double y = 100) {
    // The body's start-up has run by the time this helper returns: tests read the raised Death
    // Counter straight after it, without a step.
    auto body = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::BACK));
    // After a failed creation the null is handed back untouched, so that the caller can assert it.
    if (body) body->setActorValue("Facing Right?", rt::Dynamic(facingRight));
    return body;
}

// The two fade lengths are separate because they can differ: Restart uses 0.4 and 0.4, the
// knocked-out body 0.5 and 0.5, the sand body 1.0 and 0.4. The scene id must be the current
// level's, since this is a reload and not a move to another scene.
void expectReload(const testsupport::BenchRecord& sw, double leave, double enter) {
    EXPECT_TRUE(sw.reload);
    EXPECT_EQ(sw.id, LEVEL);
    EXPECT_EQ(sw.leave.kind, "FadeOutTransition");
    EXPECT_DOUBLE_EQ(sw.leave.seconds, leave);
    EXPECT_EQ(sw.leave.colour, 0u);
    EXPECT_EQ(sw.enter.kind, "FadeInTransition");
    EXPECT_DOUBLE_EQ(sw.enter.seconds, enter);
    EXPECT_EQ(sw.enter.colour, 0u);
}

// ---- Restart ----

TEST(PlayerRestart, ReloadsOnceWithShortFadesAndCountsTheDeath) {
    enum class How { Press, PressTwice, ReleaseOnly, InTransition, AfterDeath, Paused };
    struct Case {
        const char* name;
        std::optional<rt::Dynamic> before;
        How how;
        int reloads;
        double after;
    };
    // The counter stops at 999, and an absent one counts from zero, so the first death makes it 1.
    // Where no reload is expected, the counter must not move either.
    const Case cases[] = {
        {"5", rt::Dynamic(5), How::Press, 1, 6},
        {"999", rt::Dynamic(999), How::Press, 1, 999},
        {"absent", std::nullopt, How::Press, 1, 1},
        {"twice before the fade ends", rt::Dynamic(5), How::PressTwice, 1, 6},
        {"released only", rt::Dynamic(5), How::ReleaseOnly, 0, 5},
        {"during a transition", rt::Dynamic(5), How::InTransition, 0, 5},
        {"after the player died", rt::Dynamic(5), How::AfterDeath, 0, 5},
        {"with the pause menu open", rt::Dynamic(5), How::Paused, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A step is 10 ms, so after the one step below a fade of 0.5 s is still running when the
        // key is pressed.
        BenchSetup setup{.game = &level(), .scene = LEVEL, .enterFade = c.how == How::InTransition ? 0.5 : 0};
        // With no value the attribute is left unset, which is not the same as storing a null or a
        // 0.
        if (c.before) setup.attributes.emplace_back("Death Counter", *c.before);
        ScriptBench bench(setup);
        bench.step();
        // Recycles the level's one player, and the script that listens for Restart goes with it.
        if (c.how == How::AfterDeath) ScriptActors::recycleActor(bench.actorOfType(PLAYER));
        if (c.how == How::Paused) {
            bench.pause();
            ASSERT_TRUE(bench.engine().isPaused());
        }
        if (c.how == How::InTransition) {
            ASSERT_TRUE(bench.engine().isTransitioning());
        }
        // Read before the step, because the switch is expected to carry the time at which that
        // step began.
        const int pressed = bench.time();
        if (c.how == How::ReleaseOnly) {
            bench.release("Restart");
        } else {
            bench.press("Restart");
        }
        bench.step();
        if (c.reloads > 0) {
            const auto* sw = bench.log().find({.kind = "switch"});
            ASSERT_TRUE(sw) << bench.log().text();
            EXPECT_EQ(sw->time, pressed) << "in the step that saw the press";
            expectReload(*sw, 0.4, 0.4);
            EXPECT_EQ(deaths(bench), c.after) << "counted in the same step";
            // Checked in every case that reloads, but it matters for the paused one: the restart
            // has to lift the pause itself.
            EXPECT_FALSE(bench.engine().isPaused());
        }
        if (c.how == How::PressTwice) {
            // The release makes the second press a new one. It comes 40 ms after the first, well
            // inside the 400 ms fade, so a second switch or a second count would show.
            bench.release("Restart");
            bench.step(3);
            bench.press("Restart");
            bench.step(3);
        }
        bench.step(20);
        EXPECT_EQ(static_cast<int>(bench.log().all({.kind = "switch"}).size()), c.reloads) << bench.log().text();
        if (c.before || c.reloads) {
            EXPECT_EQ(deaths(bench), c.after);
        } else {
            EXPECT_TRUE(bench.engine().getGameAttribute("Death Counter").isNull());
        }
    }
}

TEST(PlayerRestart, FromThePauseMenuTheReloadedLevelRunsItsTimers) {
    ScriptBench bench({.game = &level(), .scene = LEVEL});
    bench.step();
    bench.pause();
    bench.press("Restart");
    bench.step();
    ASSERT_TRUE(bench.log().has({.kind = "switch"}));
    // The two fades of 0.4 s take about 80 steps. The limit of 300 keeps a transition that never
    // ends from hanging the test, and the assertion after the loop reports it.
    for (int i = 0; i < 300 && bench.engine().isTransitioning(); ++i) bench.step();
    ASSERT_FALSE(bench.engine().isTransitioning());
    ASSERT_TRUE(bench.actorOfType(PLAYER)) << "the new level's player";
    int firedAt = -1;
    const int started = bench.time();
    // The closure holds references to locals of this test, so it must run before the test returns;
    // the 30 steps below cover 300 ms against its delay of 200.
    Script::runLater(200, rt::makeClosure("test.timer", 1, [&bench, &firedAt](std::vector<rt::Dynamic>&) {
        firedAt = bench.time();
        return rt::Dynamic();
    }), nullptr);
    bench.step(30);
    // A pause carried over into the reloaded level would hold the timer back, and firedAt would
    // still be -1.
    EXPECT_EQ(firedAt, started + 200);
}

// ---- riding ----

TEST(PlayerRiding, AirAndMoveKeysClearRidingRockAndTheAirTakesTheFriction) {
    struct Case {
        const char* name;
        rt::Dynamic onGround;
        const char* held;  // null: none
        bool ridingAfter;
        bool frictionGone;
    };
    // Just true and the text "true" count as standing on the ground; null and other text count as
    // air. A held key clears the riding value but leaves the friction, so the two results are
    // listed apart.
    const Case cases[] = {
        {"on ground", rt::Dynamic(true), nullptr, true, false},
        {"on ground as text", rt::Dynamic("true"), nullptr, true, false},
        {"in the air", rt::Dynamic(false), nullptr, false, true},
        {"unknown", rt::Dynamic(), nullptr, false, true},
        {"other text", rt::Dynamic("yes"), nullptr, false, true},
        {"on ground holding Left", rt::Dynamic(true), "Left", false, false},
        {"on ground holding Right", rt::Dynamic(true), "Right", false, false},
        {"on ground holding Space", rt::Dynamic(true), "Space", false, false},
        {"on ground holding Up", rt::Dynamic(true), "Up", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &level(), .scene = LEVEL, .physicsMode = 0});
        bench.step();
        auto player = bench.actorOfType(PLAYER);
        ASSERT_TRUE(player);
        // A friction other than 0, so that both losing it and keeping it can be seen.
        player->setFriction(0.5);
        player->setActorValue("RidingRock", rt::Dynamic(true));
        player->setActorValue("On Ground?", c.onGround);
        if (c.held) bench.press(c.held);
        bench.step();
        const rt::Dynamic riding = player->getActorValue("RidingRock");
        // The type is checked first because a value that was removed could otherwise pass for
        // false.
        EXPECT_TRUE(riding.isBool());
        EXPECT_EQ(riding.toBool(), c.ridingAfter);
        EXPECT_NEAR(player->getFriction(), c.frictionGone ? 0 : 0.5, 1e-6);
        // Never set back.
        player->setActorValue("On Ground?", rt::Dynamic(true));
        if (c.held) bench.release(c.held);
        // The player is on the ground with no key held, where nothing gets cleared, so a change in
        // these steps could only come from the script restoring a value.
        bench.step(2);
        EXPECT_EQ(player->getActorValue("RidingRock").toBool(), c.ridingAfter);
        EXPECT_NEAR(player->getFriction(), c.frictionGone ? 0 : 0.5, 1e-6);
    }
}

TEST(PlayerScript, ThePlayerIsDrawnOverItsLayerAndADisabledScriptDoesNothing) {
    ScriptBench bench({.game = &level(), .scene = LEVEL, .attributes = {{"Death Counter", 2}}});
    bench.step();
    auto player = bench.actorOfType(PLAYER);
    ASSERT_TRUE(player);
    const auto view = ScriptBench::view(player);
    // These actors share the player's layer and are listed after it in the placements, so its
    // higher index comes from its script and not from the order of creation.
    for (int type : {FLOOR, DUST, 486, 1083}) EXPECT_GT(view.indexInLayer, ScriptBench::view(bench.actorOfType(type)).indexInLayer) << type;

    player->behaviors->disableBehavior("ActorEvents_473");
    // Riding in the air would be cleared by an enabled script, and the press would reload and
    // count, so the three checks below cover both of its jobs.
    player->setActorValue("RidingRock", rt::Dynamic(true));
    player->setActorValue("On Ground?", rt::Dynamic(false));
    bench.press("Restart");
    bench.step(5);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_EQ(deaths(bench), 2);
    EXPECT_TRUE(player->getActorValue("RidingRock").toBool());
}

// ---- the knocked-out body ----

TEST(KnockedOutBody, FreezesFallsLandsInDustAndReloads) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        ScriptBench bench({.game = &level(), .scene = LEVEL, .attributes = {{"Death Counter", 3}}});
        bench.step();
        bench.log().clear();
        const int died = bench.time();
        auto player = bench.actorOfType(PLAYER);
        // The body is made while the player is still alive and takes its place from it. This order
        // is also why PLAYER comes last in the recycled list below.
        auto body = makeBody(BODY, right, player->getX(), player->getY());
        ScriptActors::recycleActor(player);
        ASSERT_TRUE(body);

        EXPECT_EQ(deaths(bench), 4);
        for (int type : {486, 488, 490, 612}) EXPECT_TRUE(bench.actorsOfType(type).empty()) << type;
        std::vector<int> recycled;
        for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
        // Compared as a list, so the order counts too: 612 goes before 490. The placed 1083 is not
        // among them and must survive.
        EXPECT_EQ(recycled, (std::vector<int>{486, 488, 612, 490, PLAYER}));
        EXPECT_TRUE(bench.actorOfType(1083));
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 513, .channel = 2, .time = died}));
        const auto* shake = bench.log().find({.kind = "shake"});
        ASSERT_TRUE(shake);
        EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.025);
        EXPECT_DOUBLE_EQ(shake->seconds, 0.1);
        EXPECT_EQ(body->getXVelocity(), 0);
        EXPECT_EQ(body->getYVelocity(), 0);

        // Frozen: a contact below does not land it yet.
        const double y0 = body->getY(false);
        auto floor = bench.actorOfType(FLOOR);
        // Brings the time to 290 ms after the death, one step short of the 300 ms at which the
        // body starts to fall, so the contact below still meets a frozen body.
        bench.run(290);
        EXPECT_DOUBLE_EQ(body->getY(false), y0);
        bench.collide(body, floor, {.bottom = true});
        EXPECT_TRUE(bench.actorsOfType(DUST).size() == 1u) << "only the old puff";
        bench.step();
        EXPECT_EQ(bench.time(), died + 300);
        EXPECT_EQ(body->getYVelocity(), 12);
        EXPECT_TRUE(body->getValue("ActorEvents_511", "_Killed").toBool());

        // Contacts on other sides do not land it.
        bench.collide(body, floor, {.top = true, .left = true, .right = true});
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = DUST}).size(), 0u);

        // Moves the body away from where it was made, so the dust must take its position from the
        // landing place and not from the place of death.
        body->setX(120);
        body->setY(130);
        bench.log().clear();
        bench.collide(body, floor, {.bottom = true});
        EXPECT_EQ(ScriptBench::view(body).animation, right ? "2" : "4");
        const auto made = bench.log().all({.kind = "actor", .action = "created", .id = DUST});
        ASSERT_EQ(made.size(), 3u) << bench.log().text();
        // For a body 16 wide and 16 high, the dust starts at x = 120 + 8 - 1 = 127 facing right or
        // 124 facing left, and at y = 130 + 16 - 2 = 144.
        const double dustX = 120 + body->getWidth() / 2 + (right ? -1 : -4);
        const double dustY = 130 + body->getHeight() - 2;
        for (const auto& r : made) {
            EXPECT_DOUBLE_EQ(r.x, dustX);
            EXPECT_DOUBLE_EQ(r.y, dustY);
            // The dust goes to the top layer although the body itself was made on the back layer.
            EXPECT_EQ(r.layer, bench.engine().getTopLayer());
        }
        auto puffs = bench.actorsOfType(DUST);
        // Relies on the bench listing the placed puff first and the new ones in order of creation,
        // since the speeds below are matched by index.
        puffs.erase(puffs.begin());  // the old puff
        ASSERT_EQ(puffs.size(), 3u);
        // Facing left mirrors the signs and keeps the sizes.
        const std::vector<double> speeds = right ? std::vector<double>{-2, 2, 1} : std::vector<double>{2, -2, -1};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(puffs[i]->getXVelocity(), speeds[i]);
            // The upward speed is random, so either value passes here; the seed test below shows
            // that both occur.
            const double vy = puffs[i]->getYVelocity();
            EXPECT_TRUE(vy == 0 || vy == -1) << vy;
        }
        // A second floor contact: no more dust.
        bench.collide(body, floor, {.bottom = true});
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = DUST}).size(), 3u);
        // Held down.
        body->setYVelocity(0);
        bench.step();
        EXPECT_EQ(body->getYVelocity(), 12);

        // By now 310 ms have passed, so this runs 1100 - 310 - 10 = 780 ms and ends at 1090, the
        // last step before the reload is due.
        bench.run(1100 - (bench.time() - died) - 10);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        bench.step();
        const auto* sw = bench.log().find({.kind = "switch"});
        ASSERT_TRUE(sw) << bench.log().text();
        EXPECT_EQ(sw->time, died + 1100);
        expectReload(*sw, 0.5, 0.5);
        // The death was counted at the start of the body, so the reload must not count it again.
        EXPECT_EQ(deaths(bench), 4);
    }
}

TEST(KnockedOutBody, DustPuffsRiseByOneOrNotAtAll) {
    std::set<double> seen;
    // Twelve seeds with three puffs each give 36 draws, enough to expect both speeds. Index 0 is
    // skipped because it is the placed puff. If no dust were made the set would stay empty and the
    // test would fail.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        ScriptBench bench({.game = &level(), .scene = LEVEL, .seed = seed});
        bench.step();
        auto body = makeBody(BODY, true);
        bench.run(300);
        bench.collide(body, bench.actorOfType(FLOOR), {.bottom = true});
        auto puffs = bench.actorsOfType(DUST);
        for (std::size_t i = 1; i < puffs.size(); ++i) seen.insert(puffs[i]->getYVelocity());
    }
    EXPECT_EQ(seen, (std::set<double>{-1, 0}));
}

TEST(KnockedOutBody, StartsUpOnceAndARecycledBodyReloadsNothing) {
    {
        SCOPED_TRACE("init again");
        ScriptBench bench({.game = &level(), .scene = LEVEL, .attributes = {{"Death Counter", 3}}});
        bench.step();
        auto body = makeBody(BODY, true);
        bench.log().clear();
        // A repeated init must neither count again, which would give 5, nor play the sound again,
        // nor start a second timeline, which would show as a second switch within the 1200 ms.
        body->shout("init", nullptr);
        EXPECT_EQ(deaths(bench), 4);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        bench.run(1200);
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    }
    {
        SCOPED_TRACE("recycled before 300 ms");
        ScriptBench bench({.game = &level(), .scene = LEVEL});
        bench.step();
        auto body = makeBody(BODY, true);
        bench.run(200);
        ScriptActors::recycleActor(body);
        // Runs to 1700 ms, past both the fall at 300 and the reload at 1100, so a timer that
        // outlived the body would have fired.
        bench.run(1500);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_FALSE(body->getValue("ActorEvents_511", "_Killed").toBool());
    }
}

TEST(KnockedOutBody, TheFirstSinkingEventChangesItsLookOnce) {
    struct Case {
        const char* event;
        bool right;
        int sound;
        const char* animation;
        const char* value;
    };
    // Sand has its own sound and look but sets the same actor value as water, "Drowned"; lava sets
    // "Lava".
    const Case cases[] = {
        {"_customEvent_Drown", true, 660, "Drown R", "Drowned"}, {"_customEvent_Drown", false, 660, "Drown L", "Drowned"},
        {"_customEvent_Lava", false, 786, "Lava L", "Lava"},     {"_customEvent_Lava", true, 786, "Lava R", "Lava"},
        {"_customEvent_Sand", true, 1225, "Sand R", "Drowned"},  {"_customEvent_Sand", false, 1225, "Sand L", "Drowned"},
    };
    const char* events[] = {"_customEvent_Drown", "_customEvent_Lava", "_customEvent_Sand"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.right ? " right" : " left"));
        ScriptBench bench({.game = &level(), .scene = LEVEL});
        bench.step();
        auto body = makeBody(BODY, c.right);
        bench.run(300);  // falling
        ASSERT_EQ(body->getYVelocity(), 12);
        bench.log().clear();
        // Burn and Elec must leave a falling body alone: no sound, the same animation, and still
        // falling at 12.
        body->shout("_customEvent_Burn", nullptr);
        body->shout("_customEvent_Elec", nullptr);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_EQ(ScriptBench::view(body).animation, "1");
        EXPECT_EQ(body->getYVelocity(), 12);

        body->shout(c.event, nullptr);
        const auto sounds = bench.log().all({.kind = "sound", .action = "play"});
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].id, c.sound);
        EXPECT_EQ(sounds[0].channel, 2);
        EXPECT_EQ(ScriptBench::view(body).animation, c.animation);
        EXPECT_TRUE(body->getActorValue(c.value).toBool());
        EXPECT_EQ(body->getYVelocity(), 0);
        EXPECT_TRUE(body->getValue("ActorEvents_511", "_Drowned").toBool());

        // Sends all three, including the one already handled, so neither a repeat nor a different
        // sinking event may replace the first look.
        for (const char* again : events) body->shout(again, nullptr);
        EXPECT_EQ(bench.log().all({.kind = "sound"}).size(), 1u);
        EXPECT_EQ(ScriptBench::view(body).animation, c.animation);
        EXPECT_EQ(body->getYVelocity(), 0);
    }
}

// ---- the sand body ----

TEST(SandBody, ClearsDustAndControlsSoundsTwiceAndReloadsAfterHalfASecond) {
    ScriptBench bench({.game = &level(), .scene = LEVEL, .attributes = {{"Death Counter", 3}}});
    bench.step();
    bench.log().clear();
    const int died = bench.time();
    auto body = makeBody(SAND_BODY, true);
    ASSERT_TRUE(body);
    std::vector<int> recycled;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
    // Unlike the knocked-out body, this one also removes the old dust, and does so first.
    EXPECT_EQ(recycled, (std::vector<int>{DUST, 486, 488, 612, 490}));
    EXPECT_TRUE(bench.actorOfType(1083));
    EXPECT_EQ(deaths(bench), 4);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1224, .channel = 2, .time = died}));
    bench.run(300);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1225, .channel = 2, .time = died + 300}));
    // 300 + 190 = 490 ms, one step short of the reload at 500.
    bench.run(190);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    bench.step();
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << bench.log().text();
    EXPECT_EQ(sw->time, died + 500);
    expectReload(*sw, 1.0, 0.4);
    body->shout("init", nullptr);
    EXPECT_EQ(deaths(bench), 4) << "once";
}

TEST(SandBody, RecycledAt200MsItPlaysNoSecondSoundAndReloadsNothing) {
    ScriptBench bench({.game = &level(), .scene = LEVEL});
    bench.step();
    auto body = makeBody(SAND_BODY, false);
    bench.run(200);
    ScriptActors::recycleActor(body);
    // Ends at 1200 ms, past the second sound at 300 and the reload at 500, both of which the
    // recycled body must have dropped.
    bench.run(1000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play", .id = 1225}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

// ---- bad input ----

TEST(DeathBodiesBadInput, ADamagedCounterCountsAsZeroWithOneTrace) {
    // Text, two numbers that are not finite, and a bool. Each is taken as 0, so one death makes
    // the counter 1.
    const rt::Dynamic damaged[] = {rt::Dynamic("lots"), rt::Dynamic(std::numeric_limits<double>::quiet_NaN()),
                                   rt::Dynamic(std::numeric_limits<double>::infinity()), rt::Dynamic(true)};
    enum Way { RESTART, BODY_511, BODY_1222 };
    for (Way way : {RESTART, BODY_511, BODY_1222}) {
        for (const rt::Dynamic& value : damaged) {
            SCOPED_TRACE(std::to_string(way) + " " + value.toString());
            ScriptBench bench({.game = &level(), .scene = LEVEL, .attributes = {{"Death Counter", value}}});
            bench.step();
            if (way == RESTART) {
                bench.press("Restart");
                bench.step();
            } else {
                // No step is needed here, because the body counts the death in its start-up.
                makeBody(way == BODY_511 ? BODY : SAND_BODY, true);
            }
            const rt::Dynamic after = bench.engine().getGameAttribute("Death Counter");
            // Checks that a number was stored, so that a true left in place cannot pass for 1.
            EXPECT_TRUE(after.isFloat() || after.isInt()) << after.toString();
            EXPECT_EQ(after.toFloat(), 1);
            EXPECT_EQ(tracesNaming(bench, "Death Counter"), 1) << bench.log().text(true);
        }
    }
}

TEST(DeathBodiesBadInput, AMissingSoundIsTracedOnceAndTheRestRuns) {
    struct Case {
        int sound;
        int body;
        const char* event;  // sent after the start-up; null: none
    };
    const Case cases[] = {{513, BODY, nullptr}, {660, BODY, "_customEvent_Drown"}, {1225, BODY, "_customEvent_Sand"},
                          {1224, SAND_BODY, nullptr}, {1225, SAND_BODY, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.body) + " without " + std::to_string(c.sound));
        ScriptBench bench({.game = &level(c.sound), .scene = LEVEL});
        bench.step();
        auto body = makeBody(c.body, true);
        if (c.event) {
            // Sent right after the start-up, while the body is still frozen, whereas the sinking
            // test above waits until it falls.
            body->shout(c.event, nullptr);
            EXPECT_EQ(body->getYVelocity(), 0) << "the event ran on";
            EXPECT_NE(ScriptBench::view(body).animation, "1");
        }
        // Long enough for both timelines, 1100 ms for the knocked-out body and 500 for the sand
        // body, so the single switch shows that a missing sound stops neither.
        bench.run(1200);
        EXPECT_EQ(tracesNaming(bench, "sound " + std::to_string(c.sound)), 1) << bench.log().text(true);
        EXPECT_EQ(deaths(bench), 1);
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    }
}

TEST(DeathBodiesBadInput, WithoutDustTheLandingIsTracedAndGoesOn) {
    ScriptBench bench({.game = &level(DUST), .scene = LEVEL});
    bench.step();
    auto body = makeBody(BODY, false);
    bench.run(300);
    bench.collide(body, bench.actorOfType(FLOOR), {.bottom = true});
    EXPECT_EQ(ScriptBench::view(body).animation, "4");
    EXPECT_TRUE(body->getValue("ActorEvents_511", "_DeadDown").toBool());
    // At least one, since a landing tries to make three puffs and the test leaves open how many of
    // them are traced.
    EXPECT_GE(tracesNaming(bench, "476"), 1) << bench.log().text(true);
    // 300 + 800 brings the time to exactly 1100 ms, when the reload is due, so a shorter run would
    // miss it.
    bench.run(800);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
}

}  // namespace

}  // namespace player_bodies_test
