// Keyboard, controls and the input life cycle; the pointer handlers are in
// InputPointer.cpp, gamepads in InputJoystick.cpp, by-name access in
// InputRegistration.cpp.
#include "com/tessary/Input.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Key.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/StageView.h"
#include "framework/display/DisplayObject.h"
#include "framework/display/Stage.h"
#include "framework/events/KeyboardEvent.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/gesture/GestureEvent.h"
#include "framework/gesture/SwipeRecognizer.h"
#include "framework/input/Accelerometer.h"
#include "framework/input/KeyCodes.h"
#include "framework/input/Multitouch.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Listeners.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::tessary {

// Turns framework events into static state that the game polls by control name or key code. enable
// subscribes the handlers, which note held keys and what went down or up; check, pressed and
// released look those up through the key lists that define stores. update closes a step: it
// publishes a waiting swipe, samples the accelerometer and the pointer, and empties what belongs
// to one step. Simulated keys pass through the same onKeyDown and onKeyUp as real ones, so both
// leave the same state behind. resetStatics undoes enable with the help of what Subscriptions
// recorded.
rt::MapPtr Input::_control = rt::Map::make();

namespace {

constexpr const char* kClass = "com.tessary.Input";
// Codes above this are platform keys that never enter the key state.
constexpr int LAST_KEY_CODE = 7000;
constexpr int BACKSPACE = 8;
constexpr int ESCAPE = 27;
// keyString keeps at most this many characters.
constexpr std::size_t KEY_STRING_LIMIT = 101;
constexpr int LISTENER_PRIORITY = 2;

rt::PosRef walkPos(const char* method, int line) { return rt::PosRef{"Input", line, kClass, method}; }

// What enable subscribed, so that resetStatics can take exactly that off.
struct Subscriptions {
    // Weak, so this record keeps neither the stage nor the root alive; resetStatics skips
    // whichever is gone by then.
    std::weak_ptr<fw::Stage> stage;
    std::weak_ptr<fw::DisplayObject> root;
    bool touch = false;
};
Subscriptions& subscriptions() {
    static Subscriptions s;
    return s;
}

using Handler = rt::Dynamic (*)(std::vector<rt::Dynamic>&);
// The handler is a template argument, so each instance is a plain function that fits Handler
// without capturing anything. It reads args[0] unchecked and relies on being called with one
// argument, the arity that handler declares.
template <class Event, void (*F)(const std::shared_ptr<Event>&)>
rt::Dynamic forward(std::vector<rt::Dynamic>& args) {
    F(args[0].as<Event>());
    return rt::Dynamic();
}

struct Listener {
    const char* type;
    rt::FunctionPtr fn;
};
rt::FunctionPtr handler(const char* name, Handler fn) { return rt::makeFunction(std::string("Input.") + name, 1, fn); }

// Made once: the same handler objects are added and removed.
const std::vector<Listener>& stageListeners() {
    static const std::vector<Listener> list = {
        {"keyDown", handler("onKeyDown", &forward<fw::KeyboardEvent, &Input::onKeyDown>)},
        {"keyUp", handler("onKeyUp", &forward<fw::KeyboardEvent, &Input::onKeyUp>)},
        {"mouseDown", handler("onMouseDown", &forward<fw::MouseEvent, &Input::onMouseDown>)},
        {"mouseUp", handler("onMouseUp", &forward<fw::MouseEvent, &Input::onMouseUp>)},
        {"mouseWheel", handler("onMouseWheel", &forward<fw::MouseEvent, &Input::onMouseWheel>)},
        {"rightMouseDown", handler("onRightMouseDown", &forward<fw::MouseEvent, &Input::onRightMouseDown>)},
        {"rightMouseUp", handler("onRightMouseUp", &forward<fw::MouseEvent, &Input::onRightMouseUp>)},
        {"middleMouseDown", handler("onMiddleMouseDown", &forward<fw::MouseEvent, &Input::onMiddleMouseDown>)},
        {"middleMouseUp", handler("onMiddleMouseUp", &forward<fw::MouseEvent, &Input::onMiddleMouseUp>)},
    };
    return list;
}
const std::vector<Listener>& touchListeners() {
    static const std::vector<Listener> list = {
        {"touchBegin", handler("onTouchBegin", &forward<fw::TouchEvent, &Input::onTouchBegin>)},
        {"touchMove", handler("onTouchMove", &forward<fw::TouchEvent, &Input::onTouchMove>)},
        {"touchEnd", handler("onTouchEnd", &forward<fw::TouchEvent, &Input::onTouchEnd>)},
    };
    return list;
}
const rt::FunctionPtr& swipeListener() {
    static const rt::FunctionPtr fn = handler("onSwipe", &forward<fw::GestureEvent, &Input::onSwipe>);
    return fn;
}

std::shared_ptr<fw::Stage> frameworkStage() {
    return Engine::stage ? Engine::stage->displayStage() : nullptr;
}

// A code of a control's key list.
int codeAt(const rt::Dynamic& item) { return item.isInt() ? item.intValue() : item.toInt(); }

// The control's key list; null for a control without one.
rt::ArrayPtr keysOf(const std::string& control) { return Input::_control ? Input::_control->lookup(control).asArray() : nullptr; }

template <class Test>
bool anyCode(const std::string& control, Test test) {
    const rt::ArrayPtr list = keysOf(control);
    // A control that was not defined and one with an empty list both answer false.
    if (!list) return false;
    for (const rt::Dynamic& item : list->items())
        if (test(codeAt(item))) return true;
    return false;
}

// Texts may have been written by name: characters are UTF-8 code points.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
std::size_t characterCount(const std::string& text) {
    // Counts the bytes that start a character: the two bytes C3 A9 of an accented e hold one lead
    // and one continuation byte, so they count as 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}
// Removes trailing continuation bytes and then the lead byte, so 61 C3 A9 becomes 61 and no half
// character remains.
void dropLastCharacter(std::string& text) {
    while (!text.empty() && isContinuation(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}
void dropFirstCharacter(std::string& text) {
    // Starting at 1 takes the first byte whatever it is, so a non-empty text shrinks by at least
    // one byte.
    std::size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && isContinuation(text[end])) ++end;
    text.erase(0, end);
}

// Digits, capital letters and the blank: the codes that equal their ASCII characters. That lets
// onKeyDown append the code itself, and it is why typed letters arrive in upper case.
bool typesText(int code) { return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || code == 32; }

// Reuses the slot after the live entries and grows the list only when there is none. With {-1, -1}
// and count 0, code 65 gives {65, -1} and count 1; a third code in the same step is pushed. The
// list keeps its length between steps, so later steps rarely allocate.
void record(std::vector<int>& list, int& count, int code) {
    if (static_cast<std::size_t>(count) < list.size()) {
        list[static_cast<std::size_t>(count)] = code;
    } else {
        list.push_back(code);
    }
    ++count;
}

// Writes -1 over the live entries only, because the rest hold it already. Resetting the count
// alone would not do: pressedKey and releasedKey search the whole list and would find old codes.
// The max keeps a negative count from turning into a huge unsigned one.
void clearLive(std::vector<int>& list, int& count) {
    std::fill_n(list.begin(), std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), list.size()), -1);
    count = 0;
}

// Checks the range before indexing, so negative codes and codes beyond the highest key seen so far
// count as not held.
bool held(int code) { return code >= 0 && static_cast<std::size_t>(code) < Input::_key.size() && Input::_key[static_cast<std::size_t>(code)]; }

// The control's first key down or up; false for a control without keys.
bool keyEvent(const std::string& control, bool down) {
    const rt::ArrayPtr list = keysOf(control);
    if (!list) return false;
    const int code = list->empty() ? 0 : codeAt(list->get(0));
    auto event = std::make_shared<fw::KeyboardEvent>(down ? fw::KeyboardEvent::KEY_DOWN : fw::KeyboardEvent::KEY_UP, code, code);
    if (down) {
        Input::onKeyDown(event);
    } else {
        Input::onKeyUp(event);
    }
    return true;
}

void simulate(const std::string& control, bool down) {
    // The key state changes first, so a listener below that asks check already sees the new state.
    // A control without a key list ends here and its listeners hear nothing.
    if (!keyEvent(control, down)) return;
    // A shared copy keeps the engine alive during the walk, even if a listener replaces
    // Engine::engine.
    const std::shared_ptr<Engine> e = Engine::engine;
    if (!e || !e->hasKeyPressedListeners || !e->whenKeyPressedListeners) return;
    // Listeners receive a pressed and a released flag: true, false for a press and false, true for
    // a release.
    if (const rt::ArrayPtr listeners = e->whenKeyPressedListeners->get(control).asArray())
        rt::Listeners::walk(listeners, {down, !down}, walkPos(down ? "simulateKeyPress" : "simulateKeyRelease", __LINE__));
}

}  // namespace

// ---- controls ----

void Input::define(const std::string& control, const rt::ArrayPtr& codes) {
    if (!_control) _control = rt::Map::make();
    _control->set(control, codes);
}

bool Input::check(const std::string& control) {
    // A negative code asks for any key, which the count of held keys answers without a scan.
    return anyCode(control, [](int code) { return code < 0 ? _keyNum > 0 : held(code); });
}

bool Input::pressed(const std::string& control) {
    return anyCode(control, [](int code) { return pressedKey(code); });
}

bool Input::released(const std::string& control) {
    return anyCode(control, [](int code) { return releasedKey(code); });
}

bool Input::checkKey(int code) { return code < 0 ? _keyNum > 0 : held(code); }

bool Input::pressedKey(int code) {
    if (code < 0) return _pressNum > 0;
    // The search also passes over the dead entries, which cannot match: they hold -1 and code is
    // at least 0 here.
    return std::find(_press.begin(), _press.end(), code) != _press.end();
}

bool Input::releasedKey(int code) {
    if (code < 0) return _releaseNum > 0;
    return std::find(_release.begin(), _release.end(), code) != _release.end();
}

int Input::indexOf(const rt::ArrayPtr& list, int value) { return list ? list->indexOf(value) : -1; }

void Input::simulateKeyPress(const std::string& control) { simulate(control, true); }

void Input::simulateKeyRelease(const std::string& control) { simulate(control, false); }

void Input::typeKey(const std::string& control, bool down) { keyEvent(control, down); }

void Input::loadInputConfig() {
    if (!Config::keys) return;
    for (const rt::Dynamic& name : Config::keys->keys()) {
        const rt::Dynamic names = Config::keys->get(name);
        const rt::ArrayPtr list = names.asArray();
        if (!list) {
            // An entry that is no list is logged and skipped, so one bad control does not stop the
            // others from being defined.
            RT_TRACE(kClass, "The keys of control " + name.toString() + " in " + Config::filePath + " are no list: " + names.toString());
            continue;
        }
        auto codes = rt::Array::make();
        for (const rt::Dynamic& keyName : list->items()) codes->push(Key::keyFromName(keyName.isString() ? keyName.stringValue() : keyName.toString()));
        define(name.toString(), codes);
    }
}

// ---- keyboard ----

void Input::onKeyDown(const std::shared_ptr<fw::KeyboardEvent>& event) {
    if (!event) return;
    const int code = event->keyCode;
    // Noted before the range check, so lastKey also shows platform keys above the limit, though
    // these change nothing else and reach no listener.
    lastKey = code;
    if (code > LAST_KEY_CODE) return;

    // The text is edited on each key-down event, even if the key is already held, so repeated
    // events keep typing or deleting. The held-key block below counts only the first of them.
    if (code == BACKSPACE) {
        dropLastCharacter(keyString);
    } else if (typesText(code)) {
        // At the limit the oldest character makes room, so keyString holds the latest 101.
        if (characterCount(keyString) >= KEY_STRING_LIMIT) dropFirstCharacter(keyString);
        keyString.push_back(static_cast<char>(code));
    }

    // A negative code (any-key controls simulate one) is no key to hold.
    if (code >= 0 && !held(code)) {
        // Grows just far enough to index the code: 90 on an empty vector makes 91 entries, the new
        // ones not held.
        if (static_cast<std::size_t>(code) >= _key.size()) _key.resize(static_cast<std::size_t>(code) + 1, false);
        _key[static_cast<std::size_t>(code)] = true;
        // Counted only when a key changes from up to down, matching the decrement in onKeyUp, so
        // _keyNum equals the number of true entries in _key.
        ++_keyNum;
        record(_press, _pressNum, code);
    }

    walkEngineListeners(&Engine::whenAnyKeyPressedListeners, {event}, "onKeyDown", __LINE__);
}

void Input::onKeyUp(const std::shared_ptr<fw::KeyboardEvent>& event) {
    if (!event) return;
    const int code = event->keyCode;
    if (code > LAST_KEY_CODE) return;
    // An up event for a key that is not held records no release and leaves _keyNum alone, so the
    // count cannot fall below zero. The any-key listeners still hear it.
    if (held(code)) {
        _key[static_cast<std::size_t>(code)] = false;
        --_keyNum;
        // The press entry stays, so a key tapped within one step answers true to both pressed and
        // released while check is already false.
        record(_release, _releaseNum, code);
    }
    walkEngineListeners(&Engine::whenAnyKeyReleasedListeners, {event}, "onKeyUp", __LINE__);
}

void Input::ignoreBackKey(const std::shared_ptr<fw::KeyboardEvent>& event) {
    lastEvent = event;
    if (!event || event->keyCode != fw::KeyCodes::BACK) return;
    // Done for the back key whether or not a control uses Escape.
    event->preventDefault();
    if (!_control) return;
    const bool down = event->type == fw::KeyboardEvent::KEY_DOWN;
    for (const rt::Dynamic& name : _control->keys()) {
        const rt::ArrayPtr list = keysOf(name.toString());
        // Only the first key is compared because that is the one a simulated press sends: {27, 80}
        // qualifies, {80, 27} would press 80. If two controls start with Escape, the key is
        // recorded once, since the second press finds it held, but the listeners of both are
        // called.
        if (!list || list->empty() || codeAt(list->get(0)) != ESCAPE) continue;
        if (down) {
            simulateKeyPress(name.toString());
        } else {
            simulateKeyRelease(name.toString());
        }
    }
}

void Input::walkEngineListeners(rt::ArrayPtr Engine::*list, std::initializer_list<rt::Dynamic> args, const char* method, int line) {
    const std::shared_ptr<Engine> e = Engine::engine;
    if (!e) return;
    const rt::ArrayPtr listeners = (*e).*list;
    // Nothing to call allocates nothing.
    if (!listeners || listeners->empty()) return;
    rt::Listeners::walk(listeners, args, walkPos(method, line));
}

// ---- life cycle ----

void Input::enable() {
    if (_enabled) return;
    auto stage = frameworkStage();
    // Returns with _enabled still false, so a later call can subscribe once there is a stage.
    if (!stage) return;
    Subscriptions& subs = subscriptions();

    for (const Listener& l : stageListeners()) stage->addEventListener(l.type, l.fn, false, LISTENER_PRIORITY);
    subs.stage = stage;

    multiTouchEnabled = fw::Multitouch::supportsTouchEvents;
    // Kept apart from multiTouchEnabled, which is public and may change, so that resetStatics
    // knows whether the touch listeners were really added.
    subs.touch = multiTouchEnabled;
    if (multiTouchEnabled) {
        multiTouchPoints = rt::Map::make();
        fw::Multitouch::inputMode() = fw::Multitouch::TOUCH_POINT;
        for (const Listener& l : touchListeners()) stage->addEventListener(l.type, l.fn);
    }

    // Swipes are recognised over the game's root sprite and reported there.
    auto root = Engine::engine ? engine::displayObjectOf(Engine::engine->root) : nullptr;
    // The root is optional: without one enable still succeeds, only without swipe recognition.
    if (root) {
        roxAgent = fw::SwipeRecognizer::create(root, fw::SwipeRecognizer::SWIPE);
        root->addEventListener(fw::GestureEvent::GESTURE_SWIPE, swipeListener());
    }
    subs.root = root;

    // Needed before the first update: the field starts at 0, which update would take for a waiting
    // left swipe.
    swipeDirection = -1;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    mouseX = mouseY = 0;
    numTouches = 0;
    accelX = accelY = accelZ = 0;
    _enabled = true;
}

void Input::update() {
    // Swipe flags last from one update to the next. onSwipe events between updates wait in
    // swipeDirection, so the following step sees a swipe for its full length.
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    if (swipeDirection >= 0) {
        switch (swipeDirection) {
            case 0: swipedLeft = true; break;
            case 1: swipedRight = true; break;
            case 2: swipedUp = true; break;
            case 3: swipedDown = true; break;
            default: break;
        }
        // Called after the flags are set, so a listener can read which way the swipe went.
        walkEngineListeners(&Engine::whenSwipedListeners, {}, "update", __LINE__);
        swipeDirection = -1;
    }

    if (fw::Accelerometer::isSupported) {
        accelX = fw::Accelerometer::x();
        accelY = fw::Accelerometer::y();
        accelZ = fw::Accelerometer::z();
    }

    // Without a stage or a screen scale the last position stays.
    if (auto stage = subscriptions().stage.lock()) {
        // Takes off the offset first and then the scale: stage x 420 with offset 20 and scale 2
        // gives 200.
        if (Engine::screenScaleX != 0) mouseX = (stage->get_mouseX() - Engine::screenOffsetX) / Engine::screenScaleX;
        if (Engine::screenScaleY != 0) mouseY = (stage->get_mouseY() - Engine::screenOffsetY) / Engine::screenScaleY;
    }

    // Empties only what changed in this step. _key is left alone, so a key kept down answers
    // pressed for one step and check until it goes up.
    clearLive(_press, _pressNum);
    clearLive(_release, _releaseNum);

    // Only the one-step flags are cleared; mouseDown, mouseUp and their right and middle
    // counterparts carry on into the next step.
    mousePressed = mouseReleased = false;
    rightMousePressed = rightMouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    mouseWheelDelta = 0;
}

void Input::resetStatics() {
    Subscriptions& subs = subscriptions();
    // Uses the stage that enable recorded, since Engine::stage may be null or a different one by
    // now.
    if (auto stage = subs.stage.lock()) {
        for (const Listener& l : stageListeners()) stage->removeEventListener(l.type, l.fn, false);
        if (subs.touch)
            for (const Listener& l : touchListeners()) stage->removeEventListener(l.type, l.fn);
    }
    if (auto root = subs.root.lock()) root->removeEventListener(fw::GestureEvent::GESTURE_SWIPE, swipeListener());
    if (roxAgent) roxAgent->detach();
    // Must follow the removals above, which still read the recorded stage, root and touch flag.
    subs = Subscriptions{};

    keyString.clear();
    mouseX = mouseY = 0;
    accelX = accelY = accelZ = 0;
    lastEvent = nullptr;
    lastKey = 0;
    mouseWheel = mouseDown = mouseUp = mousePressed = mouseReleased = false;
    rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
    mouseWheelDelta = 0;
    multiTouchEnabled = false;
    multiTouchPoints = nullptr;
    numTouches = 0;
    swipeDirection = 0;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    roxAgent = nullptr;
    // Lets enable subscribe again after the reload.
    _enabled = false;

    _key = {};
    _press = {};
    _release = {};
    _keyNum = _pressNum = _releaseNum = 0;
    // A new map, so the controls have to be defined again, by loadInputConfig or define. A holder
    // of the earlier getControlMap result keeps the old one.
    _control = rt::Map::make();
    resetJoystickStatics();
}

}  // namespace com::tessary
