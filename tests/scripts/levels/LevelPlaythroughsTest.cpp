// Every level of the pack is played from its start by its playthrough
// (content/game/playthroughs/levels/): held controls per step, as a player
// would press them. A level passes when the run leaves it for the scene its
// playthrough names without a death on the way; a level whose exit is
// walled off fails.

#include "com/tessary/io/Playthrough.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace level_playthroughs_test {

namespace {

using testsupport::ContentFolder;
using testsupport::ScriptBench;

const std::string PLAYTHROUGHS = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/levels";

struct LevelRun {
    std::string name;  // the playthrough's file name without ".json"
    std::string path;
    int scene = -1;
    int leadsTo = -1;
    // "marks": the "Levels Completed List" the scene is played with (the
    // challenge hub places its player by them); none for a level.
    std::vector<int> marks;
};

// By name in test output, not as raw bytes.
void PrintTo(const LevelRun& run, std::ostream* out) { *out << run.name; }

std::vector<LevelRun> levelRuns() {
    std::vector<LevelRun> runs;
    if (!std::filesystem::is_directory(PLAYTHROUGHS)) return runs;
    for (const auto& file : std::filesystem::directory_iterator(PLAYTHROUGHS)) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        LevelRun run{file.path().stem().string(), file.path().string(), -1, -1, {}};
        if (json.is_object()) {
            run.scene = json.value("scene", -1);
            run.leadsTo = json.value("leadsTo", -1);
            if (json.contains("marks") && json["marks"].is_array())
                for (const auto& m : json["marks"]) run.marks.push_back(m.get<int>());
        }
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const LevelRun& a, const LevelRun& b) { return a.name < b.name; });
    return runs;
}

ContentFolder& pack() {
    static std::unique_ptr<ContentFolder> folder = ContentFolder::gamePack();
    return *folder;
}

// What the run did: the first scene change and whether a death reloaded it
// before that.
struct Outcome {
    int switchedTo = -1;
    int reloads = 0;
    std::string log;
};

std::vector<std::pair<std::string, rt::Dynamic>> withMarks(const std::vector<int>& marks) {
    if (marks.empty()) return {};
    auto list = rt::Array::make();
    for (int m : marks) list->push(rt::Dynamic(m));
    return {{"Levels Completed List", rt::Dynamic(list)}};
}

Outcome play(ContentFolder& game, const LevelRun& run) {
    ScriptBench bench({.game = &game, .scene = run.scene, .attributes = withMarks(run.marks)});
    bench.play(com::tessary::io::Playthrough::read(run.path));
    Outcome out;
    for (const auto& record : bench.log().records()) {
        if (record.kind != "switch") continue;
        if (record.reload) {
            ++out.reloads;
            continue;
        }
        out.switchedTo = record.id;
        break;
    }
    out.log = bench.log().text();
    return out;
}

bool onGround(const com::tessary::models::Actor& player) {
    const rt::Dynamic value = player.getActorValue("On Ground?");
    return value.isBool() && value.boolValue();
}

class LevelPlaythroughs : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LevelPlaythroughs, LeavesTheLevelForTheNextSceneWithoutADeath) {
    const LevelRun& run = GetParam();
    ASSERT_GE(run.scene, 0) << run.path << ": no \"scene\"";
    ASSERT_GE(run.leadsTo, 0) << run.path << ": no \"leadsTo\"";
    const Outcome out = play(pack(), run);
    EXPECT_EQ(out.reloads, 0) << "the player died on the way\n" << out.log;
    EXPECT_EQ(out.switchedTo, run.leadsTo) << out.log;
}

INSTANTIATE_TEST_SUITE_P(Pack, LevelPlaythroughs, ::testing::ValuesIn(levelRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The pack's description with every included file and scene written into
// it, the scene `edited` names changed by `edit` first.
std::string inlinedPack(const std::string& edited, const std::function<void(nlohmann::json&)>& edit) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BK_SOURCE_DIR) / "content" / "game";
    auto readJson = [](const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    auto filesOf = [&root](const std::string& entry) {
        std::vector<fs::path> files;
        const fs::path target = root / entry;
        if (fs::is_directory(target)) {
            for (const auto& f : fs::recursive_directory_iterator(target))
                if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(target);
        }
        return files;
    };
    nlohmann::json game = readJson(root / "game.json");
    for (const auto& entry : game["include"])
        for (const auto& file : filesOf(entry.get<std::string>())) {
            // Held here: a loop over a temporary's items outlives it.
            nlohmann::json part = readJson(file);
            for (auto& [key, value] : part.items()) {
                if (key == "attributes") game["attributes"].update(value);
                else
                    for (auto& item : value) game[key].push_back(item);
            }
        }
    game.erase("include");
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& entry : game["scenes"])
        for (const auto& file : filesOf(entry.get<std::string>())) {
            nlohmann::json scene = readJson(file);
            if (fs::relative(file, root).string() == edited) edit(scene);
            scenes.push_back(scene);
        }
    game["scenes"] = scenes;
    return game.dump();
}

// The first Grass level with a wall of ground in front of its door: the same
// playthrough no longer reaches the next level.
TEST(LevelPlaythroughs, AWalledOffExitFailsItsPlaythrough) {
    const auto runs = levelRuns();
    const auto first = std::find_if(runs.begin(), runs.end(), [](const LevelRun& r) { return r.scene == 4; });
    ASSERT_NE(first, runs.end());
    ContentFolder walled(inlinedPack("scenes/grass/level-01.json", [](nlohmann::json& scene) {
        for (auto& layer : scene["layers"]) {
            if (!layer.contains("tiles")) continue;
            auto& tiles = layer["tiles"];
            const int top = tiles.value("y", 0);
            const std::size_t width = tiles["rows"][0].get<std::string>().size();
            // Rows above the ground, then a solid column from the top of
            // the scene to the floor six tiles before its right edge.
            std::vector<std::string> grid(static_cast<std::size_t>(top), std::string(width, ' '));
            for (const auto& row : tiles["rows"]) grid.push_back(row.get<std::string>());
            for (auto& row : grid) {
                row.resize(width, ' ');
                row[width - 6] = '#';
            }
            tiles["rows"] = grid;
            tiles["y"] = 0;
        }
    }));
    const Outcome unwalled = play(pack(), *first);
    ASSERT_EQ(unwalled.switchedTo, first->leadsTo) << unwalled.log;
    EXPECT_NE(play(walled, *first).switchedTo, first->leadsTo);
}

// Not a check: writes a level's playthrough. Run with
//   BK_RECORD="grass-01:4:16:200,410" scripts_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*RecordPlaythroughs'
// name:scene:leadsTo:x,x...[:x@step,x@step...] : Right held throughout; the
// jump control held for a while whenever the player stands on the ground
// just before one of the x positions (the edges of gaps and steps), until
// the level is left (BK_RECORD_HOLD: steps the jump is held, 4). Each
// x@step lets Right go once the player reaches x, until that step: a wait
// before a hazard that kills only in part of its cycle. A run that dies or
// leaves for another scene than leadsTo writes nothing (BK_RECORD_EVERY:
// steps between the points of the way it prints then, 20). BK_RECORD_MARKS
// ("0,201,202"): the progress marks the scene is played with, kept in the
// file as its "marks".
TEST(LevelPlaythroughs, DISABLED_RecordPlaythroughs) {
    const char* request = std::getenv("BK_RECORD");
    ASSERT_TRUE(request) << "BK_RECORD unset";
    std::stringstream in(request);
    std::string item;
    while (std::getline(in, item, ';')) {
        std::stringstream parts(item);
        std::string name, scene, leadsTo, xs;
        std::getline(parts, name, ':');
        std::getline(parts, scene, ':');
        std::getline(parts, leadsTo, ':');
        std::getline(parts, xs, ':');
        std::string waitsText;
        std::getline(parts, waitsText, ':');
        struct Wait {
            double x;
            int until;
        };
        std::vector<Wait> waits;
        std::stringstream waitsIn(waitsText);
        for (std::string w; std::getline(waitsIn, w, ',');)
            if (const auto at = w.find('@'); at != std::string::npos)
                waits.push_back({std::stod(w.substr(0, at)), std::stoi(w.substr(at + 1))});
        std::vector<double> jumps;
        std::stringstream xsIn(xs);
        for (std::string x; std::getline(xsIn, x, ',');)
            if (!x.empty()) jumps.push_back(std::stod(x));
        // Steps the jump control stays down: longer is higher.
        const int JUMP_HELD = std::getenv("BK_RECORD_HOLD") ? std::atoi(std::getenv("BK_RECORD_HOLD")) : 4;
        const int EVERY = std::max(1, std::getenv("BK_RECORD_EVERY") ? std::atoi(std::getenv("BK_RECORD_EVERY")) : 20);
        constexpr int AFTER = 400, LIMIT = 6000;
        constexpr double REACH = 32;
        std::vector<int> marks;
        if (const char* m = std::getenv("BK_RECORD_MARKS")) {
            std::stringstream marksIn(m);
            for (std::string one; std::getline(marksIn, one, ',');)
                if (!one.empty()) marks.push_back(std::stoi(one));
        }
        ScriptBench bench({.game = &pack(), .scene = std::stoi(scene), .attributes = withMarks(marks)});
        nlohmann::json input = nlohmann::json::array();
        int jumpHeld = -1, left = -1;
        std::size_t nextWait = 0;
        bool waiting = false;
        std::string path;
        for (int step = 0; step < LIMIT && (left < 0 || step < left + AFTER); ++step) {
            com::tessary::io::Playthrough one;
            one.steps = 1;
            com::tessary::io::Playthrough::Entry entry;
            if (step == 0) entry.hold.push_back("Right");
            auto player = bench.actorOfType(473);
            if (player && step % EVERY == 0)
                path += std::to_string(step) + ":" + std::to_string(static_cast<int>(player->getX())) + "," +
                        std::to_string(static_cast<int>(player->getY())) + " ";
            if (waiting && step >= waits[nextWait].until) {
                entry.hold.push_back("Right");
                waiting = false;
                ++nextWait;
            } else if (!waiting && nextWait < waits.size() && player && player->getX() >= waits[nextWait].x) {
                if (step < waits[nextWait].until) {
                    entry.release.push_back("Right");
                    waiting = true;
                } else {
                    ++nextWait;
                }
            }
            if (jumpHeld >= 0 && ++jumpHeld >= JUMP_HELD) {
                entry.release.push_back("Up");
                jumpHeld = -1;
            } else if (jumpHeld < 0 && player && onGround(*player)) {
                // Standing within reach before an edge: over it.
                const double x = player->getX();
                const bool before = std::any_of(jumps.begin(), jumps.end(), [x](double edge) { return x >= edge - REACH && x < edge; });
                if (before) {
                    entry.hold.push_back("Up");
                    jumpHeld = 0;
                }
            }
            if (!entry.hold.empty() || !entry.release.empty()) {
                nlohmann::json e = {{"step", step}};
                if (!entry.hold.empty()) e["hold"] = entry.hold;
                if (!entry.release.empty()) e["release"] = entry.release;
                input.push_back(e);
            }
            one.input.push_back(entry);
            bench.play(one);
            if (left < 0 && bench.log().find({.kind = "switch", .action = "switch"})) left = step;
            if (bench.log().find({.kind = "switch", .action = "reload"})) break;
        }
        if (bench.log().find({.kind = "switch", .action = "reload"})) {
            ADD_FAILURE() << name << ": the player died; its way (step:x,y): " << path;
            continue;
        }
        if (left < 0) {
            ADD_FAILURE() << name << " never left its level; the player's way (step:x,y): " << path;
            continue;
        }
        if (const auto* sw = bench.log().find({.kind = "switch", .action = "switch"}); sw->id != std::stoi(leadsTo)) {
            ADD_FAILURE() << name << " left for scene " << sw->id << ", not " << leadsTo << "; the player's way (step:x,y): " << path;
            continue;
        }
        nlohmann::json out = {{"scene", std::stoi(scene)}, {"leadsTo", std::stoi(leadsTo)}, {"steps", left + AFTER}, {"input", input}};
        if (!marks.empty()) out["marks"] = marks;
        std::ofstream(PLAYTHROUGHS + "/" + name + ".json") << out.dump(1) << "\n";
    }
}

}  // namespace

}  // namespace level_playthroughs_test
