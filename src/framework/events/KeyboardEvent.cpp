/*
 * Copies keyboard events and registers their class by name during static initialisation, listing
 * Event's registered name as the base.
 */
#include "framework/events/KeyboardEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr KeyboardEvent::clone() const {
    auto e = std::make_shared<KeyboardEvent>(type, keyCode, charCode, bubbles, cancelable);
    // The constructor takes no modifier keys and leaves all three false, so they are copied one by
    // one; without these lines a clone of Ctrl+C would look like a plain C. A new modifier field
    // needs a line here too.
    e->shiftKey = shiftKey;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    return e;
}

static const bool registered = rt::ClassBuilder<KeyboardEvent>("openfl.events.KeyboardEvent", "openfl.events.Event")
                                   .constructor<std::string, int, int, bool, bool>()
                                   .field<&KeyboardEvent::keyCode>("keyCode")
                                   .field<&KeyboardEvent::charCode>("charCode")
                                   .field<&KeyboardEvent::shiftKey>("shiftKey")
                                   .field<&KeyboardEvent::ctrlKey>("ctrlKey")
                                   .field<&KeyboardEvent::altKey>("altKey")
                                   .staticConstant<&KeyboardEvent::KEY_DOWN>("KEY_DOWN")
                                   .staticConstant<&KeyboardEvent::KEY_UP>("KEY_UP")
                                   .done();

}  // namespace fw
