#pragma once
// The physics mode of an actor, as an integer.

#include <string>

namespace com::tessary::models {

class PhysicsMode {
public:
    PhysicsMode() = delete;

    static constexpr int NORMAL_PHYSICS = 0;
    static constexpr int SIMPLE_PHYSICS = 1;
    static constexpr int MINIMAL_PHYSICS = 2;

    // Exact names; any other text gives NORMAL_PHYSICS.
    static int fromString(const std::string& text);
    // "NORMAL_PHYSICS" for any value but 1 and 2.
    static std::string toString(int value);
    // The by-name forms of the enumeration: the value unchanged.
    static int fromInt(int value) { return value; }
    static int _new(int value) { return value; }
};

}  // namespace com::tessary::models
