#pragma once
// The mute settings: the toggles the pause menu, the mute keys and the
// options menu share, and how a scene's start applies them. Music plays
// on channel 0, effects on channels 1 to 3.

namespace scripts::menus {

class Muting {
public:
    Muting() = delete;

    // Flips "Mute Music" and sets channel 0 to match.
    static void toggleMusic();
    // Flips "Mute Sounds" and sets channels 1 to 3 to match.
    static void toggleSounds();
    // Both settings as they stand, onto the channels.
    static void apply();

    // A game attribute as a flag: true, or a text "true".
    static bool flag(const char* attribute);
    // A game attribute as a number; absent is 0.
    static double number(const char* attribute);

    static constexpr double MUSIC_VOLUME = 0.85;
    static constexpr double SOUND_VOLUME = 0.8;
};

}  // namespace scripts::menus
