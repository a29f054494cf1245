#pragma once
// Menu and HUD pieces that only act once, when created: corner elements
// place themselves, the on-screen control placeholders hand their place to
// the control they stand for and go, and one placeholder removes itself.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class MenuEntries {
public:
    MenuEntries() = delete;

    static void place(com::tessary::behavior::Script& self, int classNumber);
};

}  // namespace scripts::menus
