#include "com/tessary/models/PhysicsMode.h"

namespace com::tessary::models {

int PhysicsMode::fromString(const std::string& text) {
    if (text == "MINIMAL_PHYSICS") return MINIMAL_PHYSICS;
    if (text == "NORMAL_PHYSICS") return NORMAL_PHYSICS;
    if (text == "SIMPLE_PHYSICS") return SIMPLE_PHYSICS;
    return NORMAL_PHYSICS;
}

std::string PhysicsMode::toString(int value) {
    if (value == SIMPLE_PHYSICS) return "SIMPLE_PHYSICS";
    if (value == MINIMAL_PHYSICS) return "MINIMAL_PHYSICS";
    return "NORMAL_PHYSICS";
}

}  // namespace com::tessary::models
