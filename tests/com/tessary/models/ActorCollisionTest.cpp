// Simple-physics moves against other actors' masks and a tile grid: where a
// move stops, the records it leaves in both actors' tables, and their
// dispatch.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Masklist.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/ActorRig.h"

#include "framework/tween/Actuate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace actor_collision_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::GameModel;
using models::actor::Collision;
namespace col = models::collision;

constexpr int MOVERS = 5;
constexpr int WALLS = 6;
// Collides with nothing, like the game's effects.
constexpr int EFFECTS = 7;

class SimpleMoves : public ::testing::Test {
protected:
    SimpleMoves() {
        auto model = GameModel::get();
        model->groupsCollidesWith[MOVERS] = {WALLS, GameModel::TERRAIN_ID};
        model->groupsCollidesWith[WALLS] = {MOVERS};
        GameModel::collisionMap = std::make_shared<std::vector<std::vector<bool>>>(8, std::vector<bool>(8, false));
        for (auto [a, b] : {std::pair{MOVERS, WALLS}, {MOVERS, GameModel::TERRAIN_ID}, {MOVERS, 0}}) {
            (*GameModel::collisionMap)[a][b] = true;
            (*GameModel::collisionMap)[b][a] = true;
        }
        model->groupsCollidesWith[EFFECTS] = {};
        for (int g : {MOVERS, WALLS, EFFECTS, GameModel::TERRAIN_ID, GameModel::REGION_ID})
            engine().groups->set(g, std::make_shared<models::actor::Group>(g, "G" + std::to_string(g)));
        Collision::resetStatics();
        Actor::lastCollided.reset();
    }

    Engine& engine() { return *rig.harness.engine; }

    // An actor whose collision box has its top-left at (x, y); with `box`,
    // a mask list of one hitbox covering it, else the bare mask.
    std::shared_ptr<Actor> actorAt(int id, int group, double x, double y, int w, int h, bool box = true, bool solid = true) {
        Actor::Args a;
        a.ID = id;
        a.groupID = group;
        a.width = w;
        a.height = h;
        a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
        auto actor = rig.make(a);
        actor->cacheWidth = w;
        actor->cacheHeight = h;
        if (box) {
            auto hit = std::make_shared<col::Hitbox>(w, h, 0, 0, solid, group);
            auto list = std::make_shared<col::Masklist>(std::vector<col::MaskPtr>{hit}, actor);
            actor->set_shape(list);
            actor->HITBOX = list;
        }
        actor->resetReal(x + w / 2, y + h / 2);
        engine().getGroup(group)->addChild(actor);
        return actor;
    }

    static rt::Dynamic groups() { return rt::Array::of({WALLS}); }

    // How many times the actor's collision listener heard, and the last record.
    struct Heard {
        int calls = 0;
        std::shared_ptr<Collision> last;
    };
    static std::shared_ptr<Heard> listen(Actor& actor) {
        auto heard = std::make_shared<Heard>();
        actor.collisionListeners->push(rt::makeClosure("heard", 2, [heard](std::vector<rt::Dynamic>& args) {
            ++heard->calls;
            heard->last = args[0].as<Collision>();
            return rt::Dynamic();
        }));
        return heard;
    }

    testsupport::ActorRig rig;
};

TEST_F(SimpleMoves, SolidObstacleStopsTheMoverFlushAndTheVerticalPartStillRuns) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    mover->xSpeed = 3;
    ASSERT_EQ(mover->adjustByWidth(true), 8);
    mover->moveActorBy(40, 3, groups());
    EXPECT_EQ(mover->realX, 92);
    EXPECT_EQ(mover->xSpeed, 0);
    EXPECT_EQ(mover->realY, 18 + 3);
    ASSERT_EQ(mover->collisionsCount, 1);
    auto record = mover->simpleCollisions->get(0);
    EXPECT_TRUE(record->solidCollision);
    EXPECT_TRUE(record->thisFromRight);
    EXPECT_FALSE(record->thisFromLeft);
    EXPECT_EQ(record->bounds->x, 100);
    // The wall holds the mirror, linked both ways.
    ASSERT_EQ(wall->collisionsCount, 1);
    auto mirror = wall->simpleCollisions->get(0);
    EXPECT_EQ(record->linkedCollision.lock(), mirror);
    EXPECT_EQ(mirror->linkedCollision.lock(), record);
    EXPECT_TRUE(mirror->thisFromLeft);
    EXPECT_EQ(mirror->otherActor.lock(), mover);

    // Moving left into it from the other side stops at its right edge.
    auto other = actorAt(3, MOVERS, 160, 10, 16, 16);
    other->moveActorBy(-60, 0, groups());
    EXPECT_EQ(other->realX, 120 + 8);
}

TEST_F(SimpleMoves, FreeSweepAndNonSolidObstacle) {
    auto mover = actorAt(1, MOVERS, 0, 0, 10, 10);
    // Something that is no region in the regions group: each step of the
    // sweep meets it, traces and goes on.
    auto notRegion = actorAt(9, GameModel::REGION_ID, -20, -20, 60, 60, false);
    notRegion->set_shape(std::make_shared<col::Hitbox>(60, 60, 0, 0, false, GameModel::REGION_ID));
    rt::TraceCapture traces;
    mover->moveActorBy(2.5, 0, groups(), true);
    EXPECT_EQ(mover->realX, 5 + 2.5);
    EXPECT_EQ(mover->collisionsCount, 0);
    EXPECT_EQ(traces.lines().size(), 3u) << "steps of 1, 1 and 0.5";
    engine().getGroup(GameModel::REGION_ID)->clear();

    // A ghost in the way: one record, and the target is reached.
    auto ghost = actorAt(2, WALLS, 20, 0, 10, 10, true, false);
    mover->moveActorBy(15, 0, groups());
    EXPECT_EQ(mover->realX, 22.5);
    ASSERT_EQ(mover->collisionsCount, 1);
    EXPECT_FALSE(mover->simpleCollisions->get(0)->solidCollision);
    EXPECT_TRUE(mover->simpleCollisions->get(0)->thisCollidedWithSensor);
    EXPECT_EQ(ghost->collisionsCount, 1);
}

TEST_F(SimpleMoves, TheBareMask) {
    // A mover whose HITBOX is the bare mask names no groups: it never collides.
    auto bare = actorAt(1, MOVERS, 50, 10, 16, 16, false);
    actorAt(2, WALLS, 100, 0, 20, 40);
    bare->moveActorBy(40, 0, groups());
    EXPECT_EQ(bare->realX, 58 + 40);
    EXPECT_EQ(bare->collisionsCount, 0);

    // Meeting an actor whose mask is the bare mask stops flush against its box.
    auto mover = actorAt(3, MOVERS, 250, 10, 16, 16);
    actorAt(4, WALLS, 300, 0, 20, 40, false);
    mover->moveActorBy(40, 0, groups());
    EXPECT_EQ(mover->realX, 300 - 8);
}

TEST_F(SimpleMoves, APairMetAgainKeepsItsIndexAndMirror) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    mover->moveActorBy(40, 0, groups());
    auto mirror = wall->simpleCollisions->get(0);
    mover->moveActorBy(5, 0, groups());
    EXPECT_EQ(mover->collisionsCount, 1);
    EXPECT_EQ(wall->collisionsCount, 1);
    EXPECT_EQ(wall->simpleCollisions->get(0), mirror);
    EXPECT_EQ(mover->simpleCollisions->get(0)->linkedCollision.lock(), mirror);
    EXPECT_FALSE(mover->simpleCollisions->get(0)->remove);
    EXPECT_FALSE(mirror->remove);
    // A move that meets nothing flags both as old.
    mover->moveActorBy(-30, 0, groups());
    EXPECT_TRUE(mover->simpleCollisions->get(0)->remove);
    EXPECT_TRUE(mirror->remove);
    EXPECT_EQ(mover->simpleCollisions->size(), 1);
}

TEST_F(SimpleMoves, SideFlagsFollowTheStepAgainstTheTerrainAndTheBoxesOtherwise) {
    Actor::Args a;
    a.ID = Actor::TERRAIN_ACTOR_ID;
    a.groupID = GameModel::TERRAIN_ID;
    a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    auto grid = std::make_shared<col::Grid>(320, 320, 32, 32);
    for (int c = 0; c < 10; ++c) grid->setTile(c, 5, true);
    a.mask = grid;
    a.width = 320;
    a.height = 320;
    auto terrain = rig.make(a);
    engine().getGroup(GameModel::TERRAIN_ID)->addChild(terrain);

    auto faller = actorAt(1, MOVERS, 40, 100, 16, 16);
    faller->ySpeed = 4;
    faller->moveActorBy(0, 60, rt::Array::of({GameModel::TERRAIN_ID}));
    EXPECT_EQ(faller->realY, 160 - 8);
    EXPECT_EQ(faller->ySpeed, 0);
    auto r = faller->simpleCollisions->get(0);
    EXPECT_TRUE(r->thisFromBottom);
    EXPECT_FALSE(r->thisFromTop);
    EXPECT_TRUE(r->thisCollidedWithTile);
    EXPECT_EQ(r->groupB, GameModel::TERRAIN_ID);

    // Against an actor the boxes decide: this one's box starts left of the
    // wall's, so it was met from the right even on the way back.
    auto mover = actorAt(2, MOVERS, 196, 10, 16, 16);
    actorAt(3, WALLS, 200, 0, 20, 40, true, false);
    mover->moveActorBy(-1, 0, groups());
    auto s = mover->simpleCollisions->get(0);
    EXPECT_TRUE(s->thisFromRight);
    EXPECT_FALSE(s->thisFromLeft);
}

// A record's second group is the group of the shape the move met. The
// shape's own last group (`lastColID`) only grids write: after a floor
// contact it would still say "terrain" for an actor met later.
TEST_F(SimpleMoves, ARecordNamesTheGroupOfTheShapeMetEvenAfterAFloorContact) {
    Actor::Args a;
    a.ID = Actor::TERRAIN_ACTOR_ID;
    a.groupID = GameModel::TERRAIN_ID;
    a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    auto grid = std::make_shared<col::Grid>(320, 320, 32, 32);
    for (int c = 0; c < 10; ++c) grid->setTile(c, 5, true);
    a.mask = grid;
    a.width = 320;
    a.height = 320;
    engine().getGroup(GameModel::TERRAIN_ID)->addChild(rig.make(a));

    auto mover = actorAt(1, MOVERS, 40, 100, 16, 16);
    mover->moveActorBy(0, 60, groups());
    ASSERT_EQ(mover->realY, 160 - 8) << "on the floor";
    EXPECT_EQ(mover->simpleCollisions->get(0)->groupB, GameModel::TERRAIN_ID);

    // A wall of its group, and one whose shape has a group of its own.
    auto wall = actorAt(2, WALLS, 60, 120, 10, 40);
    auto marked = actorAt(3, WALLS, 10, 120, 10, 40, false);
    auto hit = std::make_shared<col::Hitbox>(10, 40, 0, 0, true, 0);
    marked->set_shape(std::make_shared<col::Masklist>(std::vector<col::MaskPtr>{hit}, marked));
    struct Case {
        std::shared_ptr<Actor> other;
        double by;
        int group;
    };
    for (const Case& c : {Case{wall, 10, WALLS}, Case{marked, -30, 0}}) {
        SCOPED_TRACE(c.other->ID);
        mover->resetReal(48, 152);
        mover->moveActorBy(c.by, 0, groups());
        std::shared_ptr<Collision> record;
        mover->simpleCollisions->eachEntry([&](int, const std::shared_ptr<Collision>& r) {
            if (r && !r->remove && r->otherActor.lock() == c.other) record = r;
        });
        ASSERT_TRUE(record) << "the move met it";
        EXPECT_EQ(record->groupA, MOVERS);
        EXPECT_EQ(record->groupB, c.group);
        // The mirror keeps the pair's order, with the mover as actorA.
        auto mirror = record->linkedCollision.lock();
        ASSERT_TRUE(mirror);
        EXPECT_EQ(mirror->actorA.lock(), mover);
        EXPECT_EQ(mirror->groupB, c.group);
    }
}

TEST_F(SimpleMoves, TowardsZeroAndInfiniteMoves) {
    auto mover = actorAt(1, MOVERS, 0, 0, 10, 10);
    mover->moveActorTowards(7, 5, 5);
    EXPECT_EQ(mover->realX, 10);
    mover->moveActorTowards(10, 5, 5);
    EXPECT_EQ(mover->realX, 10);

    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    mover->moveActorBy(100, 0, groups());
    ASSERT_EQ(mover->collisionsCount, 1);
    EXPECT_EQ(mover->realX, 95);
    mover->moveActorBy(0, 0, groups());
    EXPECT_FALSE(mover->simpleCollisions->get(0)->remove);

    rt::TraceCapture traces;
    const double x = mover->realX;
    mover->moveActorBy(std::numeric_limits<double>::infinity(), 0, groups());
    mover->moveActorBy(0, std::numeric_limits<double>::quiet_NaN(), groups());
    EXPECT_EQ(mover->realX, x);
    EXPECT_EQ(traces.lines().size(), 2u);
    EXPECT_FALSE(mover->simpleCollisions->get(0)->remove);
    EXPECT_EQ(wall->realX, 110);
}

TEST_F(SimpleMoves, HandleCollisionsSimpleDispatchesCurrentRecordsOnly) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto first = actorAt(2, WALLS, 100, 0, 20, 40, true, false);
    auto second = actorAt(3, WALLS, 140, 0, 20, 40);
    auto heard = listen(*mover);
    mover->moveActorBy(100, 0, groups());
    ASSERT_EQ(mover->collisionsCount, 2);
    mover->handleCollisionsSimple();
    EXPECT_EQ(heard->calls, 2);
    EXPECT_EQ(Actor::lastCollided.lock(), second);
    EXPECT_EQ(heard->last->otherActor.lock(), second);

    mover->simpleCollisions->get(1)->remove = true;
    heard->calls = 0;
    mover->handleCollisionsSimple();
    EXPECT_EQ(heard->calls, 1);
    EXPECT_EQ(Actor::lastCollided.lock(), first);
}

TEST_F(SimpleMoves, APositionTweenStopsAtASolidActor) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    ASSERT_TRUE(mover->groupsToCollideWith);
    double now = 0;
    fw::Actuate::reset();
    fw::Actuate::setClock([&now] { return now; });
    // Each step of the tween reaches the actor at the end of its step; the
    // target lies within the wall (a target past it would be clear).
    mover->moveTo(105, 10, 1);
    for (int step = 1; step <= 100; ++step) {
        now = step * 0.01;
        fw::Actuate::update();
        mover->innerUpdate(10, false);
    }
    EXPECT_EQ(mover->realX, 92);
    EXPECT_EQ(mover->collisionsCount, 1);
    fw::Actuate::reset();
    fw::Actuate::setClock(nullptr);
}

TEST_F(SimpleMoves, AnActorRestingAgainstADestroyedOneHearsNothingOfIt) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    auto heard = listen(*wall);
    mover->moveActorBy(40, 0, groups());
    wall->handleCollisionsSimple();
    ASSERT_EQ(heard->calls, 1) << "the wall holds the mirror record";
    mover->destroy();
    heard->calls = 0;
    wall->handleCollisionsSimple();
    EXPECT_EQ(heard->calls, 0);
}

TEST_F(SimpleMoves, TheStepDispatchesRecordsWhenTheActorOrTheEngineListensForItsGroup) {
    struct Case {
        const char* what;
        bool own;
        int engineKey;  // 0: none
        bool dispatched;
    };
    constexpr int GROUP_KEY = 1000000;
    int id = 10;
    for (const Case& c : {Case{"nobody listens", false, 0, false}, Case{"the actor listens", true, 0, true},
                          Case{"the engine, for its group", false, GROUP_KEY + MOVERS, true},
                          Case{"the engine, for another group", false, GROUP_KEY + WALLS, false}}) {
        SCOPED_TRACE(c.what);
        Actor::lastCollided.reset();
        engine().collisionListeners = rt::Map::make(rt::Map::KeyKind::Int);
        if (c.engineKey) engine().collisionListeners->set(c.engineKey, rt::Map::make(rt::Map::KeyKind::Int));
        auto mover = actorAt(id++, MOVERS, 50, 10, 16, 16);
        auto wall = actorAt(id++, WALLS, 100, 0, 20, 40);
        if (c.own) {
            listen(*mover);
            mover->collisionListenerCount = 1;
        }
        mover->xSpeed = 100;  // 10 px a step
        for (int step = 0; step < 6; ++step) mover->innerUpdate(10, false);
        EXPECT_EQ(mover->realX, 92);
        EXPECT_EQ(Actor::lastCollided.lock() == wall, c.dispatched);
        engine().getGroup(MOVERS)->removeChild(mover);
        engine().getGroup(WALLS)->removeChild(wall);
    }
}

TEST_F(SimpleMoves, AnActorWhoseGroupCollidesWithNothingMovesPlainlyUntilItsShapeNamesAGroup) {
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    auto puff = actorAt(1, EFFECTS, 50, 10, 16, 16, true, false);
    ASSERT_TRUE(puff->HITBOX->collideTypes.empty());
    ASSERT_TRUE(puff->groupsToCollideWith);
    // Fractions add up exactly as the plain move's sums; nothing is recorded
    // on either side, and the stepped move ends in the same place.
    puff->moveActorBy(40.3, -0.7, groups());
    EXPECT_EQ(puff->realX, 58 + 40.3);
    EXPECT_EQ(puff->realY, 18 - 0.7);
    EXPECT_EQ(puff->collisionsCount, 0);
    EXPECT_EQ(wall->collisionsCount, 0);
    // A first query files the group's boxes; later ones see the moves.
    auto& pairs = *GameModel::collisionMap;
    pairs[MOVERS][EFFECTS] = pairs[EFFECTS][MOVERS] = true;
    auto probe = actorAt(3, MOVERS, 0, 0, 4, 4);
    EXPECT_EQ(probe->collide(EFFECTS, puff->realX, puff->realY), puff);
    puff->xSpeed = 123.4;
    puff->ySpeed = -56.7;
    double x = puff->realX;
    double y = puff->realY;
    for (int step = 0; step < 3; ++step) {
        puff->innerUpdate(10, false);
        x += 1.0 * (10 * 123.4) * 0.01;
        y += 1.0 * (-56.7 * 10) * 0.01;
        EXPECT_EQ(puff->realX, x);
        EXPECT_EQ(puff->realY, y);
    }
    EXPECT_EQ(puff->collisionsCount, 0);
    // The groups' grids follow the box: another actor finds it where it is now.
    EXPECT_EQ(probe->collide(EFFECTS, puff->realX, puff->realY), puff);
    EXPECT_EQ(probe->collide(EFFECTS, 58 + 40.3, 18 - 0.7), nullptr);

    // Once its shape names the walls, the same move meets them (a sensor:
    // it passes, and both sides hold the record).
    puff->xSpeed = puff->ySpeed = 0;
    puff->resetReal(58, 18);
    pairs[WALLS][EFFECTS] = pairs[EFFECTS][WALLS] = true;
    puff->HITBOX->collideTypes = {WALLS};
    puff->moveActorBy(40, 0, groups());
    EXPECT_EQ(puff->realX, 98);
    ASSERT_EQ(puff->collisionsCount, 1);
    EXPECT_EQ(wall->collisionsCount, 1);
    EXPECT_FALSE(puff->simpleCollisions->get(0)->solidCollision);
}

// A step's move by speed leaves the box where the actor ends, whatever the
// box said before (a position written straight into realX), and a speed
// that is no number moves nothing and still brings the box to realX.
TEST_F(SimpleMoves, AStepsMoveLeavesTheBoxWhereTheActorEnds) {
    auto& pairs = *GameModel::collisionMap;
    pairs[MOVERS][EFFECTS] = pairs[EFFECTS][MOVERS] = true;
    auto probe = actorAt(3, MOVERS, 0, 0, 4, 4);
    for (const bool meets : {false, true}) {
        SCOPED_TRACE(meets ? "a shape naming the walls" : "a shape naming no group");
        auto puff = actorAt(meets ? 11 : 10, EFFECTS, 50, 10, 16, 16, true, false);
        if (meets) puff->HITBOX->collideTypes = {WALLS};
        ASSERT_EQ(probe->collide(EFFECTS, 58, 18), puff);
        puff->realX = 200;
        puff->xSpeed = 150;
        puff->ySpeed = 0;
        puff->innerUpdate(10, false);
        EXPECT_EQ(puff->realX, 200 + 1.0 * (10 * 150.0) * 0.01);
        EXPECT_EQ(puff->colX, puff->realX - 8 - puff->currOffset->x);
        EXPECT_EQ(probe->collide(EFFECTS, puff->realX, puff->realY), puff);
        EXPECT_EQ(probe->collide(EFFECTS, 58, 18), nullptr);

        puff->realX = 300;
        puff->xSpeed = std::numeric_limits<double>::infinity();
        puff->innerUpdate(10, false);
        EXPECT_EQ(puff->realX, 300) << "a distance that is not finite moves nothing";
        EXPECT_EQ(puff->colX, 300 - 8 - puff->currOffset->x);
        EXPECT_EQ(probe->collide(EFFECTS, 300, puff->realY), puff);
        puff->xSpeed = 0;
        engine().getGroup(EFFECTS)->removeChild(puff);
    }
}

TEST_F(SimpleMoves, QueriesPutTheActorBack) {
    auto mover = actorAt(1, MOVERS, 50, 10, 16, 16);
    auto wall = actorAt(2, WALLS, 100, 0, 20, 40);
    EXPECT_EQ(mover->collide(WALLS, 100, 18), wall);
    EXPECT_EQ(mover->colMask, wall->_mask);
    EXPECT_EQ(mover->collide(WALLS, 58, 18), nullptr);
    EXPECT_EQ(mover->collideWith(wall, 100, 18), wall);
    wall->collidable = false;
    EXPECT_EQ(mover->collideWith(wall, 100, 18), nullptr);
    EXPECT_EQ(mover->collide(WALLS, 100, 18), nullptr);
    wall->collidable = true;
    EXPECT_EQ(mover->collideTypes(groups(), 100, 18), wall);
    // Already in the list: not found again in the same move.
    EXPECT_EQ(mover->collideTypes(groups(), 100, 18), nullptr);
    EXPECT_EQ(mover->realX, 58);
    EXPECT_EQ(mover->colX, 50);
}

// The box's corner is half the size, rounded down, from the actor's place,
// whatever sizes the actors placed before had: sizes changed between
// places, two actors in turn, odd sizes, and -0 (a corner of -0 - -0).
TEST_F(SimpleMoves, TheBoxCornerFollowsEachActorsOwnSize) {
    auto a = actorAt(20, EFFECTS, 0, 0, 4, 4, false);
    auto b = actorAt(21, EFFECTS, 0, 0, 16, 24, false);
    struct Case {
        Actor* actor;
        double width, height, x, y;
    };
    const double negZero = -0.0;
    const Case cases[] = {{a.get(), 4, 4, 10, 20},        {b.get(), 16, 24, 10, 20}, {a.get(), 4, 4, 11, 21},
                          {a.get(), 5, 7, 11, 21},        {b.get(), 5, 7, 3, 3},     {b.get(), 16, 24, 3, 3},
                          {a.get(), negZero, 0.0, -0.0, -0.0}, {a.get(), 0.0, negZero, -0.0, -0.0}, {b.get(), 1, 3, -2.5, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.actor->ID) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        c.actor->cacheWidth = c.width;
        c.actor->cacheHeight = c.height;
        c.actor->resetReal(c.x, c.y);
        const double x = c.x - std::floor(c.width * 0.5) - c.actor->currOffset->x;
        const double y = c.y - std::floor(c.height * 0.5) - c.actor->currOffset->y;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.actor->colX), std::bit_cast<std::uint64_t>(x));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.actor->colY), std::bit_cast<std::uint64_t>(y));
    }
}

}  // namespace

}  // namespace actor_collision_test
