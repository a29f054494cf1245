#pragma once
// Before the Fire treasure: three panels; at the second the character
// flees up the screen while lava rains for three seconds.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class FireStory {
public:
    FireStory() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void continue1(com::tessary::behavior::Script& self, int sceneID);
    static void continue2(com::tessary::behavior::Script& self, int sceneID);
    static void continue3(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int NEXT_SCENE = 58;
};

}  // namespace scripts::story
