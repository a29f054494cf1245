#pragma once
// The buttons that show and switch an option: music, sound effects, the
// on-screen controls and full screen. The mute buttons switch nothing
// themselves: a click releases the mute control ("Mute" for music,
// "Mute2" for effects), whose listeners flip the setting, and the button
// reads the setting back. Four-look toggles show "1" off, "2" off and
// pressed, "3" on, "4" on and pressed; two-look buttons "1" and "2",
// chosen again on every frame.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class OptionToggles {
public:
    OptionToggles() = delete;

    static void start(com::tessary::behavior::Script& self, int classNumber);
    // The look at rest from the setting as it stands.
    static void refresh(com::tessary::behavior::Script& self, int classNumber);
};

}  // namespace scripts::menus
