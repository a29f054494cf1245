#pragma once
// The time-trial screens: the camera centred and "Fullscreen" on release;
// the Golden world's screen sparkles. What the screen shows comes from its
// content and from the scene that switched here.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class TimeTrialScreen {
public:
    TimeTrialScreen() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
};

}  // namespace scripts::front
