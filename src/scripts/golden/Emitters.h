#pragma once
// Emitters that carry a second actor, a beam or a flame, at a fixed offset
// from themselves: made on the back layer when the emitter starts, moved
// to the emitter's place every step the emitter is updated, and never
// removed by it. A beam shows "1" (big) or "2" (small); "Beam" flips it.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::golden {

class Emitters {
public:
    Emitters() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    static void beam(com::tessary::behavior::Script& self, int actorTypeID);
};

}  // namespace scripts::golden
