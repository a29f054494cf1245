#pragma once
// The hub's introduction on the first visit: the bars, letterboxes and skip
// button, the view on the door, the pose double running up to it and two
// panels with the focus marker and the bars swinging left and back
// between them; it ends (or is skipped) by marking it seen and reloading
// the hub. Every step is a scene timer started by the one before, so the
// reload drops whatever is pending.

namespace scripts {
class SceneEvents_73;
}

namespace scripts::hub {

class HubIntro {
public:
    HubIntro() = delete;

    static void info(SceneEvents_73& hub);
    static void continue1(SceneEvents_73& hub);
    static void continue2();
    static void skip();

    static constexpr int SEEN = 1001;
    static constexpr int HUB = 73;
    static constexpr int BAR = 1314;
    static constexpr int LETTERBOX = 663;
    static constexpr int FIRST_PANEL = 1053;
    static constexpr int SECOND_PANEL = 1055;
    static constexpr int COVER = 1020;
};

}  // namespace scripts::hub
