#pragma once
// Granting an achievement: its key once into "Achievements List", then the
// store asked to unlock it while "Steamworks On" holds and the client runs.
// The store is asked on every grant, a key already listed included, so an
// unlock it missed is asked for again. Nothing is saved here: grant before
// the save, so the slot holds the key.

#include <string>

namespace scripts::treasures {

// A local key and the store's id of the same achievement.
struct Achievement {
    const char* key;
    const char* storeID;
};

class Achievements {
public:
    Achievements() = delete;

    static constexpr const char* LIST = "Achievements List";

    static void grant(const std::string& key, const std::string& storeID);
    static void grant(const Achievement& achievement) { grant(achievement.key, achievement.storeID); }

    static constexpr Achievement GRASS_TREASURE{"GrassTreasure", "grass_treasure"};
    static constexpr Achievement WATER_TREASURE{"WaterTreasure", "water_treasure"};
    static constexpr Achievement FIRE_TREASURE{"FireTreasure", "fire_treasure"};
    static constexpr Achievement SAND_TREASURE{"SandTreasure", "sand_treasure"};
    static constexpr Achievement NO_DEATHS_GRASS{"NoDeathsGrass", "nodeaths_grass"};
    static constexpr Achievement NO_DEATHS_WATER{"NoDeathsWater", "nodeaths_water"};
    static constexpr Achievement NO_DEATHS_FIRE{"NoDeathsFire", "nodeaths_fire"};
    static constexpr Achievement NO_DEATHS_SAND{"NoDeathsSand", "nodeaths_sand"};
    static constexpr Achievement HALL_OF_CHALLENGES{"HallOfChallenges", "hall_of_challenges"};
    static constexpr Achievement GRASS_SECRET{"GrassSecret", "grass_secret"};
    static constexpr Achievement WATER_SECRET{"WaterSecret", "water_secret"};
    static constexpr Achievement FIRE_SECRET{"FireSecret", "fire_secret"};
    static constexpr Achievement GOLDEN_SECRET{"GoldenSecret", "golden_secret"};
};

}  // namespace scripts::treasures
