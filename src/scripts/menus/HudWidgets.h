#pragma once
// Widgets of the HUD and the screen that place themselves once when they
// come into play: the counter backdrops (which then pick one of three
// looks by the size of their counter on every frame), a corner backdrop,
// the on-screen controls and the full-screen and banner overlays.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class HudWidgets {
public:
    HudWidgets() = delete;

    static void start(com::tessary::behavior::Script& self, int classNumber);
};

}  // namespace scripts::menus
