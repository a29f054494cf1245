/*
 * Keeps the list of connected gamepads and announces changes to it. Connecting adds a device to a
 * function-local list before the shared signal is raised, and disconnecting removes it before its
 * own signal.
 */
#include "framework/input/Joystick.h"

#include <algorithm>

namespace fw {

namespace {
std::vector<JoystickPtr>& connectedList() {
    static std::vector<JoystickPtr> list;
    return list;
}
}  // namespace

Signal& Joystick::onConnect() {
    static Signal s;
    return s;
}

std::vector<JoystickPtr> Joystick::devices() {
    return connectedList();
}

JoystickPtr Joystick::connect(const std::string& name, int numAxes) {
    auto& list = connectedList();
    // With ids 0 and 2 held, 0 is taken and 1 is free, so the new device gets 1.
    int id = 0;
    while (std::any_of(list.begin(), list.end(), [id](const JoystickPtr& j) { return j->id == id; })) ++id;
    auto device = std::make_shared<Joystick>();
    device->id = id;
    device->name = name;
    device->numAxes = numAxes;
    device->connected = true;
    list.push_back(device);
    onConnect().dispatch({rt::Dynamic(device)});
    return device;
}

void Joystick::disconnect(const JoystickPtr& device) {
    if (!device || !device->connected) return;
    // Clearing the flag first makes a second call return early.
    device->connected = false;
    auto& list = connectedList();
    list.erase(std::remove(list.begin(), list.end(), device), list.end());
    device->onDisconnect.dispatch();
}

void Joystick::reset() {
    connectedList().clear();
    onConnect().removeAll();
}

double Joystick::axisValue(int raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    double v = raw / 32767.0;
    return v < -1 ? -1 : v > 1 ? 1 : v;
}

}  // namespace fw
