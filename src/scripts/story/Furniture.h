#pragma once
// The story scenes' furniture that only sets itself up: the continue
// prompt in the bottom-right corner, the screen bars, and two overlays
// (one transparent on top of its layer, one fading in over a second).

namespace com::tessary::behavior {
class Script;
}

namespace scripts::story {

class Furniture {
public:
    Furniture() = delete;

    // Anchored to the screen at its bottom-right corner; from transparent
    // to opaque over 0.4 s, showing "2".
    static void prompt(com::tessary::behavior::Script& self, int actorType);
    // Anchored to the screen; the scene places it.
    static void bar(com::tessary::behavior::Script& self, int actorType);
    // Transparent at once, then the last of its layer.
    static void hiddenOnTop(com::tessary::behavior::Script& self, int actorType);
    // Transparent at once, then opaque over 1 s.
    static void fadeIn(com::tessary::behavior::Script& self, int actorType);
};

}  // namespace scripts::story
