/*
 * Copies a gesture event with its type, `extra` and bubbling, and registers the class by name with
 * the runtime, exposing `extra`.
 */
#include "framework/gesture/GestureEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr GestureEvent::clone() const { return std::make_shared<GestureEvent>(type, extra, bubbles); }

static const bool registered = rt::ClassBuilder<GestureEvent>("fw.gesture.GestureEvent", "openfl.events.Event")
                                   .field<&GestureEvent::extra>("extra")
                                   .done();

}  // namespace fw
