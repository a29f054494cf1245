/*
 * Forwards the engine's input calls to the static Input class, so the answers do not depend on
 * which instance is asked. Only define converts anything.
 */
#include "com/tessary/engine/statics/InputStatics.h"

#include "com/tessary/Input.h"
#include "runtime/Array.h"

namespace com::tessary::engine {

void InputStatics::enable() { Input::enable(); }

// Input takes a runtime array, so the codes are copied in order into a new one; an empty vector
// still defines the control, with an empty array.
void InputStatics::define(const std::string& control, const std::vector<int>& keyCodes) {
    auto codes = rt::Array::make();
    for (int code : keyCodes) codes->push(code);
    Input::define(control, codes);
}

bool InputStatics::pressed(const std::string& control) { return Input::pressed(control); }
bool InputStatics::released(const std::string& control) { return Input::released(control); }
void InputStatics::update() { Input::update(); }
double InputStatics::mouseX() { return Input::mouseX; }
double InputStatics::mouseY() { return Input::mouseY; }
bool InputStatics::mouseDown() { return Input::mouseDown; }
bool InputStatics::mousePressed() { return Input::mousePressed; }
bool InputStatics::mouseReleased() { return Input::mouseReleased; }
bool InputStatics::mouseUp() { return Input::mouseUp; }

}  // namespace com::tessary::engine
