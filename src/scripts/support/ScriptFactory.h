#pragma once
// The registry's factories of generated script classes. A scene script
// ignores its arguments (0 and the engine); an actor script takes its actor
// from argument 1, null when it is anything else. The registry has padded
// the list with nulls to the constructor's length. A script is made for
// every life of an actor: its memory comes from recycled storage, so a
// life let go serves the next one's (the script itself is made anew).

#include "scripts/support/FieldConvert.h"

#include "runtime/Object.h"
#include "runtime/RecyclingAllocator.h"

#include <memory>
#include <vector>

namespace scripts::support {

class ScriptFactory {
public:
    ScriptFactory() = delete;

    template <class C>
    static rt::ObjectPtr scene(std::vector<rt::Dynamic>&) {
        return rt::RecyclingAllocator<C>::makeShared();
    }

    template <class C>
    static rt::ObjectPtr actor(std::vector<rt::Dynamic>& args) {
        return rt::RecyclingAllocator<C>::makeShared(0, FieldConvert::toActor(args[1]));
    }
};

}  // namespace scripts::support
