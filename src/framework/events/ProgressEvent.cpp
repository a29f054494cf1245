/*
 * Copies progress events and registers their class by name during static initialisation.
 */
#include "framework/events/ProgressEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr ProgressEvent::clone() const {
    // The two flags come before the byte counts; bool and double convert to each other silently,
    // so a wrong order would still compile.
    return std::make_shared<ProgressEvent>(type, bubbles, cancelable, bytesLoaded, bytesTotal);
}

static const bool registered = rt::ClassBuilder<ProgressEvent>("openfl.events.ProgressEvent", "openfl.events.Event")
                                   .constructor<std::string, bool, bool, double, double>()
                                   .field<&ProgressEvent::bytesLoaded>("bytesLoaded")
                                   .field<&ProgressEvent::bytesTotal>("bytesTotal")
                                   .staticConstant<&ProgressEvent::PROGRESS>("PROGRESS")
                                   .done();

}  // namespace fw
