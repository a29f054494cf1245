#pragma once
// What a test reads of an actor on the bench.

#include <string>

namespace testsupport {

struct ActorView {
    double alpha = 0;
    std::string animation;
    double x = 0;
    double y = 0;
    int layer = -1;
    // Place in its layer's drawing order, 0 drawn first; -1 outside a layer.
    int indexInLayer = -1;
    bool onHud = false;
    bool alive = false;
};

}  // namespace testsupport
