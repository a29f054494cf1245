#pragma once
// The intro: the hero runs in, stops and talks, the first story panel
// comes up; after it the hero runs on, takes fright and the title card
// follows. Skip leaves at once. Either way the intro counts as seen.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class Intro {
public:
    Intro() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void continue1(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int PANEL = 605;
    static constexpr int NEXT_SCENE = 106;
};

}  // namespace scripts::story
