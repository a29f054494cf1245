#pragma once
// Before the Sand treasure: the first panel's chain raises the lava part
// itself; the second panel leads on to the treasure scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class SandStory {
public:
    SandStory() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void continue1(com::tessary::behavior::Script& self, int sceneID);
    static void continue2(com::tessary::behavior::Script& self, int sceneID);
    static void continue3(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int NEXT_SCENE = 108;
};

}  // namespace scripts::story
