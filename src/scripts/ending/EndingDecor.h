#pragma once
// A decoration of the ending scenes that the content places.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::ending {

class EndingDecor {
public:
    EndingDecor() = delete;

    // At 60 per cent opacity at once, simulated also off screen, and
    // beneath every actor of its layer.
    static void faint(com::tessary::behavior::Script& self, int actorType);
};

}  // namespace scripts::ending
