/*
 * Converts physics modes between their names and integer values, with normal physics as the
 * fallback both ways, and registers the constants and conversions with the runtime.
 */
#include "com/tessary/models/PhysicsMode.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

// The comparison is case-sensitive and takes the whole text, so "simple_physics" gives 0, not 1.
int PhysicsMode::fromString(const std::string& text) {
    if (text == "MINIMAL_PHYSICS") return MINIMAL_PHYSICS;
    if (text == "NORMAL_PHYSICS") return NORMAL_PHYSICS;
    if (text == "SIMPLE_PHYSICS") return SIMPLE_PHYSICS;
    return NORMAL_PHYSICS;
}

// Reverses fromString for 0, 1 and 2. Another value, such as 7, is lost: it becomes
// "NORMAL_PHYSICS", which reads back as 0.
std::string PhysicsMode::toString(int value) {
    if (value == SIMPLE_PHYSICS) return "SIMPLE_PHYSICS";
    if (value == MINIMAL_PHYSICS) return "MINIMAL_PHYSICS";
    return "NORMAL_PHYSICS";
}

namespace {
// The class has a deleted constructor, hence noConstructor; only static members are exposed.
const bool registeredPhysicsMode = rt::ClassBuilder<PhysicsMode>("com.tessary.models.PhysicsMode")
                                       .noConstructor()
                                       .staticConstant<&PhysicsMode::NORMAL_PHYSICS>("NORMAL_PHYSICS")
                                       .staticConstant<&PhysicsMode::SIMPLE_PHYSICS>("SIMPLE_PHYSICS")
                                       .staticConstant<&PhysicsMode::MINIMAL_PHYSICS>("MINIMAL_PHYSICS")
                                       .staticMethod<&PhysicsMode::fromString>("fromString")
                                       .staticMethod<&PhysicsMode::toString>("toString")
                                       .staticMethod<&PhysicsMode::fromInt>("fromInt")
                                       .staticMethod<&PhysicsMode::_new>("_new")
                                       .done();
}  // namespace

}  // namespace com::tessary::models
