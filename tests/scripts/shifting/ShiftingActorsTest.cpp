// The shifting levels' actors: the one-shot switch and its linked parts,
// the lava and water surfaces that hold death bodies, and the water wheel.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Dynamic.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shifting_actors_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::RecordMatch;
using testsupport::ScriptBench;

// Scene 2: two switches, linked parts, a part and a platform, no scene
// script. Scene 3: a lava and a water surface, death actors and bodies.
// Scene 6: two wheels and two water surfaces.
ContentFolder& actors() {
    // Built on the first call and then shared by the benches of this file. The "name" of a
    // behaviour is the key the tests hand to getValue, setValue and disableBehavior, so renaming
    // one here breaks those lookups.
    static ContentFolder game(R"({
      "sounds": [
        {"id": 530, "name": "Click", "tone": {"wave": "sine", "frequency": 330, "seconds": 0.1}},
        {"id": 547, "name": "Creak", "tone": {"wave": "sine", "frequency": 300, "seconds": 0.1}},
        {"id": 753, "name": "Drain", "tone": {"wave": "sine", "frequency": 200, "seconds": 0.1}},
        {"id": 754, "name": "Fill", "tone": {"wave": "sine", "frequency": 250, "seconds": 0.1}}],
      "behaviors": [
        {"id": 1, "name": "Switch", "classname": "scripts.ActorEvents_845", "type": "actor"},
        {"id": 2, "name": "Part", "classname": "scripts.ActorEvents_537", "type": "actor"},
        {"id": 3, "name": "Platform", "classname": "scripts.ActorEvents_960", "type": "actor"},
        {"id": 4, "name": "Lava", "classname": "scripts.ActorEvents_841", "type": "actor"},
        {"id": 5, "name": "Water", "classname": "scripts.ActorEvents_725", "type": "actor"},
        {"id": 6, "name": "Wheel", "classname": "scripts.ActorEvents_751", "type": "actor"}],
      "sprites": [{"id": 2, "name": "Figure", "animations": [
        {"id": 0, "name": "Start", "frameWidth": 16, "frameHeight": 16},
        {"id": 1, "name": "1", "frameWidth": 16, "frameHeight": 16},
        {"id": 2, "name": "2", "frameWidth": 16, "frameHeight": 16}]}],
      "actorTypes": [
        {"id": 473, "name": "Player", "sprite": 2, "groupID": 0},
        {"id": 600, "name": "Rock", "sprite": 2, "groupID": 1},
        {"id": 845, "name": "Switch", "sprite": 2, "groupID": 1, "behaviors": [{"id": 1, "enabled": true}]},
        {"id": 526, "name": "Linked", "sprite": 2, "groupID": 1},
        {"id": 537, "name": "Part", "sprite": 2, "groupID": 1, "behaviors": [{"id": 2, "enabled": true}]},
        {"id": 960, "name": "Platform", "sprite": 2, "groupID": 1, "behaviors": [{"id": 3, "enabled": true}]},
        {"id": 841, "name": "Lava", "sprite": 2, "groupID": 1, "behaviors": [{"id": 4, "enabled": true}]},
        {"id": 725, "name": "Water", "sprite": 2, "groupID": 1, "behaviors": [{"id": 5, "enabled": true}]},
        {"id": 751, "name": "Wheel", "sprite": 2, "groupID": 1, "behaviors": [{"id": 6, "enabled": true}]},
        {"id": 784, "name": "Lava Death", "sprite": 2, "groupID": 1},
        {"id": 658, "name": "Drowning", "sprite": 2, "groupID": 1},
        {"id": 511, "name": "Body", "sprite": 2, "groupID": 1}],
      "scenes": [
        {"id": 2, "width": 640, "height": 480, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 600, "layer": 0, "x": 40, "y": 10},
                    {"aid": 3, "type": 526, "layer": 0, "x": 60, "y": 10},
                    {"aid": 4, "type": 526, "layer": 0, "x": 80, "y": 10},
                    {"aid": 5, "type": 845, "layer": 0, "x": 100, "y": 10},
                    {"aid": 6, "type": 845, "layer": 0, "x": 120, "y": 10},
                    {"aid": 7, "type": 537, "layer": 0, "x": 140, "y": 10},
                    {"aid": 8, "type": 960, "layer": 0, "x": 160, "y": 10}]},
        {"id": 3, "width": 640, "height": 480, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 841, "layer": 0, "x": 100, "y": 300},
                    {"aid": 3, "type": 725, "layer": 0, "x": 300, "y": 200},
                    {"aid": 4, "type": 784, "layer": 0, "x": 110, "y": 310},
                    {"aid": 5, "type": 658, "layer": 0, "x": 310, "y": 210},
                    {"aid": 6, "type": 511, "layer": 0, "x": 500, "y": 50},
                    {"aid": 7, "type": 511, "layer": 0, "x": 520, "y": 60}]},
        {"id": 6, "width": 640, "height": 480, "layers": [{"id": 0, "name": "Front"}],
         "actors": [{"aid": 1, "type": 473, "layer": 0, "x": 10, "y": 10},
                    {"aid": 2, "type": 600, "layer": 0, "x": 40, "y": 10},
                    {"aid": 3, "type": 751, "layer": 0, "x": 100, "y": 50},
                    {"aid": 4, "type": 751, "layer": 0, "x": 200, "y": 50},
                    {"aid": 5, "type": 725, "layer": 0, "x": 300, "y": 104},
                    {"aid": 6, "type": 725, "layer": 0, "x": 400, "y": 104}]}]
    })", true);
    return game;
}

// Yields null when the id is not in the scene or does not belong to an Actor, and the tests use
// the result unchecked. The lookup is static and takes no bench, so a bench must be running the
// wanted scene first. The same id means different actors in different scenes: 5 is a switch in
// scene 2, a drowning actor in scene 3 and a water surface in scene 6.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

TEST(ShiftingSwitch, FiresOnceAtItsFirstCollisionWithAnything) {
    ScriptBench bench({.game = &actors(), .scene = 2});
    bench.step();
    auto player = placed(1);
    auto rock = placed(2);
    auto first = placed(5);
    auto second = placed(6);

    // A collision while disabled does not use up the firing.
    first->disableBehavior("Switch");
    bench.collide(first, rock, {});
    EXPECT_EQ(first->getAnimation(), "Start");
    first->enableBehavior("Switch");

    // The same pair collides again, now with the behaviour enabled, and a plain rock is enough to
    // set the switch off. No step follows before the checks, so the switch and both linked actors
    // must change within the collision call itself.
    bench.collide(first, rock, {});
    EXPECT_EQ(first->getAnimation(), "2");
    EXPECT_EQ(placed(3)->getAnimation(), "2");
    EXPECT_EQ(placed(4)->getAnimation(), "2");
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 530, .channel = 3}).size(), 1u);
    EXPECT_TRUE(bench.log().has({.kind = "shake"}));
    // The flag has gone false with the firing, and the collision with the player below must find
    // the switch spent.
    EXPECT_FALSE(first->getValue("Switch", "_CanHit").toBool());

    bench.collide(first, player, {});
    bench.step();
    // This match leaves the channel out, unlike the one above, so a second click on a different
    // channel would be counted too.
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 530}).size(), 1u);
    // The other switch fires once of its own.
    bench.collide(second, player, {});
    // The repeated hit must add nothing. The log still holds the first switch's click, so the
    // total of 2 is one click from each switch.
    bench.collide(second, player, {});
    EXPECT_EQ(second->getAnimation(), "2");
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 530}).size(), 2u);
}

TEST(ShiftingSwitch, ThePartGoesToTheBottomAndThePlatformsFlagIsReadable) {
    ScriptBench bench({.game = &actors(), .scene = 2});
    bench.step();
    auto part = placed(7);
    auto platform = placed(8);
    // Switch actors moved one place down; the part lies at the bottom.
    EXPECT_EQ(part->getZIndex(), 0);
    // The flag is written as a number and read back as a boolean: 2.5 reads as true. The text
    // written next must read as false, which also shows that the later write replaces the earlier
    // true.
    platform->setValue("Platform", "_MovingLeft", rt::Dynamic(2.5));
    EXPECT_TRUE(platform->getValue("Platform", "_MovingLeft").toBool());
    platform->setValue("Platform", "_MovingLeft", rt::Dynamic("yes"));
    EXPECT_FALSE(platform->getValue("Platform", "_MovingLeft").toBool());
}

TEST(ShiftingSurfaces, ATouchedSurfaceHoldsEveryLiveDeathActorAndBody) {
    struct Case {
        int surfaceAid;
        int deathAid;
        double offset;
    };
    // Each surface gets a fresh bench, so the touch in one case cannot leak into the other. The
    // offset is how far above the surface's own y the bodies are held: the lava placed at y 300
    // holds them at 275, the water placed at y 200 holds them at 170.
    for (const Case& c : {Case{2, 4, 25}, Case{3, 5, 30}}) {
        SCOPED_TRACE("surface " + std::to_string(c.surfaceAid));
        ScriptBench bench({.game = &actors(), .scene = 3});
        bench.step();
        auto surface = placed(c.surfaceAid);
        auto death = placed(c.deathAid);
        // Taken after the first step and compared five steps later, to show that an untouched
        // surface leaves the death actor where it is.
        const double deathY = death->getY();
        bench.step(5);
        EXPECT_EQ(death->getY(), deathY);

        // A rock does not count; the player does.
        auto body = placed(6);
        auto deadBody = placed(7);
        // The flag is set by hand, so the actor can still be asked for its y afterwards. An
        // unchanged y then shows that the surface skips dead bodies.
        deadBody->dead = true;
        const double deadY = deadBody->getY();
        const double bodyX = body->getX();
        bench.collide(surface, placed(1), {});
        bench.step(2);
        // Worked out from the surface's y after the touch. The checks below compare with it
        // exactly, since the surface has not been given any speed yet.
        const double top = surface->getY() - c.offset;
        EXPECT_EQ(death->getY(), top);
        EXPECT_EQ(body->getY(), top);
        // Only the height is taken over. The body was placed at x 500, well away from either
        // surface's x, and keeps its x while its y jumps to the line.
        EXPECT_EQ(body->getX(), bodyX);
        EXPECT_EQ(deadBody->getY(), deadY);
        // A dying one is still carried in the step the engine takes it away.
        auto dying = std::dynamic_pointer_cast<Actor>(ScriptActors::createActor(ScriptActors::getActorType(511), 240, 10, 0));
        bench.step();
        // Moved off the line just before the flag is set, so that finding it back at the line can
        // only come from the one step that follows.
        dying->setY(0);
        dying->dying = true;
        bench.step();
        EXPECT_EQ(dying->getY(), top);

        // One made after the touch is held from the next step on.
        auto late = std::dynamic_pointer_cast<Actor>(ScriptActors::createActor(ScriptActors::getActorType(511), 200, 10, 0));
        bench.step(2);
        EXPECT_EQ(late->getY(), top);

        // Bodies ride a rising surface.
        surface->setYVelocity(-0.6);
        bench.step(20);
        // The sum is the surface's y before it was given a speed. Without this check the two below
        // would also pass if nothing had moved at all.
        EXPECT_NE(surface->getY(), top + c.offset);
        // At 0.6 tenths of a pixel per step, 20 steps lift the surface by about 1.2 pixels. A body
        // left behind on the old line would be off by that much and just miss the tolerance of 1.
        EXPECT_NEAR(body->getY(), surface->getY() - c.offset, 1.0);
        EXPECT_NEAR(death->getY(), surface->getY() - c.offset, 1.0);
    }
}

TEST(ShiftingSurfaces, TouchedWrittenByNameFollowsTheBooleanConversion) {
    struct Case {
        const char* name;
        rt::Dynamic value;
        bool carries;
    };
    // Being above zero is not enough: 2.5 makes the lava carry, while 0.5 does not, and neither
    // does a text.
    const Case cases[] = {{"2.5", rt::Dynamic(2.5), true}, {"0.5", rt::Dynamic(0.5), false}, {"text", rt::Dynamic("yes"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench for each value, so the flag and the death actor's position start over and
        // no case inherits the height reached in the one before.
        ScriptBench bench({.game = &actors(), .scene = 3});
        bench.step();
        auto lava = placed(2);
        auto death = placed(4);
        const double before = death->getY();
        // No collision happens in this test. The write by name takes the place of the player's
        // touch, so the converted value alone decides whether the lava carries.
        lava->setValue("Lava", "_Touched", c.value);
        bench.step(2);
        // With the lava at its placed y of 300, a carried death actor ends at 275. Otherwise it
        // must keep the height read before the write.
        EXPECT_EQ(death->getY(), c.carries ? lava->getY() - 25 : before);
    }
}

TEST(ShiftingWheel, APlayersTouchTurnsTheWheelAndMovesTheWater) {
    ScriptBench bench({.game = &actors(), .scene = 6});
    bench.step();
    auto player = placed(1);
    auto wheel = placed(3);
    auto other = placed(4);
    auto water = placed(5);

    // Unlike the switch, which goes off for a rock, the wheel must stay on its first animation
    // here.
    bench.collide(wheel, placed(2), {});
    EXPECT_EQ(wheel->getAnimation(), "Start");

    // Read before the collision, since the later times, 7300 and 13290, are counted from the touch
    // and not from the start of the scene.
    const int touched = bench.time();
    bench.collide(wheel, player, {});
    EXPECT_TRUE(wheel->getValue("Wheel", "_spinning").toBool());
    EXPECT_EQ(wheel->getAnimation(), "2");
    // Only the first wheel was touched, yet both must show the turning animation at once.
    EXPECT_EQ(other->getAnimation(), "2");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 753, .channel = 3}));
    EXPECT_TRUE(bench.log().has({.kind = "shake"}));

    // A touch during the turn does nothing.
    bench.run(1000);
    bench.collide(wheel, player, {});
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547}).size(), 1u);
    bench.run(4100);
    // The runs of 1000 and 4100 add up to 5100 after the touch. By then the water has gone from
    // its placed y of 104 to 264, which is 160 pixels down.
    EXPECT_NEAR(water->getY(), 264, 0.5);
    while (bench.time() < touched + 7300) bench.step();
    const auto* fill = bench.log().find({.kind = "sound", .action = "play", .id = 754, .channel = 3});
    // The search gives a pointer that is null when nothing matches, so the test has to stop here
    // before the record's time is read.
    ASSERT_TRUE(fill);
    // The loop above ends on the first step that reaches this time, so the fill sound must have
    // been logged by that step, and at that exact time.
    EXPECT_EQ(fill->time, touched + 7300);
    bench.run(5100);
    // 7300 plus 5100 is 12400 after the touch: the water is back at its starting height while the
    // wheel still has 890 to go before the check at 13290.
    EXPECT_NEAR(water->getY(), 104, 0.5);
    while (bench.time() < touched + 13290) bench.step();
    EXPECT_FALSE(wheel->getValue("Wheel", "_spinning").toBool());
    // After a full turn the wheels rest on "1" and not on "Start", the animation they had before
    // the first touch.
    EXPECT_EQ(wheel->getAnimation(), "1");
    EXPECT_EQ(other->getAnimation(), "1");

    bench.collide(wheel, player, {});
    // The turn is over, so the touch counts again. The log is not cleared in this test, which
    // makes this the second creak in total.
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547}).size(), 2u);
    // The second wheel turns on its own meanwhile.
    bench.collide(other, player, {});
    // Two creaks belong to the first wheel and one to the second. The first is turning again at
    // this moment, so its state must not block the other.
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547}).size(), 3u);
}

}  // namespace

}  // namespace shifting_actors_test
