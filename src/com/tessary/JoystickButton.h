#pragma once
// A gamepad input id in parsed form. Ids are texts with one blank after the
// comma: "0, 7" (button 7 of device 0), "0, -axis 1" and "0, +axis 1" (an
// axis pushed past the dead zone), "0, up hat" (one direction of the
// device's hats, which share one state).

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::tessary {

class JoystickButton;
using JoystickButtonPtr = std::shared_ptr<JoystickButton>;

class JoystickButton final : public rt::Object {
public:
    // What element 1 of `a` says.
    static constexpr int AXIS = 0, HAT = 1, BUTTON = 2;

    JoystickButton();

    // The text it was parsed from; "" when made empty.
    std::string id;
    // [device, kind, number] for a button; [device, kind, number, direction]
    // for an axis (number = axis) or a hat (number 0 horizontal, 1 vertical;
    // direction -1 or +1, 0 for an unknown hat word).
    rt::ArrayPtr a;

    static JoystickButtonPtr fromID(const std::string& id);
    // The same id text.
    bool equals(const JoystickButtonPtr& other) const;

    // Element `index` of `a` as an integer; 0 past its end.
    int part(int index) const;
};

}  // namespace com::tessary
