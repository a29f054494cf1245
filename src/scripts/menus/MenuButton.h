#pragma once
// The menus' mouse buttons. Each places itself and registers its mouse
// listeners on its own actor; a button with the pressed look shows "2"
// while the mouse button goes down on it and "1" when the pointer leaves
// or the button comes up, others only hear the release. A release over the
// actor is the click, also when the mouse button went down elsewhere. What
// the click does is its class's row: a sound, a scene switch (chosen by a
// progress marker for some), a music fade and a later loop, and one extra
// step (a shout, the end of the game, the erase, or the Esc key's release).

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class MenuButton {
public:
    MenuButton() = delete;

    static void start(com::tessary::behavior::Script& self, int classNumber);

    // The engine's mouse states a button hears.
    static constexpr int PRESSED = 3;
    static constexpr int RELEASED = 5;
    static constexpr int LEFT = -1;
};

}  // namespace scripts::menus
