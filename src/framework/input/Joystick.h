#pragma once
// A gamepad as the raw joystick interface shows it. Its id is the lowest
// number no other connected device holds, so the first pad is 0 and a pad
// plugged in again after being pulled is 0 again. The object stays valid
// after disconnection.

#include "framework/app/Signal.h"

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

class Joystick;
using JoystickPtr = std::shared_ptr<Joystick>;

class Joystick final : public rt::Object {
public:
    // Hat flags.
    static constexpr int HAT_UP = 1, HAT_RIGHT = 2, HAT_DOWN = 4, HAT_LEFT = 8;

    Joystick() = default;

    int id = 0;
    std::string name;
    int numAxes = 0;
    bool connected = false;

    // (axis Int, value Float in [-1, 1])
    Signal onAxisMove;
    // (button Int)
    Signal onButtonDown;
    Signal onButtonUp;
    // (hat Int, flags Int)
    Signal onHatMove;
    // (ball Int, x Float, y Float)
    Signal onTrackballMove;
    // ()
    Signal onDisconnect;

    // A device connected: (device). Raised once per connection.
    static Signal& onConnect();
    // The connected devices, in connection order.
    static std::vector<JoystickPtr> devices();

    // Registers a newly connected device under the lowest free id and
    // announces it.
    static JoystickPtr connect(const std::string& name, int numAxes);
    // Marks it gone, tells its listeners, and frees its id.
    static void disconnect(const JoystickPtr& device);
    // Forgets every device (tests).
    static void reset();

    // A raw axis value -32768..32767 as -1..1.
    static double axisValue(int raw);
};

}  // namespace fw
