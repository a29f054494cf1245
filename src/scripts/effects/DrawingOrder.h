#pragma once
// Where a decoration's event script puts its actor in the drawing order
// when it starts: one or two places back in its layer, at the front or the
// back of it (some kept simulated off screen first), or into the next actor
// layer behind. One kind per actor type; types not in the table stay put.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::effects {

class DrawingOrder {
public:
    DrawingOrder() = delete;

    enum class Kind { OnePlaceBack, TwoPlacesBack, Front, Back, SimulatedBack, OneLayerBack };

    static void place(com::tessary::behavior::Script& self, int actorTypeID);
    // The kind of a type; false when the type is not one of these.
    static bool kindOf(int actorTypeID, Kind& kind);
};

}  // namespace scripts::effects
