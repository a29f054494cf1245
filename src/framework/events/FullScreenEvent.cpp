/*
 * Makes copies of full-screen events and registers the class by name, with its two flags and type
 * constant, during static initialisation.
 */
#include "framework/events/FullScreenEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr FullScreenEvent::clone() const {
    // The constructor takes four bools in a row, so a swapped pair would still compile; keep the
    // header's order.
    return std::make_shared<FullScreenEvent>(type, bubbles, cancelable, fullScreen, interactive);
}

static const bool registered = rt::ClassBuilder<FullScreenEvent>("openfl.events.FullScreenEvent", "openfl.events.Event")
                                   .constructor<std::string, bool, bool, bool, bool>()
                                   .field<&FullScreenEvent::fullScreen>("fullScreen")
                                   .field<&FullScreenEvent::interactive>("interactive")
                                   .staticConstant<&FullScreenEvent::FULL_SCREEN>("FULL_SCREEN")
                                   .done();

}  // namespace fw
