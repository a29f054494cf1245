// The sample level, proving grounds and busy levels of the pack (all in the
// proving grounds' folder, which holds the pack too), each played
// twice: once with every move scanning whole groups, once asking the
// groups' grids. The runs must leave the same log, the same simple-physics
// records in the same order after every step, and every actor in the same
// place.

#include "com/tessary/Engine.h"
#include "com/tessary/io/Playthrough.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/GroupGrid.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Map.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace group_grid_moves_test {

namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::Group;
using com::tessary::models::actor::GroupGrid;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Ends in a slash because play() appends the playthrough's name and ".json" straight to it.
const std::string PLAYTHROUGHS = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/levels/";

// One played scene. `sample` picks the game that `scene` is looked up in, the sample game or the
// pack; `steps` counts only when `playthrough` is empty, since a playthrough brings its own
// length.
struct SceneRun {
    std::string name;
    bool sample = false;
    int scene = 0;
    // A level's playthrough; without one, Right held and Up pressed now and then.
    std::string playthrough{};
    int steps = 400;
};

// gtest finds this by argument-dependent lookup and prints the run's name in its messages; without
// it the parameter would be shown as raw bytes.
void PrintTo(const SceneRun& run, std::ostream* out) { *out << run.name; }

// Built on the first call and kept until the process ends, so both runs of a scene, and all the
// pack's scenes, share one folder.
ContentFolder& pack() {
    static std::unique_ptr<ContentFolder> folder = testsupport::ProvingGrounds::build();
    return *folder;
}

ContentFolder& sample() {
    static std::unique_ptr<ContentFolder> folder = ContentFolder::sampleGame();
    return *folder;
}

// Every actor's place, speed and simple-physics records, by ID.
std::string snapshot(com::tessary::Engine& engine) {
    std::vector<std::shared_ptr<Actor>> actors;
    if (engine.allActors)
        for (const auto& a : engine.allActors->values())
            if (auto actor = std::dynamic_pointer_cast<Actor>(a)) actors.push_back(actor);
    // Sorted so that the order in which the engine's map hands out its actors cannot make two
    // equal states differ. The records below stay unsorted on purpose: their order is part of what
    // is compared.
    std::sort(actors.begin(), actors.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, so a difference in the last bit of a
    // position shows instead of being rounded away.
    out.precision(17);
    for (const auto& a : actors) {
        out << a->ID << " " << a->typeID << " at " << a->realX << "," << a->realY << " v " << a->xSpeed << "," << a->ySpeed
            << (a->recycled ? " parked" : "");
        if (a->simpleCollisions)
            a->simpleCollisions->eachEntry([&out](int key, const std::shared_ptr<Collision>& r) {
                if (!r) return;
                // The record holds its other actor weakly; one that is gone is written as -1, so
                // the record still counts in the comparison.
                auto other = r->otherActor.lock();
                out << " [" << key << " " << (other ? other->ID : -1) << (r->remove ? " old" : "")
                    << (r->solidCollision ? " solid" : "") << " " << r->thisFromLeft << r->thisFromRight << r->thisFromTop
                    << r->thisFromBottom << r->thisCollidedWithSensor << " " << r->bounds->x << "," << r->bounds->y << "]";
            });
        out << ";";
    }
    return out.str();
}

// True when there are no groups at all. play() asks after each step, when the step's moves are
// done and each grid should know of them.
bool gridsUpToDate(com::tessary::Engine& engine) {
    if (!engine.groups) return true;
    for (const auto& g : engine.groups->values())
        if (auto group = g.as<Group>(); group && !group->grid().upToDate()) return false;
    return true;
}

struct Outcome {
    std::vector<std::string> steps;
    std::string log;
    bool upToDate = true;
};

Outcome play(const SceneRun& run, bool gridOn) {
    // A switch for the whole process, set before the bench exists so that loading the scene runs
    // in the same mode as its steps.
    GroupGrid::setEnabled(gridOn);
    Outcome out;
    {
        ScriptBench bench({.game = run.sample ? &sample() : &pack(), .scene = run.scene});
        std::optional<com::tessary::io::Playthrough> through;
        if (!run.playthrough.empty()) through = com::tessary::io::Playthrough::read(PLAYTHROUGHS + run.playthrough + ".json");
        // A playthrough sets its own number of steps; the other scenes take the run's, 400 unless
        // given.
        const int steps = through ? through->steps : run.steps;
        if (!through) bench.press("Right");
        for (int s = 0; s < steps; ++s) {
            if (through) {
                // Controls change before the step that is to see them, here and in the branches
                // below.
                through->apply(s);
            } else if (s % 40 == 10) {
                // Down at steps 10, 50, 90 and so on, up again ten steps later: 400 steps give ten
                // presses, each held for ten steps.
                bench.press("Up");
            } else if (s % 40 == 20) {
                bench.release("Up");
            }
            bench.step();
            out.steps.push_back(snapshot(bench.engine()));
            // Stays false once a step has failed, so a grid that catches up later does not hide
            // it.
            out.upToDate = out.upToDate && gridsUpToDate(bench.engine());
        }
        // Without the traces of configuration values a bench changes from
        // the previous bench's: only the first run of a game has them.
        std::istringstream lines(bench.log().text(true));
        for (std::string line; std::getline(lines, line);)
            if (line.find(" trace value of ") == std::string::npos) out.log += line + "\n";
    }
    // Back on for whatever test runs next in this process. The block above has ended by now, so
    // its bench is gone before the mode changes.
    GroupGrid::setEnabled(true);
    return out;
}

class GroupGridMoves : public ::testing::TestWithParam<SceneRun> {};

TEST_P(GroupGridMoves, MovesLeaveTheSameRecordsInTheSameOrderAsTheWholeGroupScan) {
    const SceneRun& run = GetParam();
    const Outcome scanned = play(run, false);
    const Outcome gridded = play(run, true);
    // Only the run that asks the grids is held to this. It does not stop the test, so the
    // comparisons below still show what a stale grid led to.
    EXPECT_TRUE(gridded.upToDate) << "a box changed without its groups' grids hearing";
    // Must stop the test on failure: the loop below indexes both lists by the first one's size.
    ASSERT_EQ(scanned.steps.size(), gridded.steps.size());
    // Stops at the first step that differs, the one worth looking at; later steps mostly differ as
    // a consequence.
    for (std::size_t s = 0; s < scanned.steps.size(); ++s)
        ASSERT_EQ(scanned.steps[s], gridded.steps[s]) << "step " << s;
    EXPECT_EQ(scanned.log, gridded.log);
    // The runs met something: records were left on the way.
    const bool met = std::any_of(scanned.steps.begin(), scanned.steps.end(), [](const std::string& s) { return s.find('[') != std::string::npos; });
    // snapshot() writes '[' only at the start of a record, so finding one proves a contact.
    // Without this, two runs that touch nothing would agree and prove nothing about the grids.
    EXPECT_TRUE(met) << "no simple-physics record in the whole run";
}

// The first field becomes the test's name, where gtest takes only letters, digits and underscores;
// hence "fire_level_01" beside the file name "fire-level-01". Entries without a fourth field are
// played with Right and the timed Up presses.
INSTANTIATE_TEST_SUITE_P(Scenes, GroupGridMoves,
                         ::testing::Values(SceneRun{"sample_level", true, 0}, SceneRun{"proving_mechanisms", false, 908},
                                           SceneRun{"proving_hazards", false, 902}, SceneRun{"proving_breaking", false, 919},
                                           SceneRun{"proving_platforms", false, 904}, SceneRun{"proving_spikes", false, 903},
                                           SceneRun{"fire_level_01", false, 45, "fire-level-01"},
                                           SceneRun{"fire_level_06", false, 51, "fire-level-06"},
                                           SceneRun{"golden_level_04", false, 65, "golden-level-04"},
                                           SceneRun{"sand_level_06", false, 91, "sand-level-06"}),
                         [](const ::testing::TestParamInfo<SceneRun>& info) { return info.param.name; });

}  // namespace

}  // namespace group_grid_moves_test
