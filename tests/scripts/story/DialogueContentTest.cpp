// The game's content holds what the story scenes before the treasures and
// the Sand intro need: their heroes and placed actors, the scenes they
// leave to, the hero's looks, the sounds and the "Restart" control.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace dialogue_content_test {

namespace {

using nlohmann::json;

// BK_SOURCE_DIR has to be defined by the build as a string literal. The closing slash lets callers
// append a folder or file name directly.
const std::string kPack = std::string(BK_SOURCE_DIR) + "/content/game/";

// A missing file is recorded as a failure but does not end the test. The last argument turns off
// parse exceptions, so text that is not valid JSON comes back as a discarded value, for which
// is_object() is false.
json read(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return json::parse(in, nullptr, false);
}

// Searches the subfolders too and returns the first scene with this id, or a null value when there
// is none, which callers detect with is_object().
json sceneById(int id) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kPack + "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const json scene = read(entry.path());
        // The object test must come first, because value() throws on anything that is not an
        // object.
        if (scene.is_object() && scene.value("id", -1) == id) return scene;
    }
    return json();
}

// A type names its sprite only by id, and that sprite may be stored in another file of the folder,
// so each matching type starts a second pass over the folder. The result is empty when the type,
// its sprite or the animations are not found.
std::set<std::string> animationsOfType(int type) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(kPack + "actors")) {
        const json file = read(entry.path());
        for (const auto& t : file.value("actorTypes", json::array()))
            if (t["id"] == type)
                for (const auto& f : std::filesystem::directory_iterator(kPack + "actors"))
                {
                    const json sprites = read(f.path()).value("sprites", json::array());
                    for (const auto& s : sprites)
                        if (s["id"] == t["sprite"])
                            for (const auto& a : s["animations"]) out.insert(a["name"].get<std::string>());
                }
    }
    return out;
}

TEST(DialogueContent, EachSceneHasOneHeroAndItsPlacedActors) {
    struct Case {
        int scene;
        int placedType;
        int placed;
    };
    const Case cases[] = {{25, 626, 1}, {42, 5901, 3}, {57, 886, 1}, {107, 1293, 1}, {105, 1280, 1}};
    for (const Case& c : cases) {
        const json scene = sceneById(c.scene);
        ASSERT_TRUE(scene.is_object()) << c.scene;
        int heroes = 0, placed = 0;
        for (const auto& a : scene["actors"]) {
            // The comparison adds 1 for a match and 0 otherwise.
            heroes += a["type"] == 603;
            placed += a["type"] == c.placedType;
        }
        EXPECT_EQ(heroes, 1) << c.scene;
        EXPECT_EQ(placed, c.placed) << c.scene;
        // Scene 42 is the exception: its placed type needs a "Left" animation, where the others
        // need "2".
        EXPECT_TRUE(animationsOfType(c.placedType).count(c.scene == 42 ? "Left" : "2")) << c.scene;
    }
    std::set<int> ids;
    const json water = sceneById(42);
    // The ids are checked as well as the count, because three actors of the right type could still
    // carry other ids than 7, 8 and 9.
    for (const auto& a : water["actors"]) ids.insert(a["aid"].get<int>());
    for (int id : {7, 8, 9}) EXPECT_TRUE(ids.count(id)) << id;
    for (int target : {26, 43, 58, 108, 74}) EXPECT_TRUE(sceneById(target).is_object()) << target;
}

TEST(DialogueContent, TheHeroTheSoundsAndTheRestartControlAreThere) {
    const auto hero = animationsOfType(603);
    for (const char* name : {"Run R", "Run L", "Idle R", "Idle R2", "Idle L2", "Talk", "Shock R", "Shock L", "Jump R", "Fall R"})
        EXPECT_TRUE(hero.count(name)) << name;
    for (int type : {549, 476, 761, 890, 1297})
        EXPECT_FALSE(animationsOfType(type).empty()) << type;
    std::set<int> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(kPack + "sounds")) {
        const json file = read(entry.path());
        for (const auto& s : file.value("sounds", json::array())) sounds.insert(s["id"].get<int>());
    }
    for (int id : {634, 635, 636, 637, 548, 514, 660, 763, 261}) EXPECT_TRUE(sounds.count(id)) << id;
    const json game = read(kPack + "game.json");
    EXPECT_FALSE(game["config"]["keys"]["Restart"].empty());
    // The variant has to open on the same scene 42 whose actors are checked above.
    EXPECT_EQ(game["configVariants"]["water-story"]["initSceneID"], 42);
}

}  // namespace

}  // namespace dialogue_content_test
