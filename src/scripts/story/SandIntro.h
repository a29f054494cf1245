#pragma once
// The Sand world's intro: the hero is shocked, the placed actor is thrown
// off, the hero jumps and the first level follows. Only a story played to
// the end marks the intro seen; Skip leaves it to be offered again.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class SandIntro {
public:
    SandIntro() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void continue1(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int NEXT_SCENE = 74;
};

}  // namespace scripts::story
