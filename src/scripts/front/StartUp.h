#pragma once
// The start-up chain, run on scene timers with no input: scene 12 binds the
// first gamepad, hides the pointer and starts the store when asked to;
// scene 13 loads the save slot and repairs what it brought; scene 14 leads
// on to the title.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class StartUp {
public:
    StartUp() = delete;

    static void prepare(com::tessary::behavior::Script& self, int sceneID);
    static void loadSave(com::tessary::behavior::Script& self, int sceneID);
    static void showLogo(com::tessary::behavior::Script& self, int sceneID);

    static constexpr const char* SLOT = "mySave";
    static constexpr int TITLE_MUSIC = 597;
    static constexpr int TITLE = 2;
};

}  // namespace scripts::front
