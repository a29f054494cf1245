#pragma once
// What the front end's keyboard menus share: a selection over a fixed list
// of entries moved round a ring, a cursor actor brought to the selected
// entry every frame, the "Transitioning" latch that lets a screen confirm
// once, and scene switches that check the target is in the game first.

#include <vector>

namespace rt {
class Dynamic;
}

namespace scripts::front {

class CursorMenu {
public:
    CursorMenu() = delete;

    // The entry a selection stands on: exactly 0 to count - 1; -1 for any
    // other value (a fraction, a negative number, NaN).
    static int entry(double selection, int count);
    // One step forward (+1) or back (-1) round a ring of `count` entries;
    // a selection that is no entry stays as it is.
    static double step(double selection, int count, int by);

    // Every live actor of the type: the animation when one is given, then
    // x and then y (top-left corner, scene pixels).
    static void place(int typeID, double x, double y, const char* animation = nullptr);
    // Every live actor of the type shows that animation.
    static void show(int typeID, const char* animation);

    // The first choice of a screen: refused while a scene switch runs or
    // once `transitioning` is set; otherwise sets it.
    static bool latch(bool& transitioning);
    // Whether the game model holds the scene a choice leads to. A target
    // the game lacks is traced with its id and releases the latch, so the
    // menu stays usable.
    static bool canReach(int sceneID, bool& transitioning, const char* who);
    // A black fade out of this scene and into the target (seconds).
    static void switchTo(int sceneID, double outSeconds, double inSeconds);

    // A sound once, or looped, on a channel; a sound the content lacks is
    // traced and left out.
    static void play(int soundID, int channel);
    static void loop(int soundID, int channel);

    // A key-state listener's arguments (pressed, released, list).
    static bool pressed(const std::vector<rt::Dynamic>& args);
    static bool released(const std::vector<rt::Dynamic>& args);

    static constexpr int CURSOR = 1182;
    static constexpr int MOVE_SOUND = 1168;
    static constexpr int CHOICE_SOUND = 547;
};

}  // namespace scripts::front
