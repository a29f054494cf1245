/*
 * Copies touch events and registers their class by name, with its fields and three type constants,
 * during static initialisation.
 */
#include "framework/events/TouchEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr TouchEvent::clone() const {
    auto e = std::make_shared<TouchEvent>(type, touchPointID, stageX, stageY, bubbles, cancelable);
    // The constructor has no pressure argument and leaves the field at 1, so a light touch of 0.3
    // would turn into full pressure in the clone without this line. Any field added outside the
    // constructor needs the same treatment.
    e->pressure = pressure;
    return e;
}

static const bool registered = rt::ClassBuilder<TouchEvent>("openfl.events.TouchEvent", "openfl.events.Event")
                                   .constructor<std::string, int, double, double, bool, bool>()
                                   .field<&TouchEvent::touchPointID>("touchPointID")
                                   .field<&TouchEvent::stageX>("stageX")
                                   .field<&TouchEvent::stageY>("stageY")
                                   .field<&TouchEvent::pressure>("pressure")
                                   .staticConstant<&TouchEvent::TOUCH_BEGIN>("TOUCH_BEGIN")
                                   .staticConstant<&TouchEvent::TOUCH_MOVE>("TOUCH_MOVE")
                                   .staticConstant<&TouchEvent::TOUCH_END>("TOUCH_END")
                                   .done();

}  // namespace fw
