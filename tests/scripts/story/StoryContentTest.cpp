// The game's content holds what the intro and the story furniture need.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace story_content_test {

namespace {

using nlohmann::json;

// A file that won't open is reported by its path but does not end the test here. Parsing runs with
// exceptions off, so bad text gives a discarded value and the caller's first lookup is what fails.
json readPack(const std::string& relative) {
    std::ifstream in(std::string(BK_SOURCE_DIR) + "/content/game/" + relative);
    EXPECT_TRUE(in) << relative;
    return json::parse(in, nullptr, false);
}

// Animation name -> frame width of a sprite somewhere in actors/.
std::map<std::string, int> animationsOf(int sprite) {
    // Stays empty when no file holds the sprite, which callers read as "missing". A name met twice
    // keeps the width read last.
    std::map<std::string, int> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BK_SOURCE_DIR) + "/content/game/actors")) {
        std::ifstream in(entry.path());
        const json file = json::parse(in, nullptr, false);
        for (const auto& s : file.value("sprites", json::array()))
            if (s["id"] == sprite)
                for (const auto& a : s["animations"]) out[a["name"]] = a["frameWidth"];
    }
    return out;
}

TEST(StoryContent, TheIntroPlacesItsHeroLeftOfTheViewAndTheConfigurationCanStartThere) {
    // The view begins at x 0, so a negative x puts the hero out of sight until he runs in.
    const json intro = readPack("scenes/story/grass-intro.json");
    ASSERT_EQ(intro["id"], 21);
    int heroes = 0;
    for (const auto& a : intro["actors"])
        if (a["type"] == 603) {
            ++heroes;
            EXPECT_LT(a["x"].get<double>(), 0);
        }
    EXPECT_EQ(heroes, 1);
    EXPECT_EQ(readPack("game.json")["configVariants"]["intro"]["initSceneID"], 21);
}

TEST(StoryContent, TheFurnitureHasTheLooksItsScriptsName) {
    const auto hero = animationsOf(100603);
    for (const char* name : {"Run R", "Idle R", "Talk", "Shock R"}) EXPECT_TRUE(hero.count(name)) << name;
    EXPECT_TRUE(animationsOf(100598).count("1"));
    EXPECT_TRUE(animationsOf(100598).count("2"));
    EXPECT_TRUE(animationsOf(100600).count("2"));
    // Asserted rather than expected, because at("1") on the next line would throw if the animation
    // were absent.
    ASSERT_TRUE(animationsOf(101314).count("1"));
    EXPECT_EQ(animationsOf(101314).at("1"), 16) << "a side mask is 16 wide";
    // A panel's sprite id is its type plus 100000, so type 605 needs sprite 100605.
    for (int panel : {605, 628, 757, 882, 884, 888, 1282, 1295, 1299, 1024, 1032, 1034, 1036, 1053, 1055, 1062, 1064})
        EXPECT_FALSE(animationsOf(100000 + panel).empty()) << panel;
}

}  // namespace

}  // namespace story_content_test
