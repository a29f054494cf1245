/*
 * Copies mouse events and registers their class by name, with its fields and type constants, as
 * part of static initialisation.
 */
#include "framework/events/MouseEvent.h"

#include "runtime/ClassBuilder.h"

namespace fw {

EventPtr MouseEvent::clone() const {
    auto e = std::make_shared<MouseEvent>(type, stageX, stageY, delta, bubbles, cancelable);
    // Not a constructor argument, so a clone would otherwise report false even while a button is
    // held.
    e->buttonDown = buttonDown;
    return e;
}

// Runs when the program's static objects are set up. The string constants are inline statics from
// the header included above, so they are initialised before this chain refers to them. The
// constructor's type list has to match the order in the header.
static const bool registered = rt::ClassBuilder<MouseEvent>("openfl.events.MouseEvent", "openfl.events.Event")
                                   .constructor<std::string, double, double, int, bool, bool>()
                                   .field<&MouseEvent::stageX>("stageX")
                                   .field<&MouseEvent::stageY>("stageY")
                                   .field<&MouseEvent::delta>("delta")
                                   .field<&MouseEvent::buttonDown>("buttonDown")
                                   .staticConstant<&MouseEvent::MOUSE_DOWN>("MOUSE_DOWN")
                                   .staticConstant<&MouseEvent::MOUSE_UP>("MOUSE_UP")
                                   .staticConstant<&MouseEvent::MOUSE_MOVE>("MOUSE_MOVE")
                                   .staticConstant<&MouseEvent::MOUSE_WHEEL>("MOUSE_WHEEL")
                                   .staticConstant<&MouseEvent::RIGHT_MOUSE_DOWN>("RIGHT_MOUSE_DOWN")
                                   .staticConstant<&MouseEvent::RIGHT_MOUSE_UP>("RIGHT_MOUSE_UP")
                                   .staticConstant<&MouseEvent::MIDDLE_MOUSE_DOWN>("MIDDLE_MOUSE_DOWN")
                                   .staticConstant<&MouseEvent::MIDDLE_MOUSE_UP>("MIDDLE_MOUSE_UP")
                                   .done();

}  // namespace fw
