#pragma once
// The key-state listeners of the menu pages: "Fullscreen" toggles full
// screen on its release; "Esc" goes back one page on its press, unless a
// scene switch is already under way.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class PageControls {
public:
    PageControls() = delete;

    static void listenForFullScreen(com::tessary::behavior::Script& self);
    static void listenForBack(com::tessary::behavior::Script& self, int targetScene);

    static constexpr int BACK_SOUND = 608;
};

}  // namespace scripts::front
