// By-name access to Input. The key state lists are kept natively; by name
// they read as copies and are written whole.
#include "com/tessary/Input.h"

#include "framework/events/KeyboardEvent.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/gesture/GestureEvent.h"
#include "framework/gesture/SwipeRecognizer.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary {

namespace {

template <class T, std::vector<T>* List>
rt::Dynamic readList() {
    auto out = rt::Array::make();
    for (const T value : *List) out->push(value);
    return out;
}

template <class T, std::vector<T>* List>
rt::Dynamic writeList(const rt::Dynamic& value) {
    List->clear();
    if (auto in = value.asArray()) {
        for (const rt::Dynamic& item : in->items()) {
            if constexpr (std::is_same_v<T, bool>) {
                List->push_back(item.toBool());
            } else {
                List->push_back(item.toInt());
            }
        }
    }
    return readList<T, List>();
}

using I = Input;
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
                            .staticMethod<&I::enable>("enable")
                            .staticMethod<&I::update>("update")
                            .staticMethod<&I::resetStatics>("resetStatics")
                            .done();

}  // namespace

}  // namespace com::tessary
