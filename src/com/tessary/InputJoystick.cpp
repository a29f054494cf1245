// Gamepads: device events become ids, ids press and release the first key
// of the control bound to them, and the bindings are saved by name.
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/JoystickButton.h"
#include "com/tessary/utils/Utils.h"

#include "framework/input/Joystick.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::tessary {

// Translates gamepad events into text ids, and ids into key presses of the control bound to them,
// so game code can ask about controls without caring where the input came from. connect hooks up a
// device; axis and hat positions are reduced to -1, 0 or 1, and only a change of these reaches
// joyPress or joyRelease. The bindings are held in both directions, id to control for events and
// control to buttons for getButtonPressure, so the two maps must change together. A saved
// configuration holds just the first, and loading rebuilds the second from it.
rt::MapPtr Input::_joyControlMap = rt::Map::make();
rt::MapPtr Input::_controlButtonMap = rt::Map::make();

namespace {

constexpr const char* kClass = "com.tessary.Input";
// Has to agree with the initial value of joySensitivity in Input.h, or a cleared configuration
// would differ from a fresh start.
constexpr double DEFAULT_SENSITIVITY = 0.12;
const std::string SAVE_PREFIX = "_jc-";

// What enableJoystick subscribed, so that a reload takes exactly that off.
// The handlers hold their device weakly: the device owns them.
struct DeviceHandlers {
    std::weak_ptr<fw::Joystick> device;
    rt::FunctionPtr axis, buttonDown, buttonUp, hat, ball, disconnect;
};
struct JoySubscriptions {
    rt::FunctionPtr connect;
    std::vector<DeviceHandlers> devices;
};
JoySubscriptions& joySubscriptions() {
    static JoySubscriptions s;
    return s;
}

void unsubscribe(const DeviceHandlers& h) {
    const fw::JoystickPtr d = h.device.lock();
    // A device that is gone took its handler lists with it, so nothing is left to remove.
    if (!d) return;
    d->onAxisMove.remove(h.axis);
    d->onButtonDown.remove(h.buttonDown);
    d->onButtonUp.remove(h.buttonUp);
    d->onHatMove.remove(h.hat);
    d->onTrackballMove.remove(h.ball);
    d->onDisconnect.remove(h.disconnect);
}

template <class T>
T valueAt(const std::vector<T>& list, int index) {
    // Outside the list the answer is T{}, that is false or 0, so an axis or button that has not
    // reported yet reads as at rest.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : T{};
}

template <class T>
void storeAt(std::vector<T>& list, int index, T value) {
    if (index < 0) return;
    // Fills the gap with resting values: storing index 3 in an empty list makes four entries.
    if (static_cast<std::size_t>(index) >= list.size()) list.resize(static_cast<std::size_t>(index) + 1, T{});
    list[static_cast<std::size_t>(index)] = value;
}

// The device's list, or null while the device has none.
template <class T>
const std::vector<T>* stateOf(const std::map<int, std::vector<T>>& states, int device) {
    // find rather than operator[], so that asking about an unknown device does not create an entry
    // for it.
    auto it = states.find(device);
    return it == states.end() ? nullptr : &it->second;
}

std::string prefix(int device) { return std::to_string(device) + ", "; }
// Builds ids such as "0, -axis 1" for device 0, axis 1, side -1. Side 0 also yields a "+axis" id,
// but swing uses an id only when its side is not 0.
std::string axisId(int device, int axis, int side) { return prefix(device) + (side < 0 ? "-axis " : "+axis ") + std::to_string(axis); }
std::string hatId(int device, bool vertical, int side) {
    if (vertical) return prefix(device) + (side < 0 ? "up hat" : "down hat");
    return prefix(device) + (side < 0 ? "left hat" : "right hat");
}

// Released first, then pressed, as one move from `from` to `to`.
void swing(int from, int to, const std::string& fromId, const std::string& toId) {
    // A move within the same side ends here, so a wavering axis does not press again. From -1
    // straight to 1 releases the negative id and then presses the positive one; from 0 to 1 only
    // presses.
    if (from == to) return;
    if (from != 0) Input::joyRelease(fromId);
    if (to != 0) Input::joyPress(toId);
}

std::string controlName(const rt::Dynamic& value) { return value.isString() ? value.stringValue() : value.toString(); }

// Returns a reference to the static pointer itself, so a map made here stays in place for later
// callers.
rt::MapPtr& liveMap(rt::MapPtr& map) {
    if (!map) map = rt::Map::make();
    return map;
}

// Adds to what the control has, unlike mapJoystickButton, which replaces it. A loaded record with
// two ids for one control therefore keeps both.
void appendBinding(const std::string& id, const std::string& control) {
    rt::MapPtr& byControl = liveMap(Input::_controlButtonMap);
    rt::ArrayPtr list = byControl->get(control).asArray();
    if (!list) {
        list = rt::Array::make();
        byControl->set(control, list);
    }
    list->push(JoystickButton::fromID(id));
}

// Everything the device holds goes up, so a pad pulled mid-press leaves no
// control held down.
void releaseHeld(int device) {
    if (const auto* buttons = stateOf(Input::_joyButtonState, device)) {
        // Works on a copy, because joyRelease calls listeners, and one that reloads the game would
        // empty the map that buttons points into.
        const std::vector<bool> held = *buttons;
        for (std::size_t b = 0; b < held.size(); ++b) {
            if (!held[b]) continue;
            // Stored before the release is announced, so a listener asking getButtonPressure no
            // longer finds the button down.
            storeAt(Input::_joyButtonState[device], static_cast<int>(b), false);
            Input::joyRelease(prefix(device) + std::to_string(b));
        }
    }
    if (const auto* axes = stateOf(Input::_joyAxisState, device)) {
        const std::vector<int> states = *axes;
        for (std::size_t a = 0; a < states.size(); ++a) {
            if (states[a] == 0) continue;
            storeAt(Input::_joyAxisState[device], static_cast<int>(a), 0);
            // Takes the side from the copy, as the live state is already 0. The old pressure may
            // stay behind: getButtonPressure looks at it only while the state matches a side.
            Input::joyRelease(axisId(device, static_cast<int>(a), states[a]));
        }
    }
    if (const auto* hat = stateOf(Input::_joyHatState, device)) {
        // Both directions are read before the next line overwrites them, since hat points at the
        // same list.
        const int h = valueAt(*hat, 0), v = valueAt(*hat, 1);
        Input::_joyHatState[device] = {0, 0};
        if (h != 0) Input::joyRelease(hatId(device, false, h));
        if (v != 0) Input::joyRelease(hatId(device, true, v));
    }
}

void disconnected(const fw::JoystickPtr& d) {
    RT_TRACE(kClass, "Disconnected Joystick: " + d->name);
    // The handlers stay subscribed for now: a later connect drops them if the device is gone or is
    // the one connecting, and resetJoystickStatics takes them off otherwise.
    releaseHeld(d->id);
}

rt::FunctionPtr deviceHandler(const char* name, int arity, std::weak_ptr<fw::Joystick> device,
                              void (*body)(const fw::JoystickPtr&, std::vector<rt::Dynamic>&)) {
    return rt::makeClosure(std::string("Input.") + name, arity, [device, body](std::vector<rt::Dynamic>& args) {
        // The lock keeps the device alive while body runs; a call that comes after the device is
        // gone does nothing.
        if (const fw::JoystickPtr d = device.lock()) body(d, args);
        return rt::Dynamic();
    });
}

void connect(const fw::JoystickPtr& d) {
    if (!d) return;
    RT_TRACE(kClass, "Connected Joystick: " + d->name);
    // The device starts at rest even if it was known before. The max matters because a negative
    // axis count would become a huge size when cast. Buttons begin with an empty list that grows
    // with their events.
    Input::_joyAxisState[d->id] = std::vector<int>(static_cast<std::size_t>(std::max(d->numAxes, 0)), 0);
    Input::_joyAxisPressure[d->id] = std::vector<double>(static_cast<std::size_t>(std::max(d->numAxes, 0)), 0.0);
    Input::_joyHatState[d->id] = {0, 0};
    Input::_joyButtonState[d->id] = {};

    auto& subs = joySubscriptions().devices;
    // Gone devices and an earlier subscription to this one make way.
    subs.erase(std::remove_if(subs.begin(), subs.end(),
                              [&d](const DeviceHandlers& h) {
                                  const fw::JoystickPtr other = h.device.lock();
                                  // Without this, a device that connects a second time would have
                                  // two sets of handlers, and each event would be handled twice.
                                  if (other == d) unsubscribe(h);
                                  return !other || other == d;
                              }),
               subs.end());

    DeviceHandlers h;
    h.device = d;
    h.axis = deviceHandler("onJoyAxisMove", 2, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>& a) {
        Input::onJoyAxisMove(j, a[0].toInt(), a[1].toFloat());
    });
    h.buttonDown = deviceHandler("onJoyButtonDown", 1, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>& a) {
        Input::onJoyButtonDown(j, a[0].toInt());
    });
    h.buttonUp = deviceHandler("onJoyButtonUp", 1, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>& a) {
        Input::onJoyButtonUp(j, a[0].toInt());
    });
    h.hat = deviceHandler("onJoyHatMove", 2, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>& a) {
        Input::onJoyHatMove(j, a[0].toInt(), a[1].toInt());
    });
    h.ball = deviceHandler("onJoyBallMove", 3, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>& a) {
        Input::onJoyBallMove(j, a[0].toInt(), a[1].toFloat(), a[2].toFloat());
    });
    h.disconnect = deviceHandler("onJoyDisconnect", 0, d, [](const fw::JoystickPtr& j, std::vector<rt::Dynamic>&) { disconnected(j); });
    d->onAxisMove.add(h.axis);
    d->onButtonDown.add(h.buttonDown);
    d->onButtonUp.add(h.buttonUp);
    d->onHatMove.add(h.hat);
    d->onTrackballMove.add(h.ball);
    d->onDisconnect.add(h.disconnect);
    // Moved only after the add calls above, which still need the function pointers in h.
    subs.push_back(std::move(h));
}

// The loaded record into the bindings.
void applyLoaded(const std::string& name) {
    const rt::MapPtr data = Input::joyData;
    // An empty map means that nothing was loaded, so the current bindings and sensitivity stay.
    if (!data || data->size() == 0) return;
    const rt::MapPtr bindings = data->get("_joyControlMap").asMap();
    // The ids are read with stringValue below, so only a map with string keys is accepted. The
    // check comes before the current bindings are replaced, so a bad record leaves them intact.
    if (!bindings || bindings->keyKind() != rt::Map::KeyKind::String) {
        RT_TRACE(kClass, "Gamepad configuration " + SAVE_PREFIX + name + " has no usable _joyControlMap; it is ignored");
        return;
    }
    // A copy: the slot's own map would change with every later binding and
    // reach the disk with the slot.
    Input::_joyControlMap = rt::Map::make();
    Input::_controlButtonMap = rt::Map::make();
    for (const rt::Dynamic& id : bindings->keys()) {
        const std::string control = controlName(bindings->get(id));
        Input::_joyControlMap->set(id, control);
        // Rebuilds the reverse map entry by entry, as the record does not contain it.
        appendBinding(id.stringValue(), control);
    }
    const rt::Dynamic sensitivity = data->get("joySensitivity");
    Input::joySensitivity = sensitivity.isNull() ? 0.0 : sensitivity.toFloat();
}

}  // namespace

// ---- devices ----

void Input::enableJoystick() {
    // Without a stage the flag stays false, so a later call can still succeed.
    if (_joystickEnabled || !Engine::stage) return;
    _joystickEnabled = true;
    JoySubscriptions& subs = joySubscriptions();
    subs.connect = rt::makeClosure("Input.onJoystickConnect", 1, [](std::vector<rt::Dynamic>& args) {
        connect(args[0].as<fw::Joystick>());
        return rt::Dynamic();
    });
    fw::Joystick::onConnect().add(subs.connect);
    // Covers the devices that were there before the connect handler. If one is reported both ways,
    // connect replaces its first subscription, so it is still followed once.
    for (const fw::JoystickPtr& d : fw::Joystick::devices()) connect(d);
}

void Input::onJoyAxisMove(const std::shared_ptr<fw::Joystick>& device, int axis, double value) {
    if (!device) return;
    const int d = device->id;
    // The comparisons are strict, so the edge of the dead zone counts as rest: with 0.12, a value
    // of 0.12 gives 0, 0.13 gives 1 and -0.5 gives -1.
    const int next = value < -joySensitivity ? -1 : value > joySensitivity ? 1 : 0;
    const auto* states = stateOf(_joyAxisState, d);
    // Copied out before swing runs, because states may dangle once listeners have been called.
    const int old = states ? valueAt(*states, axis) : 0;
    swing(old, next, axisId(d, axis, old), axisId(d, axis, next));
    // Looked up again: a listener may have reset the state meanwhile.
    storeAt(_joyAxisState[d], axis, next);
    // The raw value is stored even inside the dead zone and on moves that press nothing, so the
    // pressure follows the axis continuously.
    storeAt(_joyAxisPressure[d], axis, value);
}

void Input::onJoyButtonDown(const std::shared_ptr<fw::Joystick>& device, int button) {
    if (!device) return;
    // Stored before joyPress, so listeners called from there already find the button down.
    // onJoyButtonUp keeps the same order.
    storeAt(_joyButtonState[device->id], button, true);
    joyPress(prefix(device->id) + std::to_string(button));
}

void Input::onJoyButtonUp(const std::shared_ptr<fw::Joystick>& device, int button) {
    if (!device) return;
    storeAt(_joyButtonState[device->id], button, false);
    joyRelease(prefix(device->id) + std::to_string(button));
}

void Input::onJoyHatMove(const std::shared_ptr<fw::Joystick>& device, int, int position) {
    if (!device) return;
    const int d = device->id;
    const auto* hat = stateOf(_joyHatState, d);
    // Both old values are copied now, because a listener called by the first swing may reset the
    // map that hat points into.
    const int oldH = hat ? valueAt(*hat, 0) : 0, oldV = hat ? valueAt(*hat, 1) : 0;
    // Left wins over right, and up over down, should both flags be set. The two directions are
    // independent: left and up together on device 0 press "0, left hat" and "0, up hat".
    const int h = (position & fw::Joystick::HAT_LEFT) ? -1 : (position & fw::Joystick::HAT_RIGHT) ? 1 : 0;
    const int v = (position & fw::Joystick::HAT_UP) ? -1 : (position & fw::Joystick::HAT_DOWN) ? 1 : 0;
    swing(oldH, h, hatId(d, false, oldH), hatId(d, false, h));
    swing(oldV, v, hatId(d, true, oldV), hatId(d, true, v));
    // Indexing creates the entry again if a listener removed it during the swings.
    _joyHatState[d] = {h, v};
}

// Trackball motion changes no state and presses no control.
void Input::onJoyBallMove(const std::shared_ptr<fw::Joystick>&, int, double, double) {}

// ---- ids and controls ----

void Input::joyPress(const std::string& id) {
    // An id without a binding simulates nothing, but the any-gamepad listeners below still hear
    // it. For a bound id they run after the key has changed, so they see the control in its new
    // state.
    if (_joyControlMap && _joyControlMap->exists(id)) simulateKeyPress(controlName(_joyControlMap->get(id)));
    walkEngineListeners(&Engine::whenAnyGamepadPressedListeners, {id}, "joyPress", __LINE__);
}

void Input::joyRelease(const std::string& id) {
    if (_joyControlMap && _joyControlMap->exists(id)) simulateKeyRelease(controlName(_joyControlMap->get(id)));
    walkEngineListeners(&Engine::whenAnyGamepadReleasedListeners, {id}, "joyRelease", __LINE__);
}

void Input::mapJoystickButton(const std::string& id, const std::string& control) {
    // Keeps both maps one to one for this id and this control. With "0, 1" on jump and "0, 2" on
    // fire, mapping "0, 2" to jump takes that button out of fire's list, forgets "0, 1", and
    // leaves jump with "0, 2" alone and fire with an empty list.
    JoystickButtonPtr parsed = JoystickButton::fromID(id);
    rt::MapPtr& byId = liveMap(_joyControlMap);
    rt::MapPtr& byControl = liveMap(_controlButtonMap);
    if (byId->exists(id)) {
        if (const rt::ArrayPtr list = byControl->get(controlName(byId->get(id))).asArray()) {
            auto& items = list->items();
            // Only the button with this id leaves the old control's list; others that a loaded
            // configuration put there remain.
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [&id](const rt::Dynamic& item) {
                                           const auto b = item.as<JoystickButton>();
                                           return b && b->id == id;
                                       }),
                        items.end());
        }
    }
    // Drops the ids that led to this control. Otherwise they would still press it although its
    // button list no longer shows them.
    for (const rt::Dynamic& bound : byId->keys())
        if (controlName(byId->get(bound)) == control) byId->remove(bound);
    byControl->set(control, rt::Array::of({parsed}));
    byId->set(id, control);
}

double Input::getButtonPressure(const std::string& control) {
    // The answer for a control without gamepad bindings, and the fallback when its bound inputs
    // are at rest.
    const double keys = check(control) ? 1.0 : 0.0;
    if (!_controlButtonMap || !_controlButtonMap->exists(control)) return keys;
    double result = 0.0;
    if (const rt::ArrayPtr list = _controlButtonMap->get(control).asArray()) {
        for (const rt::Dynamic& item : list->items()) {
            const auto b = item.as<JoystickButton>();
            if (!b) continue;
            // A button's parts are the device, the kind, the number and the side. For a hat the
            // number indexes the pair in _joyHatState, 0 for horizontal and 1 for vertical.
            const int device = b->part(0), number = b->part(2), side = b->part(3);
            switch (b->part(1)) {
                case JoystickButton::AXIS: {
                    // The state decides whether the axis is on the bound side, and the raw value
                    // then says how far: -0.8 bound to side -1 gives 0.8. If several bound axes
                    // are deflected, the strongest counts.
                    const auto* states = stateOf(_joyAxisState, device);
                    const auto* values = stateOf(_joyAxisPressure, device);
                    // Direction 0 names no side of the axis: never pressed.
                    if (side != 0 && states && valueAt(*states, number) == side)
                        result = std::max(result, std::abs(values ? valueAt(*values, number) : 0.0));
                    break;
                }
                case JoystickButton::HAT: {
                    const auto* hat = stateOf(_joyHatState, device);
                    // 1.0 is the highest pressure, so the remaining bindings need not be looked
                    // at. The button case returns early for the same reason.
                    if (side != 0 && hat && valueAt(*hat, number) == side) return 1.0;
                    break;
                }
                case JoystickButton::BUTTON: {
                    const auto* buttons = stateOf(_joyButtonState, device);
                    if (buttons && valueAt(*buttons, number)) return 1.0;
                    break;
                }
                default: break;
            }
        }
    }
    // A deflected axis wins over the keys, even with a smaller value. This matters because its own
    // press holds the control's first key: at 0.6 the keys already answer 1.0, and preferring them
    // would hide the analogue value.
    return result != 0 ? result : keys;
}

void Input::clearJoystickConfig() {
    // Only the bindings and the dead zone are reset; the connected devices, their states and their
    // handlers stay as they are.
    _joyControlMap = rt::Map::make();
    _controlButtonMap = rt::Map::make();
    joySensitivity = DEFAULT_SENSITIVITY;
}

// ---- saved configurations ----

void Input::saveJoystickConfig(const std::string& name) {
    joyData = rt::Map::make();
    // A copy: later bindings must not reach the slot unsaved.
    auto bindings = rt::Map::make();
    if (_joyControlMap)
        for (const rt::Dynamic& id : _joyControlMap->keys()) bindings->set(id, _joyControlMap->get(id));
    // applyLoaded reads these same two keys, so a renamed key would make older records unusable.
    // The control-to-button map is left out because it can be derived.
    joyData->set("_joyControlMap", bindings);
    joyData->set("joySensitivity", joySensitivity);
    try {
        utils::Utils::saveMap(joyData, SAVE_PREFIX + name, nullptr);
    } catch (const rt::ScriptError& e) {
        // A failed save is only logged, and the current bindings remain in use.
        RT_TRACE(kClass, "Gamepad configuration " + SAVE_PREFIX + name + " not saved: " + e.message());
    }
    // Reached after a caught error too, so joyData does not linger once the save is over.
    joyData = nullptr;
}

void Input::loadJoystickConfig(const std::string& name) {
    joyData = rt::Map::make();
    try {
        // applyLoaded takes its data from joyData, which is set to null below, so the callback has
        // an effect only if it runs before loadMap returns. Any later call would stop at its null
        // check.
        utils::Utils::loadMap(joyData, SAVE_PREFIX + name, rt::makeClosure("Input.onJoystickConfigLoaded", 1, [name](std::vector<rt::Dynamic>&) {
                                  applyLoaded(name);
                                  return rt::Dynamic();
                              }));
    } catch (const rt::ScriptError& e) {
        RT_TRACE(kClass, "Gamepad configuration " + SAVE_PREFIX + name + " not loaded: " + e.message());
    }
    joyData = nullptr;
}

// ---- reload ----

void Input::resetJoystickStatics() {
    JoySubscriptions& subs = joySubscriptions();
    // connect is null if enableJoystick has not run since the last reset.
    if (subs.connect) fw::Joystick::onConnect().remove(subs.connect);
    // Must come before the record is emptied, because it holds the only handles to the handlers.
    for (const DeviceHandlers& h : subs.devices) unsubscribe(h);
    subs = JoySubscriptions{};

    joySensitivity = DEFAULT_SENSITIVITY;
    _joystickEnabled = false;
    // The states are dropped without joyRelease calls. Held keys do not get stuck by this, since
    // resetStatics has cleared the key state before it calls here.
    _joyHatState = {};
    _joyAxisState = {};
    _joyAxisPressure = {};
    _joyButtonState = {};
    _joyControlMap = rt::Map::make();
    _controlButtonMap = rt::Map::make();
}

}  // namespace com::tessary
