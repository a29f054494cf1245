#pragma once
// Freeing nested lists, maps and records. A container that goes hands its
// sole-owned containers to the outermost free under way, which frees them
// one after another: a value nested a million deep is freed without a
// million nested destructor calls. `freeGraph` also frees containers that
// refer to one another in a cycle, which reference counting never frees.

#include "runtime/Dynamic.h"

#include <vector>

namespace rt {

class ValueRelease {
public:
    // Made at the start of a container's destructor, given its values with
    // `take`; the outermost one frees what it was given when it goes.
    ValueRelease();
    ~ValueRelease();
    ValueRelease(const ValueRelease&) = delete;
    ValueRelease& operator=(const ValueRelease&) = delete;

    // A list, map or record held only here is moved out of `value` (which
    // becomes null) to be freed after this container.
    void take(Dynamic& value);

    // Drops `root` and empties every list, map and record reachable from it
    // that nothing but the others of them holds, so that cycles among them
    // are freed too. Containers held from outside, and all they reach, stay
    // as they are.
    static void freeGraph(Dynamic& root);

private:
    std::vector<ObjectPtr>* outer_;
    std::vector<ObjectPtr> pending_;
};

}  // namespace rt
