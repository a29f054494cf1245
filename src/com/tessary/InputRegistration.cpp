// By-name access to Input. The key state lists and the gamepads' device
// states are kept natively; by name they read as copies and are written
// whole.
#include "com/tessary/Input.h"

#include "framework/events/KeyboardEvent.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/gesture/GestureEvent.h"
#include "framework/gesture/SwipeRecognizer.h"
#include "framework/input/Joystick.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary {

namespace {

// The list's address is a template argument, so each instantiation is a plain function without
// parameters that can be registered as a getter. The array is built anew on each call: pushing to
// the result does not reach the native list, and a caller that wants to change one element has to
// assign the whole array back through writeList.
template <class T, std::vector<T>* List>
rt::Dynamic readList() {
    auto out = rt::Array::make();
    // Taking `T` by value matters for `std::vector<bool>`, whose iterator yields a proxy object
    // and not a bool. The copy turns the proxy into a plain bool before it is pushed.
    for (const T value : *List) out->push(value);
    return out;
}

// Converts one dynamic item to the element type of the native list. It is shared by writeList and
// writeStates, so a plain list and a per-device list convert their items alike.
template <class T>
T itemAs(const rt::Dynamic& item) {
    // The branch is picked at compile time from `T`, so an instantiation holds just one
    // conversion. A new element type that is neither bool nor double falls through to toInt, and
    // would need its own branch if integers do not suit it.
    if constexpr (std::is_same_v<T, bool>) {
        return item.toBool();
    } else if constexpr (std::is_same_v<T, double>) {
        return item.toFloat();
    } else {
        return item.toInt();
    }
}

// Refills the native vector in place instead of swapping in another one, because the address in
// the template argument must go on naming the same object.
template <class T, std::vector<T>* List>
rt::Dynamic writeList(const rt::Dynamic& value) {
    // Clearing comes before the type check, so a value that is not an array leaves the list empty,
    // not unchanged. Assigning a list to itself by name still works, since readList handed out a
    // separate array that this clear does not touch.
    List->clear();
    if (auto in = value.asArray()) {
        // The list ends up exactly as long as the array, and no size is enforced: writing two
        // items over a list of four leaves two.
        for (const rt::Dynamic& item : in->items()) List->push_back(itemAs<T>(item));
    }
    // The result is read back from the native list, so the caller gets the items as converted to
    // `T`, in a new array and not the one passed in.
    return readList<T, List>();
}

// Device id -> list, as an integer-keyed map of lists.
template <class T, std::map<int, std::vector<T>>* States>
rt::Dynamic readStates() {
    auto out = rt::Map::make(rt::Map::KeyKind::Int);
    // `std::map` walks its keys in ascending order, so devices are added by rising id whatever
    // order they were first stored in.
    for (const auto& [device, list] : *States) {
        // Each device gets an array of its own, so the copy is detached at both levels. A device
        // with an empty list still appears, with an empty array: {0: [5, 6], 1: []} reads as two
        // keys.
        auto items = rt::Array::make();
        for (const T value : list) items->push(value);
        out->set(device, items);
    }
    return out;
}

// The counterpart of readStates: the whole device table is replaced, not merged with what was
// there.
template <class T, std::map<int, std::vector<T>>* States>
rt::Dynamic writeStates(const rt::Dynamic& value) {
    // Devices absent from the new map are gone afterwards, and a value that is not a map leaves no
    // devices at all.
    States->clear();
    if (auto in = value.asMap()) {
        for (const rt::Dynamic& device : in->keys()) {
            // Indexing creates the entry before the value is looked at, so a device whose value is
            // not an array is still stored, with an empty list. Should two keys convert to the
            // same integer, both reach this one entry and their items are joined in key order.
            std::vector<T>& list = (*States)[device.toInt()];
            // The lookup uses the key as the map gave it, not the converted integer, so it finds
            // the entry that keys() reported.
            if (auto items = in->get(device).asArray())
                for (const rt::Dynamic& item : items->items()) list.push_back(itemAs<T>(item));
        }
    }
    return readStates<T, States>();
}

using I = Input;
// Exists for the side effect of its initializer, which registers the class during static
// initialization. The seven vector and per-device tables go through staticProperty with the
// converters above; the other data members are bound directly with staticField. The compiler
// checks each member pointer, and that the element type given to a converter matches its
// container, but not the quoted name, so a renamed member needs its text changed by hand. A new
// member likewise stays out of this table until a line is added for it.
const bool registered = rt::ClassBuilder<I>("com.tessary.Input")
                            .noConstructor()
                            .staticField<&I::_control>("_control")
                            .staticProperty("_key", &readList<bool, &I::_key>, &writeList<bool, &I::_key>)
                            .staticField<&I::_keyNum>("_keyNum")
                            .staticProperty("_press", &readList<int, &I::_press>, &writeList<int, &I::_press>)
                            .staticField<&I::_pressNum>("_pressNum")
                            .staticProperty("_release", &readList<int, &I::_release>, &writeList<int, &I::_release>)
                            .staticField<&I::_releaseNum>("_releaseNum")
                            .staticField<&I::keyString>("keyString")
                            .staticField<&I::lastKey>("lastKey")
                            .staticField<&I::lastEvent>("lastEvent")
                            .staticField<&I::_enabled>("_enabled")
                            .staticField<&I::mouseX>("mouseX")
                            .staticField<&I::mouseY>("mouseY")
                            .staticField<&I::mouseDown>("mouseDown")
                            .staticField<&I::mouseUp>("mouseUp")
                            .staticField<&I::mousePressed>("mousePressed")
                            .staticField<&I::mouseReleased>("mouseReleased")
                            .staticField<&I::rightMouseDown>("rightMouseDown")
                            .staticField<&I::rightMouseUp>("rightMouseUp")
                            .staticField<&I::rightMousePressed>("rightMousePressed")
                            .staticField<&I::rightMouseReleased>("rightMouseReleased")
                            .staticField<&I::middleMouseDown>("middleMouseDown")
                            .staticField<&I::middleMouseUp>("middleMouseUp")
                            .staticField<&I::middleMousePressed>("middleMousePressed")
                            .staticField<&I::middleMouseReleased>("middleMouseReleased")
                            .staticField<&I::mouseWheel>("mouseWheel")
                            .staticField<&I::mouseWheelDelta>("mouseWheelDelta")
                            .staticField<&I::multiTouchEnabled>("multiTouchEnabled")
                            .staticField<&I::multiTouchPoints>("multiTouchPoints")
                            .staticField<&I::numTouches>("numTouches")
                            .staticField<&I::roxAgent>("roxAgent")
                            .staticField<&I::swipeDirection>("swipeDirection")
                            .staticField<&I::swipedLeft>("swipedLeft")
                            .staticField<&I::swipedRight>("swipedRight")
                            .staticField<&I::swipedUp>("swipedUp")
                            .staticField<&I::swipedDown>("swipedDown")
                            .staticField<&I::accelX>("accelX")
                            .staticField<&I::accelY>("accelY")
                            .staticField<&I::accelZ>("accelZ")
                            .staticField<&I::_joystickEnabled>("_joystickEnabled")
                            .staticField<&I::joySensitivity>("joySensitivity")
                            .staticField<&I::_joyControlMap>("_joyControlMap")
                            .staticField<&I::_controlButtonMap>("_controlButtonMap")
                            .staticProperty("_joyButtonState", &readStates<bool, &I::_joyButtonState>, &writeStates<bool, &I::_joyButtonState>)
                            .staticProperty("_joyAxisState", &readStates<int, &I::_joyAxisState>, &writeStates<int, &I::_joyAxisState>)
                            .staticProperty("_joyAxisPressure", &readStates<double, &I::_joyAxisPressure>,
                                            &writeStates<double, &I::_joyAxisPressure>)
                            .staticProperty("_joyHatState", &readStates<int, &I::_joyHatState>, &writeStates<int, &I::_joyHatState>)
                            .staticField<&I::joyData>("joyData")
                            .staticMethod<&I::define>("define")
                            .staticMethod<&I::check>("check")
                            .staticMethod<&I::pressed>("pressed")
                            .staticMethod<&I::released>("released")
                            .staticMethod<&I::checkKey>("checkKey")
                            .staticMethod<&I::pressedKey>("pressedKey")
                            .staticMethod<&I::releasedKey>("releasedKey")
                            .staticMethod<&I::getControlMap>("getControlMap")
                            .staticMethod<&I::indexOf>("indexOf")
                            .staticMethod<&I::simulateKeyPress>("simulateKeyPress")
                            .staticMethod<&I::simulateKeyRelease>("simulateKeyRelease")
                            .staticMethod<&I::loadInputConfig>("loadInputConfig")
                            .staticMethod<&I::onKeyDown>("onKeyDown")
                            .staticMethod<&I::onKeyUp>("onKeyUp")
                            .staticMethod<&I::ignoreBackKey>("ignoreBackKey")
                            .staticMethod<&I::onMouseDown>("onMouseDown")
                            .staticMethod<&I::onMouseUp>("onMouseUp")
                            .staticMethod<&I::onRightMouseDown>("onRightMouseDown")
                            .staticMethod<&I::onRightMouseUp>("onRightMouseUp")
                            .staticMethod<&I::onMiddleMouseDown>("onMiddleMouseDown")
                            .staticMethod<&I::onMiddleMouseUp>("onMiddleMouseUp")
                            .staticMethod<&I::onMouseWheel>("onMouseWheel")
                            .staticMethod<&I::onTouchBegin>("onTouchBegin")
                            .staticMethod<&I::onTouchMove>("onTouchMove")
                            .staticMethod<&I::onTouchEnd>("onTouchEnd")
                            .staticMethod<&I::onSwipe>("onSwipe")
                            .staticMethod<&I::enableSwipeDetection>("enableSwipeDetection")
                            .staticMethod<&I::disableSwipeDetection>("disableSwipeDetection")
                            .staticMethod<&I::enableJoystick>("enableJoystick")
                            .staticMethod<&I::onJoyAxisMove>("onJoyAxisMove")
                            .staticMethod<&I::onJoyButtonDown>("onJoyButtonDown")
                            .staticMethod<&I::onJoyButtonUp>("onJoyButtonUp")
                            .staticMethod<&I::onJoyHatMove>("onJoyHatMove")
                            .staticMethod<&I::onJoyBallMove>("onJoyBallMove")
                            .staticMethod<&I::joyPress>("joyPress")
                            .staticMethod<&I::joyRelease>("joyRelease")
                            .staticMethod<&I::mapJoystickButton>("mapJoystickButton")
                            .staticMethod<&I::getButtonPressure>("getButtonPressure")
                            .staticMethod<&I::setJoySensitivity>("setJoySensitivity")
                            .staticMethod<&I::clearJoystickConfig>("clearJoystickConfig")
                            .staticMethod<&I::saveJoystickConfig>("saveJoystickConfig")
                            .staticMethod<&I::loadJoystickConfig>("loadJoystickConfig")
                            .staticMethod<&I::enable>("enable")
                            .staticMethod<&I::update>("update")
                            .staticMethod<&I::resetStatics>("resetStatics")
                            .done();

}  // namespace

}  // namespace com::tessary
