#pragma once
// The pause menu's items on the screen: the panel in the middle, Resume at
// the bottom with Quit to its left and Retry to its right. The scene
// behaviour that pauses creates the panel and Resume (which makes the other
// two) and reaches Quit and Retry by the keyboard through their events;
// with the mouse each item acts by itself.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class PauseItems {
public:
    PauseItems() = delete;

    static void start(com::tessary::behavior::Script& self, int classNumber);
    static void quitByKey(com::tessary::behavior::Script& self, int classNumber);
    static void retryByKey(com::tessary::behavior::Script& self, int classNumber);

    // Where Quit leads from a level numbered `level` with the time trial
    // `trialMode` (0: none).
    static int quitTarget(double level, double trialMode);

    static constexpr const char* SCENE_FUNCTIONS = "Scene Functions Behavior";
    static constexpr unsigned RETRY_BY_MOUSE_COLOUR = 0x1B2821u;
};

}  // namespace scripts::menus
