/*
 * Drops rocks in timed columns, over and over, and replaces them with sinking ones where they
 * land. start shouts a row's event; fall or fall2 answers by running a cycle, whose last delay
 * ends in the same shout, so the loop is closed by the event and not by a repeating timer. Scene
 * 108 adds a run: region handlers stop the first row, start the second and clear the shooters as
 * the player advances. The rows are fixed tables, and the one switch between rounds is the
 * script's _SpawnRocks1 field.
 */
#include "scripts/rockfall/Rockfall.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/support/FieldConvert.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/treasures/WorldTreasure.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scripts::rockfall {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::engine::SceneActorPtr;
using com::tessary::engine::SceneRegion;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.rockfall.Rockfall";

struct Rock {
    int type;
    double x;
    bool goLeft = false;
};

// A row needs at least one column and exactly one delay for each column, since later reads the
// delay by the number of columns already dropped.
struct Row {
    const char* event;
    int layer;
    bool toBottom;  // the run's rocks go under what their layer holds
    std::vector<std::vector<Rock>> columns;
    std::vector<int> delays;  // ms; the one after the last column ends in the shout
};

constexpr int R = Rockfall::RIDEABLE;
constexpr int L = Rockfall::ROLLING;

// The rows are static because waiting timers keep references to them; a row built on each call
// would be gone before its next column. The second flag matters for scene 108 alone.
const Row* rowOf(int scene, bool second) {
    static const Row s91{"_customEvent_Rocksfall", Script::FRONT, false, {{{L, 96}}, {{L, 160}}, {{L, 224}}}, {1000, 1000, 1000}};
    static const Row s101{"_customEvent_Rocks", Script::FRONT, false, {{{R, 64}}, {{R, 288}}}, {2100, 2100}};
    static const Row s103{"_customEvent_Rocksfall",
                          Script::BACK,
                          false,
                          {{{R, 112}, {R, 512}}, {{R, 176}, {R, 448}}, {{R, 240}, {R, 384}}},
                          {1000, 1000, 1000}};
    // A single column, so the shout follows 2600 ms after the drop. The rock at 720 is the only
    // one in the tables told to go left.
    static const Row first{"_customEvent_Rocks1", Script::MIDDLE, true, {{{R, 720, true}, {R, 992}}}, {2600}};
    static const Row run{"_customEvent_Rocks2",
                         Script::MIDDLE,
                         true,
                         {{{R, 1776}, {L, 1520}, {L, 1712}, {R, 1988}}, {{L, 1584}, {L, 1648}, {R, 2044}}},
                         {1300, 1300}};
    switch (scene) {
    case 91: return &s91;
    case 101: return &s101;
    case 103: return &s103;
    case 108: return second ? &run : &first;
    default: return nullptr;
    }
}

// The rocks of one column are made together, all at the same height.
void drop(const Row& row, const std::vector<Rock>& column) {
    for (const Rock& rock : column) {
        auto made = std::dynamic_pointer_cast<Actor>(
            ScriptActors::createRecycledActor(ScriptActors::getActorType(rock.type), rock.x, Rockfall::ROCK_Y, row.layer));
        // A type missing from the content was traced by the create.
        if (!made) continue;
        // Done for each rock as it is made, so a later rock of the column lies beneath an earlier
        // one.
        if (row.toBottom) made->moveToBottom();
        if (rock.goLeft) made->shout("_customEvent_GoLeft", rt::Array::make());
    }
}

void shout(const Row& row) { Script::shoutToScene(row.event, rt::Array::make()); }

// After column `next - 1`: the next column, or the shout after the last.
void later(const Row& row, std::size_t next) {
    // In scene 91 the rocks fall at x 96 at once, at 160 after 1000 ms and at 224 after 2000 ms;
    // at 3000 ms next equals the number of columns and the shout starts the round again. No actor
    // owns the timer, so recycling one does not stop the row.
    Script::runLater(row.delays[next - 1], rt::makeClosure("Rockfall.column", 1, [&row, next](std::vector<rt::Dynamic>&) {
                         if (next < row.columns.size()) {
                             drop(row, row.columns[next]);
                             later(row, next + 1);
                         } else {
                             shout(row);
                         }
                         return rt::Dynamic();
                     }),
                     nullptr);
}

void cycle(const Row& row) {
    drop(row, row.columns[0]);
    // The first column has just fallen, so the next index is 1 even when the row has no second
    // column.
    later(row, 1);
}

SceneActorPtr entering(std::vector<rt::Dynamic>& args) { return args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>(); }

// Swaps a rock of the given type for a sinking one at the same place. The type is a template
// argument because the listener takes a plain function, which can carry no value of its own.
// Anything else that enters is left alone.
template <int Type>
rt::Dynamic caught(Script&, std::vector<rt::Dynamic>& args) {
    auto rock = std::dynamic_pointer_cast<Actor>(entering(args));
    if (!rock || !ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorType(Type)), rt::Dynamic(rock->getType()),
                                          rt::Dynamic(rock->getGroup())))
        return rt::Dynamic();
    // Comes before the recycling, while the rock still holds its position.
    ScriptActors::createRecycledActor(ScriptActors::getActorType(Rockfall::SINKING), rock->getX(true), rock->getY(true), Script::BACK);
    ScriptActors::recycleActor(rock);
    return rt::Dynamic();
}

struct Strip {
    const char* field;
    double x, y, w, h;
};

// Made and stored in its field; the listener reads the field back.
void strip(Script& self, const Strip& s) {
    ScriptActors::createBoxRegion(s.x, s.y, s.w, s.h);
    // Must directly follow the creation: another region made in between would be stored instead.
    self.setFieldByName(s.field, rt::Dynamic(ScriptActors::getLastCreatedRegion()));
}

std::shared_ptr<SceneRegion> field(Script& self, const char* name) { return support::FieldConvert::toRegion(self.getFieldByName(name)); }

void onEntering(Script& self, const std::shared_ptr<SceneRegion>& region, const char* name, ScriptHandler::Body body) {
    self.addActorEntersRegionListener(region, std::make_shared<ScriptHandler>(name, 1, self, body, true));
}

// ---- the Sand treasure run ----

constexpr int RUN = 108;
constexpr int STOP_REGION = 1;
constexpr int SECOND_REGION = 2;
constexpr int CATCH_REGION = 3;
constexpr int CLEAR_REGION = 4;

// Runs the action on each live actor of every shooter type, skipping those that are not an Actor.
void forShooters(const std::function<void(const std::shared_ptr<Actor>&)>& action) {
    for (int type : Rockfall::SHOOTERS) {
        support::LiveActors::ofType(type, [&action](const SceneActorPtr& a) {
            if (auto shooter = std::dynamic_pointer_cast<Actor>(a)) action(shooter);
        });
    }
}

// Each handler acts only while its region is there: a removed region can
// still hear the rest of the pass that removed it.
rt::Dynamic stopReached(Script& self, std::vector<rt::Dynamic>& args) {
    if (!levels::LeavePlay::isPlayer(entering(args)) || !ScriptActors::getRegion(STOP_REGION)) return rt::Dynamic();
    // Ends the first row at its next round: fall sees the flag and starts no cycle, so no further
    // shout goes out. Rocks already falling are not touched.
    self.setFieldByName("_SpawnRocks1", rt::Dynamic(false));
    forShooters([](const std::shared_ptr<Actor>& shooter) {
        // Shooters at or beyond the limit stay until the player reaches the clear region.
        if (shooter->getX(true) < Rockfall::CLEAR_BEFORE_X) ScriptActors::recycleActor(shooter);
    });
    return rt::Dynamic();
}

rt::Dynamic clearReached(Script&, std::vector<rt::Dynamic>& args) {
    if (!levels::LeavePlay::isPlayer(entering(args))) return rt::Dynamic();
    auto region = ScriptActors::getRegion(CLEAR_REGION);
    if (!region) return rt::Dynamic();
    forShooters([](const std::shared_ptr<Actor>& shooter) { ScriptActors::recycleActor(shooter); });
    // Removing the region makes this happen once; the stop region stays, and entering it again
    // only repeats the same result.
    ScriptActors::removeRegion(region->ID);
    return rt::Dynamic();
}

rt::Dynamic secondReached(Script&, std::vector<rt::Dynamic>& args) {
    if (!levels::LeavePlay::isPlayer(entering(args))) return rt::Dynamic();
    auto region = ScriptActors::getRegion(SECOND_REGION);
    if (!region) return rt::Dynamic();
    // Starts the second row's loop. From here its cycles shout for themselves.
    shout(*rowOf(RUN, true));
    ScriptActors::removeRegion(region->ID);
    return rt::Dynamic();
}

rt::Dynamic treasureReached(Script& self, std::vector<rt::Dynamic>& args) {
    // No player test here: whatever entered, null included, is handed on to collect.
    treasures::WorldTreasure::collect(self, RUN, entering(args));
    return rt::Dynamic();
}

// The closure holds the wave itself, not a weak link, so the step has an object to act on even if
// the wave has left the scene by then.
void wavesLater(int delay, const std::shared_ptr<Actor>& wave, void (*step)(const std::shared_ptr<Actor>&)) {
    Script::runLater(delay, rt::makeClosure("Rockfall.wave", 1, [wave, step](std::vector<rt::Dynamic>&) {
                         step(wave);
                         return rt::Dynamic();
                     }),
                     nullptr);
}

void lastSpeed(const std::shared_ptr<Actor>& wave) { wave->setXVelocity(Rockfall::WAVE_SPEEDS[2]); }

void secondSpeed(const std::shared_ptr<Actor>& wave) {
    wave->setXVelocity(Rockfall::WAVE_SPEEDS[1]);
    // The third speed is queued only when the second is set, so it comes two steps after the
    // start.
    wavesLater(Rockfall::WAVE_STEP_MS, wave, &lastSpeed);
}

void toTop(const std::shared_ptr<Actor>& wave) { wave->moveToTop(); }

void startWaves() {
    support::LiveActors::ofType(Rockfall::SAND_WAVE, [](const SceneActorPtr& a) {
        auto wave = std::dynamic_pointer_cast<Actor>(a);
        if (!wave) return;
        wave->setAnimation("2");
        wave->setXVelocity(Rockfall::WAVE_SPEEDS[0]);
        wavesLater(Rockfall::WAVE_TOP_MS, wave, &toTop);
        // Runs beside the move to the top: the two timers start together and do not wait for each
        // other.
        wavesLater(Rockfall::WAVE_STEP_MS, wave, &secondSpeed);
    });
}

void startRun(Script& self) {
    startWaves();
    shout(*rowOf(RUN, false));
    // The scene's own regions are looked up before the strips are made: a
    // made region takes the next free ID, which is a missing region's in a
    // scene that lacks one, and would hear that region's handler.
    auto treasure = ScriptActors::getRegion(treasures::WorldTreasure::TREASURE_REGION);
    auto catching = ScriptActors::getRegion(CATCH_REGION);
    auto stop = ScriptActors::getRegion(STOP_REGION);
    auto clear = ScriptActors::getRegion(CLEAR_REGION);
    auto second = ScriptActors::getRegion(SECOND_REGION);
    strip(self, {"_Resgion0", 944, 160, 92, 8});
    // Spans x 1520 to 1740, which takes in the second row's rolling rocks at 1520, 1584, 1648 and
    // 1712. The strip above spans 944 to 1036 and takes in the rideable rock at 992.
    strip(self, {"_Region1", 1520, 160, 220, 8});
    // Region 0, the treasure, is the one every world's treasure scene runs.
    onEntering(self, treasure, "Rockfall.treasure", &treasureReached);
    onEntering(self, field(self, "_Resgion0"), "Rockfall.catchRideable", &caught<Rockfall::RIDEABLE>);
    onEntering(self, field(self, "_Region1"), "Rockfall.catchRolling", &caught<Rockfall::ROLLING>);
    onEntering(self, catching, "Rockfall.catchRideable", &caught<Rockfall::RIDEABLE>);
    onEntering(self, stop, "Rockfall.stop", &stopReached);
    onEntering(self, clear, "Rockfall.clear", &clearReached);
    onEntering(self, second, "Rockfall.second", &secondReached);
}

}  // namespace

// Begins a scene's rockfall with a shout and drops nothing itself. A scene without a row is traced
// and left alone.
void Rockfall::start(Script& self, int sceneID) {
    const Row* row = rowOf(sceneID, false);
    if (!row) {
        RT_TRACE(kClass, "Scene " + std::to_string(sceneID) + " has no rockfall.");
        return;
    }
    if (sceneID == RUN) {
        startRun(self);
        return;
    }
    shout(*row);
    if (sceneID == 103) {
        // The two strips lie under the two halves of the row: 110 to 302 takes the rocks at 112,
        // 176 and 240, and 368 to 560 those at 384, 448 and 512.
        strip(self, {"_Resgion0", 110, 190, 192, 8});
        strip(self, {"_Resgion1", 368, 190, 192, 8});
        onEntering(self, field(self, "_Resgion0"), "Rockfall.catch", &caught<RIDEABLE>);
        onEntering(self, field(self, "_Resgion1"), "Rockfall.catch", &caught<RIDEABLE>);
    }
}

void Rockfall::fall(Script& self, int sceneID) {
    const Row* row = rowOf(sceneID, false);
    if (!row) return;
    // Tested at the start of a round only, so a cleared flag breaks the loop here. Other scenes do
    // not use the field.
    if (sceneID == RUN && !self.getFieldByName("_SpawnRocks1").toBool()) return;
    cycle(*row);
}

void Rockfall::fall2(Script&, int sceneID) {
    // Does not look at _SpawnRocks1, so stopping the first row leaves the second running.
    if (const Row* row = rowOf(sceneID, true)) cycle(*row);
}

}  // namespace scripts::rockfall
