// The laser cannon's rhythm, the shot's flight, mirror turns and player
// hit, and the electric ball's bounces, on small scenes built from the
// pack's behaviour definitions (content/game/behaviours/lasers.json).
// Contacts are handed in by the bench; the groups meet nothing by
// themselves, so only those contacts happen.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace laser_hazards_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using nlohmann::json;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Type ids. The content here gives the cannon nothing but its Shoot Time, so the shot 977 and the
// marker 910 are not named to it by these scenes; their numbers have to agree with the pack's
// behaviours.
constexpr int CANNON = 40, QUICK_CANNON = 41, BALL = 42, STILL_BALL = 43, WALL = 44, PLAYER = 473;
constexpr int SHOT = 977, MARKER = 910;
// The mirrors differ in nothing but their type id here: they share sprite, size and group, so the
// id decides which two directions one of them turns.
constexpr int MIRRORS[] = {966, 968, 970, 972};
constexpr int CANNON_SCENE = 1, QUICK_SCENE = 2, SHOT_SCENE = 3, BALL_SCENE = 4, STILL_BALL_SCENE = 5;
// Values are read and behaviours switched off by these names, while the types attach them by id
// (544, 554 and 507). Both must agree with lasers.json.
const std::string SHOT_BEHAVIOUR = "Laser Shot Movement", CANNON_BEHAVIOUR = "Laser Shooter Cannon Behavior",
                  BALL_BEHAVIOUR = "Electric Ball Movement";
// Room for float rounding: a velocity of 6.8 held as a float differs from the double 6.8 by far
// less than this.
constexpr double EPS = 1e-4;

// Reads the definitions from the source tree, so the tests run on the pack's own values. It throws
// because a gtest ASSERT cannot be used in a function that returns a value; broken JSON throws
// from the parser as well.
json packBehaviours() {
    std::ifstream in(std::string(BK_SOURCE_DIR) + "/content/game/behaviours/lasers.json");
    if (!in) throw std::runtime_error("cannot read content/game/behaviours/lasers.json");
    return json::parse(in)["behaviors"];
}

json sprite(int id, json animations) { return {{"id", id}, {"name", "Sprite " + std::to_string(id)}, {"animations", animations}}; }
json frame(int id, const std::string& name, int w, int h) {
    return {{"id", id}, {"name", name}, {"frameWidth", w}, {"frameHeight", h}, {"durations", {100}}};
}
// Body type 1 is kinematic: the actors keep the velocity their behaviour sets, and no contact
// pushes them. That is why a test can read exact speeds; tileWalls changes it to 2 for its ball.
json type(int id, int spriteID, int group, json behaviours = json::array()) {
    return {{"id", id},          {"name", "Type " + std::to_string(id)}, {"sprite", spriteID}, {"groupID", group},
            {"bodyType", 1},     {"fixedRotation", true},                {"ignoreGravity", true}, {"behaviors", behaviours}};
}
// json::array is spelled out because a braced list of name and value pairs becomes an object,
// while a type's behaviours have to be a list, here of one entry.
json attach(int behaviour, json values = json::object()) { return json::array({{{"id", behaviour}, {"enabled", true}, {"values", values}}}); }
json place(int aid, int typeID, double x, double y) { return {{"aid", aid}, {"type", typeID}, {"layer", 0}, {"x", x}, {"y", y}}; }
// One layer with the id 0, the same id that place() gives its actors, and no gravity, so speeds
// change through the behaviours alone.
json scene(int id, json actors) {
    return {{"id", id}, {"name", "Scene " + std::to_string(id)}, {"width", 640}, {"height", 480}, {"gravityY", 0},
            {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}}, {"actors", actors}};
}

// With the shot and the marker or without them (content that lacks them).
std::string describe(bool shotTypes) {
    // The two cannons differ in Shoot Time and the two balls in "Can Hit?", so a difference in
    // what they do comes from that one value. Direction 2 is left.
    json types = json::array({type(CANNON, 1, 5, attach(554, {{"Shoot Time", 1.0}})), type(QUICK_CANNON, 1, 5, attach(554, {{"Shoot Time", 0.5}})),
                              type(BALL, 4, 5, attach(507, {{"Direction", 2}})), type(STILL_BALL, 4, 5, attach(507, {{"Direction", 2}, {"Can Hit?", false}})),
                              type(WALL, 5, 1), type(PLAYER, 6, 0)});
    // Without these two types the cannon's attempts to make a shot and a marker find nothing,
    // which is the case WithoutTheShotAndMarkerTypesItStillSoundsInRhythm runs.
    if (shotTypes) {
        types.push_back(type(SHOT, 2, 5, attach(544)));
        types.push_back(type(MARKER, 3, 6));
    }
    // The mirrors carry no behaviour of their own: the turning is done by the shot's.
    for (int m : MIRRORS) types.push_back(type(m, 5, 9));
    // The expected positions depend on these sizes: the cannon's 16 px width gives the shot's
    // start, and the marker's 32 x 4 its offset from the centre it is put on. A changed size moves
    // those numbers.
    json sprites = {sprite(1, {frame(0, "1", 16, 16), frame(1, "2", 16, 16)}),
                    sprite(2, {frame(0, "Right", 8, 4), frame(1, "Up", 4, 8), frame(2, "Down", 4, 8), frame(3, "Left", 8, 4)}),
                    sprite(3, {frame(0, "1", 32, 4)}),
                    sprite(4, {frame(0, "1", 8, 8)}),
                    sprite(5, {frame(0, "1", 16, 16)}),
                    sprite(6, {frame(0, "1", 16, 24)})};
    // The mirrors stand 60 px apart, so a shot set onto one of them is clear of the others. The
    // scene of the still ball has no player, and BallGround's player is null there.
    json scenes = {scene(CANNON_SCENE, {place(1, CANNON, 100, 60)}),
                   scene(QUICK_SCENE, {place(1, QUICK_CANNON, 100, 60)}),
                   scene(SHOT_SCENE, {place(1, 966, 200, 100), place(2, 968, 200, 40), place(3, 970, 260, 100), place(4, 972, 260, 40),
                                      place(5, PLAYER, 20, 120)}),
                   scene(BALL_SCENE, {place(1, BALL, 150, 80), place(2, WALL, 20, 80), place(3, WALL, 280, 80), place(4, PLAYER, 150, 140)}),
                   scene(STILL_BALL_SCENE, {place(1, STILL_BALL, 150, 80), place(2, WALL, 20, 80)})};
    // No pair of groups is listed as colliding, so what a test does not hand in through collide()
    // does not happen. tileWalls lists a pair because it wants real contacts.
    json game = {{"config", {{"keys", {{"Left", {"LEFT"}}}}}},
                 {"groups", {{{"id", 5}, {"name", "Hazards"}}, {{"id", 6}, {"name", "Effects"}}, {{"id", 9}, {"name", "Mirrors"}}}},
                 {"sounds", {{{"id", 989}, {"name", "Laser"}, {"tone", {{"wave", "sine"}, {"frequency", 294}, {"seconds", 0.12}}}}}},
                 {"behaviors", packBehaviours()},
                 {"sprites", sprites},
                 {"actorTypes", types},
                 {"scenes", scenes}};
    return game.dump();
}

// Built at the first call and shared by the tests after it; the benches keep a pointer to it, so
// it has to outlive them. An exception while building surfaces in the calling test, not before
// main.
ContentFolder& lasers() {
    static ContentFolder game(describe(true), true);
    return game;
}

// Works on the scene that is running, so a ScriptBench must exist first. The cast passes on a null
// if no actor was made.
std::shared_ptr<Actor> makeShot(double x, double y) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(SHOT), x, y, 0));
}

// Positive y is down: a shot with the direction "Down" has a vy of 6.8.
double vx(const std::shared_ptr<Actor>& a) { return a->getXVelocity(); }
double vy(const std::shared_ptr<Actor>& a) { return a->getYVelocity(); }

// ---- the cannon ----

// Shot times, the animations between them, and where each shot starts.
TEST(LaserCannon, ChargesFiresAndRestsInItsRhythm) {
    // Shoot Time is the rest between a shot and the next charge; the charge is 800 ms for both.
    // With 1.0 a shot at 800 gives a rest until 800 + 1000 - 10 = 1790 and the next shot at 1790 +
    // 800 - 10 = 2580. With 0.5 the rest ends at 1290 and the shot comes at 2080. The first charge
    // loses no step, hence the even 800.
    struct Case {
        int scene;
        std::vector<int> shots;  // ms
        std::vector<std::pair<int, std::string>> animations;  // from ms on
    };
    // A timer started in a timer's action is counted in the walk that
    // started it, so every later wait is one step shorter than written.
    const Case cases[] = {
        {CANNON_SCENE, {800, 2580, 4360}, {{0, "2"}, {800, "1"}, {1790, "2"}, {2580, "1"}, {3570, "2"}, {4360, "1"}}},
        {QUICK_SCENE, {800, 2080, 3360}, {{0, "2"}, {800, "1"}, {1290, "2"}, {2080, "1"}, {2570, "2"}, {3360, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = &lasers(), .scene = c.scene});
        auto cannon = bench.actorOfType(c.scene == CANNON_SCENE ? CANNON : QUICK_CANNON);
        ASSERT_TRUE(cannon);
        // Index of the animation due at present. The list starts at 0 ms and is sorted by time, so
        // the index only moves forward.
        std::size_t next = 0;
        EXPECT_EQ(cannon->getAnimation(), "2");
        // Goes 100 ms beyond the last entry, so the animation after the last shot is looked at
        // too, and stops well before another shot is due.
        while (bench.time() < c.animations.back().first + 100) {
            bench.step();
            while (next + 1 < c.animations.size() && bench.time() >= c.animations[next + 1].first) ++next;
            // Checked after every step, and an ASSERT, so that a rhythm out of place reports its
            // first wrong time instead of hundreds that follow from it.
            ASSERT_EQ(cannon->getAnimation(), c.animations[next].second) << "at " << bench.time();
        }
        // No action is named in the match, so a recycled shot would count as well. The equal sizes
        // therefore also say that no shot has gone yet.
        const auto created = bench.log().all({.kind = "actor", .id = SHOT});
        ASSERT_EQ(created.size(), c.shots.size()) << bench.log().text();
        const auto sounds = bench.log().all({.kind = "sound", .action = "play", .id = 989, .channel = 3});
        ASSERT_EQ(sounds.size(), c.shots.size());
        const auto markers = bench.log().all({.kind = "actor", .id = MARKER});
        ASSERT_EQ(markers.size(), c.shots.size());
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            EXPECT_EQ(created[i].time, c.shots[i]);
            // 100 + 16: the shot starts at the cannon's right edge, level with its top.
            EXPECT_EQ(created[i].x, 116);
            EXPECT_EQ(created[i].y, 60);
            EXPECT_EQ(sounds[i].time, c.shots[i]);
            EXPECT_EQ(markers[i].time, c.shots[i]);
        }
        // Each shot was sent right.
        EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Right"}).size(), c.shots.size());
        // A new shot points up until told otherwise, so flying right shows that the cannon's shout
        // reached it.
        for (const auto& shot : bench.actorsOfType(SHOT)) {
            EXPECT_EQ(shot->getAnimation(), "Right");
            EXPECT_NEAR(vx(shot), 6.8, EPS);
            EXPECT_EQ(vy(shot), 0);
        }
        // The muzzle marker, 32 x 4, centred 12 px right of the cannon's centre (108, 68).
        for (const auto& marker : bench.actorsOfType(MARKER)) {
            // 108 + 12 - 16 = 104 for the left edge, and 68 - 2 = 66 for the top.
            EXPECT_EQ(marker->getX(), 104);
            EXPECT_EQ(marker->getY(), 66);
        }
    }
}

TEST(LaserCannon, RecycledOrDisabledItFiresNoMore) {
    struct Case {
        const char* name;
        int at;  // ms
        bool recycle;
        int reenableAt;  // ms, 0: never
        std::vector<int> shots;
    };
    // A pending shot dies with a recycled cannon but not with a disabled behaviour: disabled at
    // 2000, it still fires at 2580. The next charge, due at 3570, does need the behaviour enabled.
    // Enabled again at 3000 the rhythm goes on every 1780 ms (4360, 6140, 7920); enabled at 4000
    // it is too late, and nothing starts it again.
    const Case cases[] = {
        {"recycled while resting", 1000, true, 0, {800}},
        {"recycled while charging", 2000, true, 0, {800}},
        {"disabled while charging", 2000, false, 0, {800, 2580}},
        {"disabled while charging, enabled after the next charge was due", 2000, false, 4000, {800, 2580}},
        {"disabled and enabled again before the next charge", 2000, false, 3000, {800, 2580, 4360, 6140, 7920}},
        {"disabled while resting", 1000, false, 0, {800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &lasers(), .scene = CANNON_SCENE});
        auto cannon = bench.actorOfType(CANNON);
        while (bench.time() < 8000) {
            bench.step();
            // Equality is enough because time moves in steps of 10 ms and the times in the table
            // are multiples of 10.
            if (bench.time() == c.at) {
                if (c.recycle)
                    ScriptActors::recycleActor(cannon);
                else
                    cannon->behaviors->disableBehavior(CANNON_BEHAVIOUR);
            }
            // The cases that recycle have 0 here, so a recycled cannon is not touched again.
            if (c.reenableAt && bench.time() == c.reenableAt) cannon->behaviors->enableBehavior(CANNON_BEHAVIOUR);
        }
        const auto created = bench.log().all({.kind = "actor", .id = SHOT});
        ASSERT_EQ(created.size(), c.shots.size()) << bench.log().text();
        for (std::size_t i = 0; i < c.shots.size(); ++i) EXPECT_EQ(created[i].time, c.shots[i]);
        // Shot and sound come together, so a firing that was dropped must have been silent too.
        EXPECT_EQ(bench.log().all({.kind = "sound", .id = 989}).size(), c.shots.size());
    }
}

TEST(LaserCannon, WithoutTheShotAndMarkerTypesItStillSoundsInRhythm) {
    ContentFolder bare(describe(false), true);
    ScriptBench bench({.game = &bare, .scene = CANNON_SCENE});
    auto cannon = bench.actorOfType(CANNON);
    ASSERT_TRUE(cannon);
    // Just past the third firing at 4360, with the same times as in content that has the types.
    bench.run(4400);
    const auto sounds = bench.log().all({.kind = "sound", .action = "play", .id = 989, .channel = 3});
    ASSERT_EQ(sounds.size(), 3u) << bench.log().text();
    EXPECT_EQ(sounds[2].time, 4360);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created"}));
    // With no shot made there is nobody to send right, and the cannon leaves the shout out.
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Right"}));
    // Three firings with two failed creations each, the shot's and the marker's, make at least 6
    // traces.
    EXPECT_GE(bench.log().all({.kind = "trace", .name = "Tried to create actor with null or invalid type."}).size(), 6u)
        << bench.log().text(true);
    // At 4400 it rests after the shot of 4360, so the animations went on as well.
    EXPECT_EQ(cannon->getAnimation(), "1");
}

// ---- the shot ----

struct ShotGround {
    // Each block that needs an untouched shot makes its own ShotGround: the bench starts the scene
    // afresh, with time at 0 and an empty set of shots.
    ScriptBench bench{{.game = &lasers(), .scene = SHOT_SCENE}};

    std::shared_ptr<Actor> mirror(int typeID) { return bench.actorOfType(typeID); }
    // A shot at (x, y) pointing `direction`, armed unless told not to.
    std::shared_ptr<Actor> shot(double direction, double x = 120, double y = 70, bool arm = true) {
        // The direction is written straight into the behaviour, in place of the cannon's shout. By
        // default the run of 110 ms passes the 100 ms in which mirrors are ignored and lets the
        // shot take up its direction; with arm false the caller has to step before speed and
        // animation follow.
        auto made = makeShot(x, y);
        if (!made) throw std::runtime_error("no shot made");
        made->setValue(SHOT_BEHAVIOUR, "_Direction", rt::Dynamic(direction));
        if (arm) bench.run(110);
        return made;
    }
    static double direction(const std::shared_ptr<Actor>& s) { return s->getValue(SHOT_BEHAVIOUR, "_Direction").toFloat(); }
};

TEST(LaserShot, FliesWhereItsDirectionPoints) {
    struct Case {
        double direction;
        const char* animation;
        double vx, vy;
    };
    // 0 to 2 are matched exactly, and what is none of them flies right: 2.5 and -1 behave as 3
    // does.
    const Case cases[] = {{0, "Up", 0, -6.8}, {1, "Down", 0, 6.8}, {2, "Left", -6.8, 0}, {3, "Right", 6.8, 0},
                          {2.5, "Right", 6.8, 0}, {-1, "Right", 6.8, 0}};
    // Made and never told "Right": the content's direction 0.
    {
        ShotGround g;
        auto s = makeShot(120, 70);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getAnimation(), "Up");
        // Speed and animation are there right after the creation, before any step, and the steps
        // that follow keep them.
        EXPECT_NEAR(vy(s), -6.8, EPS);
        EXPECT_EQ(vx(s), 0);
        g.bench.step(5);
        EXPECT_EQ(s->getAnimation(), "Up");
        EXPECT_NEAR(vy(s), -6.8, EPS);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        ShotGround g;
        auto s = g.shot(c.direction);
        EXPECT_EQ(s->getAnimation(), c.animation);
        EXPECT_NEAR(vx(s), c.vx, EPS);
        EXPECT_NEAR(vy(s), c.vy, EPS);
    }
}

TEST(LaserShot, EachMirrorTurnsItsTwoDirections) {
    struct Case {
        int mirror;
        double in;
        double out;
        const char* animation;
        double vx, vy;
        double dy;  // from the mirror's top
    };
    // A row reads: a shot flying `in` meets the mirror and leaves as `out`. In the first, a shot
    // going down (1) meets 966 and goes right (3) at 6.8. Mirror 972 sends a shot up from 4 px
    // above its top; the other turns start at the mirror's own corner. 2.5 turns at 972 as 3 does,
    // since it also counts as right.
    const Case cases[] = {
        {966, 1, 3, "Right", 6.8, 0, 0}, {966, 2, 0, "Up", 0, -6.8, 0},    {968, 2, 1, "Down", 0, 6.8, 0},
        {968, 0, 3, "Right", 6.8, 0, 0}, {970, 3, 1, "Down", 0, 6.8, 0},   {970, 0, 2, "Left", -6.8, 0, 0},
        {972, 1, 2, "Left", -6.8, 0, 0}, {972, 3, 0, "Up", 0, -6.8, -4},   {972, 2.5, 0, "Up", 0, -6.8, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mirror) + " from " + std::to_string(c.in));
        ShotGround g;
        auto s = g.shot(c.in);
        auto m = g.mirror(c.mirror);
        // No side is handed in: the mirror's type and the shot's direction alone decide. The turn
        // is complete when collide() returns, so no step is needed before the checks.
        g.bench.collide(s, m, {});
        EXPECT_EQ(ShotGround::direction(s), c.out);
        EXPECT_EQ(s->getAnimation(), c.animation);
        EXPECT_NEAR(vx(s), c.vx, EPS);
        EXPECT_NEAR(vy(s), c.vy, EPS);
        EXPECT_EQ(s->getX(), m->getX());
        EXPECT_EQ(s->getY(), m->getY() + c.dy);
        // The contact locks the shot against mirrors. Otherwise the mirror it now stands on could
        // turn it again.
        EXPECT_FALSE(s->getValue(SHOT_BEHAVIOUR, "_CanHit").toBool());
    }
}

TEST(LaserShot, AMirrorThatDoesNotTurnItStopsItForOneStep) {
    // Every (mirror, direction) that has no row.
    for (int mirror : MIRRORS) {
        // 16 pairs, of which 8 are turns and 8 are looked at below: each mirror has two directions
        // without a row.
        for (double d : {0.0, 1.0, 2.0, 3.0}) {
            ShotGround g;
            auto s = g.shot(d);
            const double x = s->getX(false), y = s->getY(false);
            const std::string animation = s->getAnimation();
            g.bench.collide(s, g.mirror(mirror), {});
            // Every turn in the table changes the direction, so an unchanged one means there was
            // no row.
            if (ShotGround::direction(s) != d) continue;  // a turn
            SCOPED_TRACE(std::to_string(mirror) + " from " + std::to_string(d));
            EXPECT_EQ(vx(s), 0);
            EXPECT_EQ(vy(s), 0);
            EXPECT_EQ(s->getX(false), x);
            EXPECT_EQ(s->getY(false), y);
            // The stop lasts until the next update, which sets the speed from the direction again;
            // the direction was not changed, so the shot flies on as before.
            g.bench.step();
            EXPECT_EQ(s->getAnimation(), animation);
            // One of the two speeds is 0 in any direction, so the sum of their sizes is the full
            // speed whichever way the shot goes.
            EXPECT_NEAR(std::abs(vx(s)) + std::abs(vy(s)), 6.8, EPS);
        }
    }
}

TEST(LaserShot, MirrorsIgnoreItUnarmedAndAfterEveryContact) {
    {
        SCOPED_TRACE("within 100 ms of its making");
        ShotGround g;
        auto s = g.shot(3, 120, 70, false);
        // 9 steps are 90 ms, and the contact does nothing, not even stop the shot. The tenth step
        // reaches 100 ms, and the same contact then turns 3 into 1.
        g.bench.step(9);
        g.bench.collide(s, g.mirror(970), {});
        EXPECT_EQ(ShotGround::direction(s), 3);
        EXPECT_NEAR(vx(s), 6.8, EPS);
        g.bench.step();
        g.bench.collide(s, g.mirror(970), {});
        EXPECT_EQ(ShotGround::direction(s), 1);
    }
    {
        SCOPED_TRACE("right into 966, then 970 within 200 ms and after");
        ShotGround g;
        auto s = g.shot(3);
        // 966 has no row for 3, so the shot only stops, yet the lock starts all the same.
        g.bench.collide(s, g.mirror(966), {});
        EXPECT_EQ(vx(s), 0);
        g.bench.step();
        EXPECT_NEAR(vx(s), 6.8, EPS);
        EXPECT_EQ(s->getAnimation(), "Right");
        // With the step before, 19 steps or 190 ms have passed since the contact: still locked.
        // One more step makes 200, and 970 turns the shot.
        g.bench.step(18);
        g.bench.collide(s, g.mirror(970), {});
        EXPECT_EQ(ShotGround::direction(s), 3);
        EXPECT_NEAR(vx(s), 6.8, EPS);
        g.bench.step();
        g.bench.collide(s, g.mirror(970), {});
        EXPECT_EQ(ShotGround::direction(s), 1);
    }
    {
        SCOPED_TRACE("two mirrors in one step");
        ShotGround g;
        auto s = g.shot(3);
        // 972 turns 3 into 0 and sets the shot beside itself. The contact with 966 falls into the
        // lock, so neither direction nor place changes again.
        g.bench.collide(s, g.mirror(972), {});
        g.bench.collide(s, g.mirror(966), {});
        EXPECT_EQ(ShotGround::direction(s), 0);
        EXPECT_EQ(s->getX(), g.mirror(972)->getX());
    }
    {
        SCOPED_TRACE("disabled");
        ShotGround g;
        auto s = g.shot(3);
        // Disabled after it was armed, so _CanHit is still true: the contact handler did not run
        // at all, or the lock would have cleared it.
        s->behaviors->disableBehavior(SHOT_BEHAVIOUR);
        g.bench.collide(s, g.mirror(970), {});
        EXPECT_EQ(ShotGround::direction(s), 3);
        EXPECT_TRUE(s->getValue(SHOT_BEHAVIOUR, "_CanHit").toBool());
    }
    {
        SCOPED_TRACE("other actors are no mirrors");
        ShotGround g;
        auto s = g.shot(3);
        // The lock is the mirrors' alone. A contact with the player leaves _CanHit as the arming
        // set it.
        g.bench.collide(s, g.bench.actorOfType(PLAYER), {});
        EXPECT_TRUE(s->getValue(SHOT_BEHAVIOUR, "_CanHit").toBool());
    }
}

TEST(LaserShot, AMirrorWithoutALiveLastCollidedActorTurnsNothing) {
    ShotGround g;
    auto s = g.shot(3);
    auto m = g.mirror(970);
    // A record of the mirror whose engine-side party is already gone.
    ScriptActors::recycleActor(m);
    // The contact still counts as one with a mirror, so the shot stops, but without a live other
    // actor the turn is left out. The next step sends it on to the right.
    g.bench.collide(s, m, {});
    EXPECT_EQ(ShotGround::direction(s), 3);
    EXPECT_EQ(vx(s), 0);
    g.bench.step();
    EXPECT_NEAR(vx(s), 6.8, EPS);
}

TEST(LaserShot, ThePlayerStopsItOnceAndItGoesUnseen) {
    // The 100 ms of arming hold for mirrors only; a shot just made hits the player as well.
    for (bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "armed" : "unarmed");
        ShotGround g;
        auto s = g.shot(3, 120, 70, armed);
        auto player = g.bench.actorOfType(PLAYER);
        // Cleared so that the records below stem from this contact. Time and centre are read
        // before it too, as the expected values count from them.
        g.bench.log().clear();
        const int hit = g.bench.time();
        const double cx = s->getXCenter(), cy = s->getYCenter();
        // Two shapes: two reports in one step.
        g.bench.collide(s, player, {.right = true});
        // _Hit is set by the first report, which keeps the second from making another marker.
        g.bench.collide(s, player, {.right = true});
        EXPECT_EQ(vx(s), 0);
        EXPECT_EQ(vy(s), 0);
        EXPECT_FALSE(s->drawsImage());
        EXPECT_TRUE(s->getValue(SHOT_BEHAVIOUR, "_Hit").toBool());
        const auto markers = g.bench.log().all({.kind = "actor", .id = MARKER});
        ASSERT_EQ(markers.size(), 1u) << g.bench.log().text();
        // 32 x 4, centred 6 px below the shot's centre.
        auto marker = g.bench.actorOfType(MARKER);
        EXPECT_NEAR(marker->getX(false), cx - 16, EPS);
        EXPECT_NEAR(marker->getY(false), cy + 6 - 2, EPS);
        // Unseen, it flies on until it goes.
        g.bench.step();
        EXPECT_NEAR(vx(s), 6.8, EPS);
        // The step before and these 80 ms make 90 ms since the hit, one step short of the 100
        // after which the shot is recycled.
        g.bench.run(80);
        EXPECT_TRUE(s->isAlive());
        g.bench.run(100);
        EXPECT_FALSE(s->isAlive());
        const auto recycled = g.bench.log().all({.kind = "actor", .action = "recycled", .id = SHOT});
        ASSERT_EQ(recycled.size(), 1u);
        EXPECT_EQ(recycled[0].time, hit + 100);
    }
}

TEST(LaserShot, AReusedShotStartsAfresh) {
    ShotGround g;
    auto s = g.shot(3);
    g.bench.collide(s, g.bench.actorOfType(PLAYER), {});
    g.bench.run(200);
    ASSERT_FALSE(s->isAlive());
    auto again = makeShot(120, 70);
    // The recycled shot itself comes back, so whatever the behaviour does not reset would carry
    // over: a _Hit still true would let the new shot pass the player.
    ASSERT_EQ(again, s);
    EXPECT_FALSE(again->getValue(SHOT_BEHAVIOUR, "_Hit").toBool());
    EXPECT_EQ(again->getAnimation(), "Up");
    // Three times the 100 ms after which a hit shot goes: nothing left over from the first life
    // recycles the second.
    g.bench.run(300);
    EXPECT_TRUE(again->isAlive());
}

// ---- the electric ball ----

struct BallGround {
    explicit BallGround(int scene = BALL_SCENE) : bench({.game = &lasers(), .scene = scene}) {
        ball = bench.actorOfType(scene == BALL_SCENE ? BALL : STILL_BALL);
        wall = bench.actorOfType(WALL);
        player = bench.actorOfType(PLAYER);
        // The player is not asked for, because the scene of the still ball has none; tests on that
        // scene must not use it.
        if (!ball || !wall) throw std::runtime_error("the scene lacks its ball");
    }
    // Declared before the actors, so it is built first and destroyed last, after the pointers to
    // its actors are let go.
    ScriptBench bench;
    std::shared_ptr<Actor> ball, wall, player;
};

TEST(ElectricBall, BouncesOffTheSideItIsTouchedOn) {
    struct Case {
        const char* name;
        testsupport::Sides sides;
        double vx, vy;
        double direction;
    };
    // The ball leaves away from the side touched: on the left it goes right (3), on the top down
    // (1). With two sides the top or bottom wins over left or right, and right wins over left.
    // With no side it keeps its flight to the left but is locked all the same.
    const Case cases[] = {
        {"left", {.left = true}, 6.8, 0, 3},
        {"right", {.right = true}, -6.8, 0, 2},
        {"top", {.top = true}, 0, 6.8, 1},
        {"bottom", {.bottom = true}, 0, -6.8, 0},
        {"left and top", {.top = true, .left = true}, 0, 6.8, 1},
        {"right and bottom", {.bottom = true, .right = true}, 0, -6.8, 0},
        {"left and right", {.left = true, .right = true}, -6.8, 0, 2},
        {"no side", {}, -6.8, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallGround g;
        EXPECT_NEAR(vx(g.ball), -6.8, EPS);
        EXPECT_EQ(vy(g.ball), 0);
        g.bench.step();
        g.bench.collide(g.ball, g.wall, c.sides);
        EXPECT_NEAR(vx(g.ball), c.vx, EPS);
        EXPECT_NEAR(vy(g.ball), c.vy, EPS);
        EXPECT_EQ(g.ball->getValue(BALL_BEHAVIOUR, "_Direction").toFloat(), c.direction);
        // Locked for 200 ms, whatever the contact did.
        EXPECT_FALSE(g.ball->getValue(BALL_BEHAVIOUR, "_CanHit").toBool());
        // 19 steps are 190 ms, still locked, so the contact from below is ignored. The twentieth
        // ends the lock and the same contact sends the ball up.
        g.bench.step(19);
        g.bench.collide(g.ball, g.wall, {.bottom = true});
        EXPECT_NEAR(vx(g.ball), c.vx, EPS);
        g.bench.step();
        g.bench.collide(g.ball, g.wall, {.bottom = true});
        EXPECT_NEAR(vy(g.ball), -6.8, EPS);
        EXPECT_EQ(vx(g.ball), 0);
    }
}

TEST(ElectricBall, ThePlayerStopsItOnce) {
    BallGround g;
    g.bench.step();
    // The bounce turns it first, then the player stops it.
    g.bench.collide(g.ball, g.player, {.left = true});
    // The left side alone would have given 6.8, so 0 shows that the stop comes after the bounce.
    EXPECT_EQ(vx(g.ball), 0);
    EXPECT_EQ(vy(g.ball), 0);
    EXPECT_TRUE(g.ball->getValue(BALL_BEHAVIOUR, "_Hit").toBool());
    // Unlike the shot, the ball does not get its speed back in the next step: it rests until
    // another contact.
    g.bench.step(5);
    EXPECT_EQ(vx(g.ball), 0);
    // After the lock a side contact sets it going again, the player's too.
    g.bench.run(200);
    g.bench.collide(g.ball, g.wall, {.top = true});
    EXPECT_NEAR(vy(g.ball), 6.8, EPS);
    g.bench.run(200);
    // The lock from the wall is over, so the player's contact bounces the ball as a wall would. It
    // does not stop it a second time, since _Hit stays true.
    g.bench.collide(g.ball, g.player, {.right = true});
    EXPECT_NEAR(vx(g.ball), -6.8, EPS);
    EXPECT_EQ(vy(g.ball), 0);
    // A player contact inside the lock changes nothing.
    g.bench.collide(g.ball, g.player, {.left = true});
    EXPECT_NEAR(vx(g.ball), -6.8, EPS);
}

TEST(ElectricBall, WithCanHitOffInTheContentItNeverBounces) {
    BallGround g(STILL_BALL_SCENE);
    // 300 ms between contacts is more than the lock of 200, so a lock cannot explain the missing
    // bounces, and its end does not switch "Can Hit?" on.
    for (int i = 0; i < 5; ++i) {
        g.bench.collide(g.ball, g.wall, {.left = true});
        g.bench.run(300);
    }
    EXPECT_NEAR(vx(g.ball), -6.8, EPS);
}

TEST(ElectricBall, DisabledItNeitherBouncesNorStops) {
    BallGround g;
    g.ball->behaviors->disableBehavior(BALL_BEHAVIOUR);
    g.bench.collide(g.ball, g.wall, {.left = true});
    g.bench.collide(g.ball, g.player, {.left = true});
    // The speed set at the creation stays with the body after the behaviour is disabled; neither
    // contact changes it.
    EXPECT_NEAR(vx(g.ball), -6.8, EPS);
    EXPECT_FALSE(g.ball->getValue(BALL_BEHAVIOUR, "_Hit").toBool());
}

}  // namespace

// ---- the proving ground over the pack, with real contacts ----

TEST(LasersProvingGround, TheMirrorTurnsTheCannonsShotUpAndTheBallBounces) {
    static const std::unique_ptr<ContentFolder> pack = testsupport::ProvingGrounds::build();
    // Physics mode 0 is the normal physics, so the contacts come from the engine and none is
    // handed in.
    ScriptBench bench({.game = pack.get(), .scene = 910, .physicsMode = 0});
    auto ball = bench.actorOfType(5802);
    ASSERT_TRUE(ball && bench.actorOfType(5801) && bench.actorOfType(972));
    EXPECT_NEAR(vx(ball), -6.8, EPS);
    bool bounced = false;
    for (int i = 0; i < 250; ++i) {
        bench.step();
        // Remembered over the run, as the ball may fly left again at the end. Above 6 means the
        // full 6.8 to the right.
        bounced = bounced || vx(ball) > 6;
    }
    EXPECT_TRUE(bounced) << "the ball never turned right: at " << ball->getX(false) << " moving " << vx(ball) << "," << vy(ball);
    auto shots = bench.actorsOfType(SHOT);
    ASSERT_FALSE(shots.empty()) << bench.log().text();
    const auto& first = shots.front();
    // The cannon sends its shots right (3), and 972 turns 3 into 0, so a direction of 0 here means
    // the shot has met the mirror.
    EXPECT_EQ(first->getValue(SHOT_BEHAVIOUR, "_Direction").toFloat(), 0);
    EXPECT_EQ(first->getAnimation(), "Up");
    EXPECT_NEAR(first->getX(false), 112, 1);
    EXPECT_LT(first->getY(false), 100);
    EXPECT_NEAR(vy(first), -6.8, EPS);
}

// Every firing shows a flash; the pack's flash fades and is recycled, so a
// cannon left firing does not pile them up.
TEST(LasersProvingGround, TheCannonsFlashesFadeAndAreReused) {
    static const std::unique_ptr<ContentFolder> pack = testsupport::ProvingGrounds::build();
    ScriptBench bench({.game = pack.get(), .scene = 910, .physicsMode = 0});
    std::size_t most = 0;
    // 15 seconds in steps of 10 ms, time for a cannon to fire again and again. The count is taken
    // after every step, so a short overlap of two flashes would show.
    for (int i = 0; i < 1500; ++i) {
        bench.step();
        most = std::max(most, bench.actorsOfType(MARKER).size());
    }
    EXPECT_GE(most, 1u) << "the cannon never fired";
    // With the check before it this means exactly one: a flash is gone before the next firing
    // shows its own.
    EXPECT_LE(most, 1u);
    const auto made = com::tessary::behavior::ScriptActors::getActorsOfType(com::tessary::behavior::ScriptActors::getActorType(MARKER));
    ASSERT_TRUE(made);
    EXPECT_LE(made->length(), 2);
}

// ---- tile walls in normal physics ----

namespace {

// A ball between two columns of solid tiles, in normal physics. There the
// tiles collide through the scene's terrain outline (its wireframes), as
// the editor saves it; tiles alone make no body, so with no outline the
// ball flies through them.
std::unique_ptr<ContentFolder> tileWalls(bool outlined) {
    // 20 columns of 16 px make the scene's 320, and 11 rows make 176. The solid columns are the
    // first and the last, x 0 to 16 and 304 to 320.
    json rows = json::array();
    for (int r = 0; r < 11; ++r) rows.push_back("#..................#");
    json wireframes = json::array();
    // Each outline traces one column, 16 x 176, offset by its x. The numbers repeat the tiles'
    // places, so a change to the rows needs the same change here.
    if (outlined) {
        wireframes.push_back({{"x", 0}, {"y", 0}, {"points", {{0, 176}, {0, 0}, {16, 0}, {16, 176}}}});
        wireframes.push_back({{"x", 304}, {"y", 0}, {"points", {{0, 176}, {0, 0}, {16, 0}, {16, 176}}}});
    }
    json ball = type(BALL, 4, 5, attach(507, {{"Direction", 2}}));
    ball["bodyType"] = 2;  // dynamic: a kinematic body meets no static one
    // "#" stands for tile 0 of tileset 1, which has to be among the tilesets of the game below.
    json layer = {{"id", 0}, {"name", "Front"}, {"order", 0}, {"tiles", {{"legend", {{"#", {1, 0}}}}, {"rows", rows}}}};
    json scene = {{"id", 0},         {"name", "Walls"},        {"width", 320},           {"height", 180},
                  {"tileWidth", 16}, {"tileHeight", 16},       {"gravityY", 0},          {"layers", {layer}},
                  {"actors", {place(1, BALL, 150, 80)}},       {"wireframes", wireframes}};
    // Unlike describe(), this lists a pair of groups that collide; 5 is the ball's.
    json game = {{"config", {{"keys", {{"Left", {"LEFT"}}}}}},
                 {"groups", {{{"id", 5}, {"name", "Hazards"}}}},
                 {"collisions", {{5, 1}}},
                 {"behaviors", packBehaviours()},
                 {"sprites", {sprite(4, {frame(0, "1", 8, 8)})}},
                 {"actorTypes", {ball}},
                 {"tilesets", {{{"id", 1}, {"name", "Wall"}, {"tileWidth", 16}, {"tileHeight", 16},
                                {"tiles", {{{"id", 0}, {"collision", 0}, {"picture", {{"color", "#806040"}}}}}}}}},
                 {"scenes", {scene}}};
    return std::make_unique<ContentFolder>(game.dump(), true);
}

}  // namespace

TEST(ElectricBall, InNormalPhysicsTileWallsTurnItThroughTheirOutline) {
    for (bool outlined : {true, false}) {
        SCOPED_TRACE(outlined ? "outlined" : "tiles alone");
        const auto game = tileWalls(outlined);
        ScriptBench bench({.game = game.get(), .scene = 0, .physicsMode = 0});
        auto ball = bench.actorOfType(BALL);
        ASSERT_TRUE(ball);
        // Start beyond any position in the scene, so the first step sets both.
        double least = 1e9, most = -1e9;
        bool turnedRight = false, turnedBack = false;
        for (int i = 0; i < 1500; ++i) {
            bench.step();
            least = std::min(least, ball->getX(false));
            most = std::max(most, ball->getX(false));
            turnedRight = turnedRight || vx(ball) > 0;
            // The ball starts out to the left, so a negative speed counts as turning back only
            // once it has flown right.
            turnedBack = turnedBack || (turnedRight && vx(ball) < 0);
        }
        if (outlined) {
            EXPECT_TRUE(turnedRight && turnedBack) << "at " << ball->getX(false) << " moving " << vx(ball);
            // The walls' inner faces are at 16 and 304, and one pixel is allowed for the contact.
            // The right bound adds the ball's width because getX is its left edge.
            EXPECT_GE(least, 15);
            EXPECT_LE(most + ball->getWidth(), 305);
        } else {
            EXPECT_FALSE(turnedRight);
            // Below 0 it has crossed the whole column and left the scene, so nothing held it.
            EXPECT_LT(least, 0) << "the ball stopped at " << least;
        }
    }
}

}  // namespace laser_hazards_test
