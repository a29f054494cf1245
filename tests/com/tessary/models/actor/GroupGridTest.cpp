// The group's grid of member boxes: what a box's neighbourhood holds as
// members join, move across cells and leave, the boxes it cannot file, and
// moves of real actors that leave the same records with the grid on as
// with every member scanned.

#include "com/tessary/models/actor/GroupGrid.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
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
#include "support/engine/ActorRig.h"
#include "support/engine/FakeActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace group_grid_test {

namespace {

using namespace com::tessary;
using models::actor::Group;
using models::actor::GroupGrid;
using testsupport::FakeActor;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

std::shared_ptr<FakeActor> boxAt(int id, double x, double y, double w, double h) {
    auto a = std::make_shared<FakeActor>(id, nullptr);
    a->colX = x;
    a->colY = y;
    a->cacheWidth = w;
    a->cacheHeight = h;
    return a;
}

void moveTo(engine::SceneActor& a, double x, double y, double w, double h) {
    a.colX = x;
    a.colY = y;
    a.cacheWidth = w;
    a.cacheHeight = h;
    a.boxChanged();
}

std::vector<int> near(Group& g, double x, double y, double w, double h) {
    const std::vector<int>* found = g.grid().near(x, y, w, h);
    return found ? *found : std::vector<int>{-1};
}

// The members a whole scan's box test keeps, by index.
std::vector<int> touching(const Group& g, double x, double y, double w, double h) {
    std::vector<int> out;
    for (std::size_t i = 0; i < g.list().size(); ++i) {
        const auto& e = *g.list()[i];
        if (x + w >= e.colX && y + h >= e.colY && e.colX + e.cacheWidth >= x && e.colY + e.cacheHeight >= y)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

bool within(const std::vector<int>& part, const std::vector<int>& whole) {
    for (int i : part)
        if (std::find(whole.begin(), whole.end(), i) == whole.end()) return false;
    return true;
}

TEST(GroupGrid, MembersAreFoundByTheCellsTheirBoxesMeetInTheGroupsOrder) {
    Group g(4, "Movers");
    auto far = boxAt(1, 1000, 1000, 16, 16);
    auto b = boxAt(2, 70, 10, 16, 16);
    auto a = boxAt(3, 10, 10, 16, 16);
    // Its right edge lies on the line between the first two cells' columns.
    auto edge = boxAt(4, 0, 100, 64, 8);
    for (const auto& m : {far, b, a, edge}) g.addChild(m);
    EXPECT_EQ(near(g, 0, 0, 20, 20), (std::vector<int>{2}));
    EXPECT_EQ(near(g, 40, 0, 40, 20), (std::vector<int>{1, 2})) << "the list's order, not the order of filing";
    // A box whose left edge is on that line touches `edge` (edges count) and is in its cell.
    EXPECT_EQ(touching(g, 64, 108, 4, 4), (std::vector<int>{3}));
    EXPECT_TRUE(within({3}, near(g, 64, 108, 4, 4)));
    EXPECT_EQ(near(g, 990, 990, 4, 4), (std::vector<int>{0}));
    EXPECT_EQ(near(g, 500, 500, 4, 4), (std::vector<int>{}));
    // A member over several cells comes once.
    auto wide = boxAt(5, 0, 0, 300, 300);
    g.addChild(wide);
    EXPECT_EQ(near(g, 0, 0, 200, 200), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(g.grid().upToDate());
}

TEST(GroupGrid, AMemberMovedAcrossCellsIsFoundWhereItIsNow) {
    Group g(4, "Movers");
    auto a = boxAt(1, 10, 10, 16, 16);
    g.addChild(a);
    moveTo(*a, 300, 10, 16, 16);
    EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{}));
    EXPECT_EQ(near(g, 300, 0, 8, 40), (std::vector<int>{0}));
    // Grown over the cells between, then shrunk back.
    moveTo(*a, 10, 10, 400, 16);
    EXPECT_EQ(near(g, 200, 0, 8, 40), (std::vector<int>{0}));
    moveTo(*a, 10, 10, 16, 16);
    EXPECT_EQ(near(g, 200, 0, 8, 40), (std::vector<int>{}));
    // A box written without the call is what upToDate catches.
    a->colX = 500;
    EXPECT_FALSE(g.grid().upToDate());
    a->boxChanged();
    EXPECT_TRUE(g.grid().upToDate());
}

TEST(GroupGrid, MembersThatLeaveAreForgottenAndTheRestKeepTheirOrder) {
    auto a = boxAt(1, 10, 10, 16, 16);
    auto b = boxAt(2, 12, 12, 16, 16);
    auto c = boxAt(3, 14, 14, 16, 16);
    {
        Group g(4, "Movers");
        for (const auto& m : {a, b, c, a}) g.addChild(m);
        ASSERT_EQ(a->boxWatches.size(), 2u) << "once for each place in the list";
        g.removeChild(a);
        EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(g.list()[2], a);
        g.removeChild(b);
        EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{0, 1}));
        EXPECT_TRUE(b->boxWatches.empty());
        moveTo(*b, 12, 12, 16, 16);  // no longer heard: nothing to refile
        EXPECT_EQ(g.grid().memberCount(), 2);
        // A null member is never filed; a place in the list all the same.
        g.addChild(nullptr);
        g.addChild(b);
        EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{0, 1, 3}));
        g.clear();
        EXPECT_TRUE(a->boxWatches.empty() && c->boxWatches.empty());
        EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{}));
        g.setList({c, a});
        EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{0, 1}));
    }
    // The group went first: the members hear no grid that is gone.
    EXPECT_TRUE(a->boxWatches.empty() && c->boxWatches.empty());
    moveTo(*a, 50, 50, 16, 16);
}

TEST(GroupGrid, BoxesTheCellsCannotHoldAreVisitedByEveryQueryOrScanWhole) {
    Group g(4, "Movers");
    auto small = boxAt(1, 10, 10, 16, 16);
    auto huge = boxAt(2, -1e6, 0, 2e6, 16);
    auto lost = boxAt(3, NaN, 0, 16, 16);
    auto endless = boxAt(4, 0, 0, INF, 16);
    auto farOut = boxAt(5, 1e12, 0, 16, 16);
    for (const auto& m : {small, huge, lost, endless, farOut}) g.addChild(m);
    EXPECT_EQ(g.grid().unfiledCount(), 4);
    EXPECT_EQ(near(g, 5000, 5000, 4, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(near(g, 0, 0, 20, 20), (std::vector<int>{0, 1, 2, 3, 4}));
    // Back to a box of the cells: filed there again.
    moveTo(*huge, 5000, 5000, 16, 16);
    EXPECT_EQ(g.grid().unfiledCount(), 3);
    EXPECT_EQ(near(g, 5000, 5000, 4, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(near(g, 0, 0, 20, 20), (std::vector<int>{0, 2, 3, 4}));
    // Queries the grid cannot answer: the caller scans the group.
    for (auto [x, y, w, h] : {std::tuple{NaN, 0.0, 4.0, 4.0}, {0.0, 0.0, NaN, 4.0}, {0.0, 0.0, INF, 4.0},
                              {-INF, 0.0, 4.0, 4.0}, {0.0, 0.0, 64.0 * 256, 4.0}, {0.0, 0.0, 64.0 * 16, 64.0 * 16}, {0.0, 2e11, 4.0, 4.0}})
        EXPECT_EQ(g.grid().near(x, y, w, h), nullptr) << x << "," << y << " " << w << "x" << h;
    GroupGrid::setEnabled(false);
    EXPECT_EQ(g.grid().near(0, 0, 20, 20), nullptr);
    GroupGrid::setEnabled(true);
}

// Random boxes, some over cell lines, some turned over (negative sizes),
// some on whole cells: every member the box test keeps is among those the
// grid names, whatever moved before.
TEST(GroupGrid, EveryMemberTheBoxTestKeepsIsAmongTheNeighbours) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-300, 300), size(-40, 200);
    std::uniform_int_distribution<int> cells(-5, 5), pick(0, 59);
    auto value = [&](std::uniform_real_distribution<double>& d) {
        // One in four on a cell line.
        return random() % 4 == 0 ? cells(random) * GroupGrid::CELL_SIZE : std::round(d(random) * 4) / 4;
    };
    Group g(4, "Movers");
    std::vector<std::shared_ptr<FakeActor>> members;
    for (int i = 0; i < 60; ++i) {
        members.push_back(boxAt(i, value(place), value(place), value(size), value(size)));
        g.addChild(members.back());
    }
    for (int round = 0; round < 2000; ++round) {
        auto& m = *members[static_cast<std::size_t>(pick(random))];
        moveTo(m, value(place), value(place), value(size), value(size));
        const double x = value(place), y = value(place), w = value(size), h = value(size);
        const std::vector<int> kept = touching(g, x, y, w, h);
        const std::vector<int> found = near(g, x, y, w, h);
        ASSERT_TRUE(within(kept, found)) << "round " << round << ": box " << x << "," << y << " " << w << "x" << h;
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    }
    EXPECT_TRUE(g.grid().upToDate());
}

// Nothing is filed before the first query; that query files the boxes as
// they are then, whatever moved or left before it, and a cleared grid waits
// for its next query again.
TEST(GroupGrid, TheFirstQueryFilesTheBoxesAsTheyAreThen) {
    Group g(4, "Movers");
    auto a = boxAt(1, 10, 10, 16, 16);
    auto b = boxAt(2, 300, 10, 16, 16);
    auto c = boxAt(3, 600, 10, 16, 16);
    for (const auto& m : {a, b, c}) g.addChild(m);
    EXPECT_FALSE(g.grid().isFiling());
    moveTo(*a, 900, 10, 16, 16);
    b->colX = 1200;  // written without the call: nothing filed, nothing stale
    g.removeChild(c);
    auto lost = boxAt(4, NaN, 0, 16, 16);
    g.addChild(lost);
    EXPECT_TRUE(g.grid().upToDate());
    EXPECT_EQ(g.grid().unfiledCount(), 1);
    EXPECT_EQ(g.grid().cellListsMade(), 0);
    // A query the grid cannot answer files nothing either.
    EXPECT_EQ(g.grid().near(NaN, 0, 4, 4), nullptr);
    EXPECT_FALSE(g.grid().isFiling());

    EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{2}));
    EXPECT_TRUE(g.grid().isFiling());
    EXPECT_EQ(near(g, 890, 0, 40, 40), (std::vector<int>{0, 2}));
    EXPECT_EQ(near(g, 1190, 0, 40, 40), (std::vector<int>{1, 2}));
    EXPECT_EQ(g.grid().unfiledCount(), 1);
    moveTo(*a, 10, 10, 16, 16);
    EXPECT_EQ(near(g, 0, 0, 40, 40), (std::vector<int>{0, 2}));

    g.clear();
    EXPECT_FALSE(g.grid().isFiling());
    g.setList({c, b});
    moveTo(*c, 50, 50, 16, 16);
    EXPECT_EQ(near(g, 40, 40, 8, 8), (std::vector<int>{0}));
    EXPECT_TRUE(g.grid().upToDate());
}

// Members walking far, over thousands of cells, while others stay: the
// cells they leave are handed on (the lists made stay at the most cells
// filled at once) and every query still names whom the box test keeps.
TEST(GroupGrid, CellsLeftBehindAreHandedOnAndQueriesStayRight) {
    Group g(4, "Movers");
    std::vector<std::shared_ptr<FakeActor>> walkers, stayers;
    for (int i = 0; i < 6; ++i) {
        walkers.push_back(boxAt(i, i * 40.0, i * 30.0, 16 + i * 10, 16));
        g.addChild(walkers.back());
        stayers.push_back(boxAt(100 + i, i * 500.0, i * 70.0, 20, 20));
        g.addChild(stayers.back());
    }
    ASSERT_NE(g.grid().near(0, 0, 4, 4), nullptr);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> around(-100, 100);
    int mostLists = 0;
    for (int step = 1; step <= 6000; ++step) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            auto& w = *walkers[i];
            // Right and down at their own paces, some back and forth across a line.
            const double dx = i % 2 ? 7 : (step % 2 ? 20 : -13);
            moveTo(w, w.colX + dx, w.colY + static_cast<double>(i), w.cacheWidth, w.cacheHeight);
        }
        mostLists = std::max(mostLists, g.grid().cellListsMade());
        const auto& w = *walkers[static_cast<std::size_t>(step) % walkers.size()];
        const double x = w.colX + around(random), y = w.colY + around(random);
        const std::vector<int> found = near(g, x, y, 60, 60);
        ASSERT_TRUE(within(touching(g, x, y, 60, 60), found)) << "step " << step;
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        const auto& s = *stayers[static_cast<std::size_t>(step) % stayers.size()];
        ASSERT_TRUE(within(touching(g, s.colX, s.colY, 4, 4), near(g, s.colX, s.colY, 4, 4))) << "step " << step;
    }
    EXPECT_GT(walkers[1]->colX, 40000.0) << "the walk crossed hundreds of cells";
    // At most 3 x 2 cells a walker (the widest is over 64 px), 2 x 2 a stayer.
    EXPECT_LE(mostLists, 6 * 6 + 6 * 4);
    EXPECT_TRUE(g.grid().upToDate());
    for (const auto& m : walkers) g.removeChild(m);
    EXPECT_EQ(near(g, 0, 0, 4, 4), (std::vector<int>{0}));
    EXPECT_EQ(near(g, 2000, 280, 4, 4), (std::vector<int>{4}));
}

// ---- moves of real actors, the grid on and off ----

using models::Actor;
using models::GameModel;
using models::actor::Collision;
namespace col = models::collision;

constexpr int MOVERS = 5, WALLS = 6, GHOSTS = 7;

// One world of movers over tiles, walls, sensors, a scene-wide floor the
// cells cannot hold and a parked actor, moved by a seeded table of moves,
// with members leaving, coming back and changing size on the way. The
// text is every record each actor holds after each round, in its order,
// with the listeners' calls and every position.
std::string playWorld(bool gridOn) {
    GroupGrid::setEnabled(gridOn);
    testsupport::ActorRig rig;
    Engine& engine = *rig.harness.engine;
    auto model = GameModel::get();
    model->groupsCollidesWith[MOVERS] = {MOVERS, WALLS, GHOSTS, GameModel::TERRAIN_ID};
    model->groupsCollidesWith[WALLS] = {MOVERS};
    model->groupsCollidesWith[GHOSTS] = {MOVERS};
    GameModel::collisionMap = std::make_shared<std::vector<std::vector<bool>>>(8, std::vector<bool>(8, true));
    if (!engine.reverseGroups) engine.reverseGroups = rt::Map::make();
    for (int g : {MOVERS, WALLS, GHOSTS, GameModel::TERRAIN_ID, GameModel::REGION_ID}) {
        auto group = std::make_shared<Group>(g, "G" + std::to_string(g));
        engine.groups->set(g, group);
        engine.reverseGroups->set(group->name, group);
    }
    Collision::resetStatics();
    Actor::lastCollided.reset();

    std::ostringstream log;
    auto make = [&](int id, int group, double x, double y, int w, int h, bool solid, bool masked = true) {
        Actor::Args a;
        a.ID = id;
        a.groupID = group;
        a.width = w;
        a.height = h;
        a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
        auto actor = rig.make(a);
        actor->cacheWidth = w;
        actor->cacheHeight = h;
        if (masked) {
            auto hit = std::make_shared<col::Hitbox>(w, h, 0, 0, solid, group);
            auto list = std::make_shared<col::Masklist>(std::vector<col::MaskPtr>{hit}, actor);
            actor->set_shape(list);
            actor->HITBOX = list;
        }
        actor->resetReal(x + w / 2.0, y + h / 2.0);
        engine.getGroup(group)->addChild(actor);
        actor->collisionListeners->push(rt::makeClosure("heard", 2, [&log, id](std::vector<rt::Dynamic>& args) {
            auto r = args[0].as<Collision>();
            auto other = r ? r->otherActor.lock() : nullptr;
            log << " heard " << id << "<-" << (other ? other->ID : -1);
            return rt::Dynamic();
        }));
        return actor;
    };

    Actor::Args t;
    t.ID = Actor::TERRAIN_ACTOR_ID;
    t.groupID = GameModel::TERRAIN_ID;
    t.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    auto tiles = std::make_shared<col::Grid>(1280, 640, 32, 32);
    for (int c = 0; c < 40; ++c) tiles->setTile(c, 18, true);
    for (int r = 8; r < 18; ++r) tiles->setTile(20, r, true);
    for (int c = 5; c < 12; ++c) tiles->setTile(c, 12, true);
    t.mask = tiles;
    t.width = 1280;
    t.height = 640;
    auto terrain = rig.make(t);
    engine.getGroup(GameModel::TERRAIN_ID)->addChild(terrain);

    std::mt19937 random(11);
    // Crowded into a corner of the scene over the floor of tiles, so that a
    // move meets several members at once.
    std::uniform_real_distribution<double> across(0, 480), down(300, 560), speed(-6, 6);
    std::vector<std::shared_ptr<Actor>> actors;
    // Scene-wide, first of its group: visited by every query, filed in no cell.
    actors.push_back(make(300, WALLS, -5000, 560, 12000, 8, true));
    for (int i = 0; i < 12; ++i) actors.push_back(make(100 + i, WALLS, across(random), down(random), 24 + i * 3, 20, true));
    for (int i = 0; i < 6; ++i) actors.push_back(make(200 + i, GHOSTS, across(random), down(random), 40, 40, false));
    actors.push_back(make(301, WALLS, 300, 500, 30, 30, true, false));
    // Parked as the pool parks, and one left where it was: a recycled
    // actor with a mask is still met.
    auto parked = make(302, WALLS, 400, 400, 30, 30, true);
    parked->resetReal(Engine::PARKED, Engine::PARKED);
    parked->recycled = true;
    auto stale = make(303, WALLS, 200, 520, 30, 30, true);
    stale->recycled = true;
    // Not in any group: it only asks.
    Actor::Args big;
    big.ID = 400;
    big.groupID = GHOSTS;
    big.width = 160;
    big.height = 120;
    big.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    auto sweeper = rig.make(big);
    sweeper->cacheWidth = 160;
    sweeper->cacheHeight = 120;
    sweeper->set_shape(std::make_shared<col::Hitbox>(160, 120, 0, 0, false, GHOSTS));
    sweeper->HITBOX = sweeper->_mask;
    actors.push_back(sweeper);
    std::vector<std::shared_ptr<Actor>> movers;
    for (int i = 0; i < 40; ++i) {
        movers.push_back(make(1 + i, MOVERS, across(random), down(random), 12 + i % 5 * 4, 12 + i % 3 * 6, i % 7 != 0));
        actors.push_back(movers.back());
    }
    const rt::Dynamic byGroups = rt::Array::of({MOVERS, WALLS, GHOSTS, GameModel::TERRAIN_ID});
    const rt::Dynamic byName = rt::Dynamic(std::string("G6"));
    for (int round = 0; round < 120; ++round) {
        log << "round " << round << "\n";
        for (std::size_t i = 0; i < movers.size(); ++i) {
            auto& m = movers[i];
            const double dx = speed(random), dy = speed(random) + 1;
            m->moveActorBy(dx, dy, i % 5 == 0 ? byName : byGroups, i % 3 == 0);
        }
        // Leaving, coming back, resizing by name, teleporting.
        if (round % 17 == 5) engine.getGroup(MOVERS)->removeChild(movers[round % movers.size()]);
        if (round % 17 == 9) engine.getGroup(MOVERS)->addChild(movers[(round - 4) % movers.size()]);
        if (round % 13 == 3) movers[round % movers.size()]->setFieldByName("cacheWidth", 30 + round % 20);
        if (round % 11 == 7) movers[(round * 3) % movers.size()]->setXY(across(random), down(random));
        for (const auto& a : actors) a->handleCollisionsSimple();
        // A script's queries by a large box: every member met, in order, and the first.
        const double qx = 40 + (round % 8) * 50, qy = 380 + (round % 3) * 60;
        auto met = rt::Array::make();
        sweeper->collideInto(MOVERS, qx, qy, met);
        sweeper->collideInto(WALLS, qx, qy, met);
        log << "met";
        for (const auto& m : met->items()) log << " " << m.as<Actor>()->ID;
        auto first = sweeper->collide(MOVERS, qx, qy);
        log << " first " << (first ? first->ID : -1) << "\n";
        for (const auto& a : actors) {
            log << a->ID << " at " << a->realX << "," << a->realY << " v " << a->xSpeed << "," << a->ySpeed;
            if (a->simpleCollisions)
                a->simpleCollisions->eachEntry([&log](int key, const std::shared_ptr<Collision>& r) {
                    if (!r) return;
                    auto other = r->otherActor.lock();
                    log << " [" << key << " " << (other ? other->ID : -1) << (r->remove ? " old" : "") << (r->solidCollision ? " solid" : "")
                        << " " << r->thisFromLeft << r->thisFromRight << r->thisFromTop << r->thisFromBottom << " "
                        << r->bounds->x << "," << r->bounds->y << "]";
                });
            log << "\n";
        }
        for (int g : {MOVERS, WALLS, GHOSTS, GameModel::TERRAIN_ID})
            if (!engine.getGroup(g)->grid().upToDate()) log << "group " << g << " filed a box it no longer has\n";
    }
    // As the scene's end does: the actors' masks and records let go of
    // each other.
    for (const auto& a : actors) a->destroy();
    terrain->destroy();
    Collision::resetStatics();
    GroupGrid::setEnabled(true);
    return log.str();
}

TEST(GroupGridMoves, ATableOfMoversTilesAndActorsLeavesTheSameRecordsAsTheWholeGroupScan) {
    const std::string scanned = playWorld(false);
    const std::string gridded = playWorld(true);
    EXPECT_EQ(scanned.find("no longer has"), std::string::npos);
    ASSERT_NE(scanned.find("solid"), std::string::npos) << "the table met nothing";
    ASSERT_NE(scanned.find("heard"), std::string::npos);
    if (scanned == gridded) return;
    // The first line that differs, not two walls of text.
    std::istringstream a(scanned), b(gridded);
    std::string la, lb;
    int line = 0;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    std::size_t at = 0;
    while (at < la.size() && at < lb.size() && la[at] == lb[at]) ++at;
    const std::size_t from = at > 60 ? at - 60 : 0;
    FAIL() << "line " << line << ", from column " << from << "\nscan: " << la.substr(from, 200) << "\ngrid: " << lb.substr(from, 200);
}

}  // namespace

}  // namespace group_grid_test
