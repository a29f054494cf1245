/*
 * Supplies copying and text output for events and makes the class available by name. By-name code
 * can read the type and the two flags, cancel or stop the event through methods, and see the
 * target and phase that a dispatch fills in.
 */
#include "framework/events/Event.h"

#include "runtime/ClassBuilder.h"

namespace fw {

// Carries over only the three constructor values. Target, phase, prevented default and stop flags
// start fresh, so the copy can be sent on its own. A subclass that does not override this gets a
// plain Event back, without its extra fields.
EventPtr Event::clone() const { return std::make_shared<Event>(type, bubbles, cancelable); }

// An event made with "change" and bubbles true reads [Event type="change" bubbles=true
// cancelable=false].
std::string Event::toString() const {
    return "[Event type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") + " cancelable=" + (cancelable ? "true" : "false") + "]";
}

// The stop flags and the prevented state are private and registered through methods only, so
// by-name code also passes the cancelable test in preventDefault.
static const bool registered = rt::ClassBuilder<Event>("openfl.events.Event")
                                   .constructor<std::string, bool, bool>()
                                   .field<&Event::type>("type")
                                   .field<&Event::bubbles>("bubbles")
                                   .field<&Event::cancelable>("cancelable")
                                   .field<&Event::target>("target")
                                   .field<&Event::currentTarget>("currentTarget")
                                   .field<&Event::eventPhase>("eventPhase")
                                   .method<&Event::preventDefault>("preventDefault")
                                   .method<&Event::isDefaultPrevented>("isDefaultPrevented")
                                   .method<&Event::stopPropagation>("stopPropagation")
                                   .method<&Event::stopImmediatePropagation>("stopImmediatePropagation")
                                   .method<&Event::clone>("clone")
                                   .staticConstant<&Event::ACTIVATE>("ACTIVATE")
                                   .staticConstant<&Event::ADDED>("ADDED")
                                   .staticConstant<&Event::ADDED_TO_STAGE>("ADDED_TO_STAGE")
                                   .staticConstant<&Event::CHANGE>("CHANGE")
                                   .staticConstant<&Event::CLOSE>("CLOSE")
                                   .staticConstant<&Event::COMPLETE>("COMPLETE")
                                   .staticConstant<&Event::DEACTIVATE>("DEACTIVATE")
                                   .staticConstant<&Event::ENTER_FRAME>("ENTER_FRAME")
                                   .staticConstant<&Event::REMOVED>("REMOVED")
                                   .staticConstant<&Event::REMOVED_FROM_STAGE>("REMOVED_FROM_STAGE")
                                   .staticConstant<&Event::RENDER>("RENDER")
                                   .staticConstant<&Event::RESIZE>("RESIZE")
                                   .done();

}  // namespace fw
