#pragma once
// What the one-shot machines share: the latch kept in a boolean attribute,
// and the walk over every live actor of a list of types, in order.

#include "com/tessary/engine/SceneActor.h"

#include <functional>
#include <initializer_list>

namespace com::tessary::behavior {
class Script;
}

namespace scripts::mechanisms {

class Once {
public:
    Once() = delete;

    // True the first time only: the field (true while armed) is cleared.
    static bool fire(com::tessary::behavior::Script& self, const char* field);
    // Every live actor of each type in turn.
    static void eachLive(std::initializer_list<int> types, const std::function<void(com::tessary::engine::SceneActor&)>& action);
    // Animation of every live actor of the types.
    static void animate(std::initializer_list<int> types, const char* animation);
    // Message with no arguments to every live actor of the types.
    static void shout(std::initializer_list<int> types, const char* message);
};

}  // namespace scripts::mechanisms
