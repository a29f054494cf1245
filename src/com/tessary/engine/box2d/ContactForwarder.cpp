/*
 * Passes Box2D's begin and end callbacks on to two optional hooks, skipping an empty one.
 */
#include "com/tessary/engine/box2d/ContactForwarder.h"

namespace com::tessary::engine {

void ContactForwarder::BeginContact(b2Contact* contact) {
    if (onBegin) onBegin(contact);
}

void ContactForwarder::EndContact(b2Contact* contact) {
    if (onEnd) onEnd(contact);
}

}  // namespace com::tessary::engine
