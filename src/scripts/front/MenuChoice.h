#pragma once
// The steps the keyboard menus of the world and level selects share: the
// progress list read without changing it, the menu sounds, and a scene
// switch that is refused, with a trace, when the game holds no such scene.

namespace scripts::front {

class MenuChoice {
public:
    MenuChoice() = delete;

    static constexpr int MOVE_SOUND = 1168;
    static constexpr int CHOICE_SOUND = 547;
    static constexpr int BACK_SOUND = 608;
    static constexpr int MENU_CHANNEL = 1;
    static constexpr int MUSIC_CHANNEL = 0;

    // Whether "Levels Completed List" holds the number. A value that is
    // not a list holds nothing (traced); an absent one is an empty list.
    static bool progressHolds(int number);
    // Absent or an empty list.
    static bool progressEmpty();

    // A sound the content lacks is traced and left out.
    static void play(int sound, int channel);
    static void loop(int sound, int channel);

    // Whether the game model holds the scene; when not, a trace naming
    // `menu` and the id.
    static bool sceneExists(int sceneID, const char* menu);
    // Black fades out of this scene and into the next, in seconds.
    static void switchTo(int sceneID, double outSeconds, double inSeconds);

    // "Death Counter" as a number: 0 when absent or not a number.
    static double deathCounter();
};

}  // namespace scripts::front
