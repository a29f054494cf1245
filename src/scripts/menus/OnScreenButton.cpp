// On-screen stand-ins for a control's keys. The on-screen button holds its
// control while the mouse holds it down on the button; leaving it ends
// the hold and releases the control too, so a button dragged off never
// leaves the player running. Its touch handlers take (id, stage x, stage
// y); nothing delivers touches on the desktop. The virtual button and a
// button shown only in mobile games leave play as they start.

#include "scripts/generated/Design_220_220_VirtualButton.h"
#include "scripts/generated/Design_233_233_OnScreenButton.h"

#include "scripts/menus/MouseButton.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/utils/Utils.h"
#include "framework/tween/Linear.h"
#include "runtime/Array.h"

#include <vector>

namespace scripts {

namespace {

using com::tessary::behavior::ScriptInput;
using menus::MouseButton;
using support::ScriptHandler;

}  // namespace

// Apart from the drawing and recycling steps, setup does not depend on having an actor. The looks
// and the hold start from rest before the listeners are registered.
void Design_233_233_OnScreenButton::init() {
    auto a = MouseButton::ownActor(*this);
    if (a) a->anchorToScreen();
    MouseButton::look(*this, _NormalAnimation);
    // A control held through a button of the screen before is let go.
    release();
    if (!_TouchingIDs) {
        _TouchingIDs = rt::Array::make();
        _TouchingIDs->push(rt::Dynamic(0));
    }
    if (_ShowOnlyinMobileGames) com::tessary::behavior::ScriptActors::recycleActor(a);
    // Hiding stops only the drawing; the listeners below are registered all the same.
    if (support::GameAttributes::isSet("Hide Controls") && a) a->disableActorDrawing();
    MouseButton::on<&Design_233_233_OnScreenButton::pressed>(*this, MouseButton::PRESSED, "OnScreenButton.pressed");
    MouseButton::on<&Design_233_233_OnScreenButton::released>(*this, MouseButton::RELEASED, "OnScreenButton.released");
    MouseButton::on<&Design_233_233_OnScreenButton::entered>(*this, MouseButton::ENTERED, "OnScreenButton.entered");
    MouseButton::on<&Design_233_233_OnScreenButton::left>(*this, MouseButton::LEFT, "OnScreenButton.left");
    // The touch listeners are added whatever `_EnableMultiTouch` says. Each handler tests the flag
    // when it is called, so a later change of the flag takes effect without registering again.
    addMultiTouchStartListener(rt::Dynamic(ScriptHandler::listener<&Design_233_233_OnScreenButton::touchStart>(*this, "OnScreenButton.touchStart", 3)));
    addMultiTouchMoveListener(rt::Dynamic(ScriptHandler::listener<&Design_233_233_OnScreenButton::touchMove>(*this, "OnScreenButton.touchMove", 3)));
    addMultiTouchEndListener(rt::Dynamic(ScriptHandler::listener<&Design_233_233_OnScreenButton::touchEnd>(*this, "OnScreenButton.touchEnd", 3)));
}

void Design_233_233_OnScreenButton::press() { ScriptInput::simulateKeyPress(_Control); }
void Design_233_233_OnScreenButton::release() { ScriptInput::simulateKeyRelease(_Control); }

// Serves a real press and a slide in from `entered` alike. Both set `_Down`, so the same release
// or leave ends either hold.
void Design_233_233_OnScreenButton::pressed() {
    press();
    MouseButton::look(*this, _PressedAnimation);
    _Down = true;
}

void Design_233_233_OnScreenButton::released() {
    // A release without a hold on this button leaves the control and the look alone.
    if (!_Down) return;
    release();
    MouseButton::look(*this, _HoverAnimation);
    _Down = false;
}

void Design_233_233_OnScreenButton::entered() {
    // With sliding allowed, coming in with the mouse button already held counts as a press.
    // Otherwise only the hover look shows, and since `_Down` is still false, the release that
    // follows is ignored.
    if (_AllowSlide && ScriptInput::isMouseDown()) {
        pressed();
        return;
    }
    MouseButton::look(*this, _HoverAnimation);
}

void Design_233_233_OnScreenButton::left() {
    // Without sliding the hold ends here as well; the control goes with it.
    if (_Down) release();
    MouseButton::look(*this, _NormalAnimation);
    // Clearing the flag keeps a release after the pointer has left from letting go of the control
    // a second time.
    _Down = false;
}

// ---- touches ----

bool Design_233_233_OnScreenButton::onSelf(double stageX, double stageY) {
    using com::tessary::Engine;
    // Takes off the screen offset and divides by both scales, which brings stage coordinates to
    // the units of the actor's position. With an offset of 100, SCALE 2 and a screen scale of 1.5,
    // stage x 400 becomes (400 - 100) / 3 = 100.
    const double x = (stageX - Engine::screenOffsetX) / (Engine::SCALE * Engine::screenScaleX);
    const double y = (stageY - Engine::screenOffsetY) / (Engine::screenScaleY * Engine::SCALE);
    auto a = MouseButton::ownActor(*this);
    if (!a) return false;
    const double left = a->getX(true), top = a->getY(true);
    // The edges themselves are outside: with left at 10 and a width of 50, x 11 hits but 10 and 60
    // miss.
    return left < x && x < left + a->getWidth() && top < y && y < top + a->getHeight();
}

bool Design_233_233_OnScreenButton::touching(const rt::Dynamic& id) const { return com::tessary::utils::Utils::contains(_TouchingIDs, id); }

void Design_233_233_OnScreenButton::forget(const rt::Dynamic& id) {
    if (_TouchingIDs) _TouchingIDs->remove(id);
}

rt::Dynamic Design_233_233_OnScreenButton::touchStart(std::vector<rt::Dynamic>& args) {
    if (!_EnableMultiTouch || args.size() < 3) return rt::Dynamic();
    // The id is dropped before the hit test, so a start under an id still listed does not list it
    // twice, and a start beside the button leaves it unlisted.
    forget(args[0]);
    _OnSelf = onSelf(args[1].toFloat(), args[2].toFloat());
    if (_OnSelf) {
        press();
        MouseButton::look(*this, _PressedAnimation);
        if (_TouchingIDs) _TouchingIDs->push(args[0]);
    }
    return rt::Dynamic();
}

// Compares where the touch is now with whether its id is listed, and acts only when the two
// differ. A finger moving about on the button therefore does not press again with each move.
rt::Dynamic Design_233_233_OnScreenButton::touchMove(std::vector<rt::Dynamic>& args) {
    if (!_EnableMultiTouch || args.size() < 3) return rt::Dynamic();
    _OnSelf = onSelf(args[1].toFloat(), args[2].toFloat());
    _WasTouching = touching(args[0]);
    if (_OnSelf && !_WasTouching) {
        // Without sliding, a touch that comes in from outside stays unlisted, so `touchEnd`
        // ignores it too.
        if (!_AllowSlide) return rt::Dynamic();
        press();
        MouseButton::look(*this, _PressedAnimation);
        if (_TouchingIDs) _TouchingIDs->push(args[0]);
    } else if (!_OnSelf && _WasTouching) {
        if (_AllowSlide) release();
        MouseButton::look(*this, _NormalAnimation);
        forget(args[0]);
    }
    return rt::Dynamic();
}

rt::Dynamic Design_233_233_OnScreenButton::touchEnd(std::vector<rt::Dynamic>& args) {
    if (!_EnableMultiTouch || args.size() < 3) return rt::Dynamic();
    _OnSelf = onSelf(args[1].toFloat(), args[2].toFloat());
    // Only a listed id can release the control here, so lifting a finger that was not holding this
    // button does not end another finger's hold.
    _WasTouching = touching(args[0]);
    if (_WasTouching && (_OnSelf || _AllowSlide)) {
        release();
        forget(args[0]);
        MouseButton::look(*this, _NormalAnimation);
    }
    return rt::Dynamic();
}

// ---- the virtual button ----

void Design_220_220_VirtualButton::init() {
    auto a = MouseButton::ownActor(*this);
    if (a) {
        a->fadeTo(0.5, 1, fw::Linear::easeNone());
        a->anchorToScreen();
    }
    _pressedDown = false;
    if (a) a->bringToFront();
    com::tessary::behavior::ScriptActors::recycleActor(a);
    addWhenUpdatedListener(actor, rt::Dynamic(ScriptHandler::listener<&Design_220_220_VirtualButton::step>(*this, "VirtualButton.step")));
}

// Polls the actor's mouse state and compares it with `_pressedDown`, so a long hold sends one
// press and one release. If the mouse is down for frames 1 to 3, the press goes out in frame 1 and
// the release in frame 4.
rt::Dynamic Design_220_220_VirtualButton::step(std::vector<rt::Dynamic>&) {
    auto a = MouseButton::ownActor(*this);
    if (!a) return rt::Dynamic();
    if (!_pressedDown && a->isMouseDown()) {
        ScriptInput::simulateKeyPress(_control);
        _pressedDown = true;
    }
    // The state is read again after the press branch, so a press just sent is not released in the
    // same step while the mouse is still down.
    if (_pressedDown && !a->isMouseDown()) {
        ScriptInput::simulateKeyRelease(_control);
        _pressedDown = false;
    }
    return rt::Dynamic();
}

}  // namespace scripts
