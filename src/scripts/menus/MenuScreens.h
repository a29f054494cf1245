#pragma once
// Menu screens whose scripts only look at the middle of the scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::menus {

class MenuScreens {
public:
    MenuScreens() = delete;

    static void centre(com::tessary::behavior::Script& self, int sceneID);
};

}  // namespace scripts::menus
