/*
 * Moves a decoration's actor in the drawing order by a fixed table keyed by actor type. An event
 * script hands over itself and its type number; the actor is taken from the script, the type is
 * looked up, and the kind found becomes one or more calls on the actor. Nothing is remembered
 * between calls, so placing the same actor twice steps it back twice.
 */
#include "scripts/effects/DrawingOrder.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/models/Actor.h"

#include <iterator>
#include <memory>

namespace scripts::effects {

namespace {

struct Row {
    int type;
    DrawingOrder::Kind kind;
};

using K = DrawingOrder::Kind;
// The lookup stops at the first match, so a second row for a type would have no effect. Type 776
// gives two places back; 777 has no row and is not moved.
constexpr Row rows[] = {
    {499, K::OnePlaceBack},   {501, K::OnePlaceBack},   {503, K::OnePlaceBack},   {727, K::OnePlaceBack},
    {729, K::OnePlaceBack},   {731, K::OnePlaceBack},   {733, K::OnePlaceBack},   {743, K::OnePlaceBack},
    {749, K::OnePlaceBack},   {778, K::OnePlaceBack},   {780, K::OnePlaceBack},   {849, K::OnePlaceBack},
    {851, K::OnePlaceBack},   {914, K::OnePlaceBack},   {916, K::OnePlaceBack},   {918, K::OnePlaceBack},
    {1194, K::OnePlaceBack},  {1196, K::OnePlaceBack},  {776, K::TwoPlacesBack},  {1192, K::TwoPlacesBack},
    {603, K::Front},          {737, K::Front},          {847, K::Front},          {901, K::Front},
    {855, K::Back},           {892, K::Back},           {894, K::Back},           {1301, K::Back},
    {1303, K::Back},          {1273, K::SimulatedBack}, {1275, K::SimulatedBack}, {1284, K::SimulatedBack},
    {1286, K::SimulatedBack}, {687, K::OneLayerBack},
};

}  // namespace

bool DrawingOrder::kindOf(int actorTypeID, Kind& kind) {
    for (const Row& row : rows) {
        if (row.type != actorTypeID) continue;
        kind = row.kind;
        return true;
    }
    return false;
}

void DrawingOrder::place(com::tessary::behavior::Script& self, int actorTypeID) {
    auto* script = dynamic_cast<com::tessary::behavior::ActorScript*>(&self);
    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(script ? script->actor : nullptr);
    Kind kind{};
    // The empty braces above make kind OnePlaceBack, so the lookup's result must be tested before
    // the switch, or an unlisted type would move one place back.
    if (!actor || !kindOf(actorTypeID, kind)) return;
    switch (kind) {
        case Kind::OnePlaceBack:
            actor->moveDown();
            break;
        case Kind::TwoPlacesBack:
            actor->moveDown();
            actor->moveDown();
            break;
        case Kind::Front:
            actor->moveToTop();
            break;
        case Kind::Back:
            actor->moveToBottom();
            break;
        case Kind::SimulatedBack:
            // An actor already kept simulated keeps its body as it is.
            if (!actor->alwaysSimulates()) actor->makeAlwaysSimulate(true);
            actor->moveToBottom();
            break;
        case Kind::OneLayerBack:
            actor->sendBackward();
            break;
    }
}

}  // namespace scripts::effects
