#pragma once
// Before the Grass treasure: the hero talks, looks about, the stone above
// comes down and the debris flies; then the treasure scene.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class GrassStory {
public:
    GrassStory() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void continue1(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int NEXT_SCENE = 26;
};

}  // namespace scripts::story
