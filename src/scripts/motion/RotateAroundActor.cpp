/*
 * Moves an actor round another from two stored values, the radius _Distance and the angle
 * _Direction in radians. Initialization measures both from where the actors stand, then the update
 * listener may measure them again, advances the angle and writes the new position. The draw
 * listener shows the same radius when the scene's debugger is enabled. Measuring, moving and
 * drawing all stop while the origin is unusable, and the stored values wait unchanged.
 */
#include "scripts/generated/Design_361_361_RotateAroundActor.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Std.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>

// The actor's centre is put on a circle round the origin's centre every
// step, the angle advancing at "Speed" degrees a second; with "Fixed
// Radius" off, a distance that moved more than the threshold from the
// radius becomes the new circle. A dead or recycled origin leaves the
// actor where it is.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr double DEGREES_TO_RADIANS = 0.01745329251994278;
constexpr double RADIANS_TO_DEGREES = 57.29577951308402;
constexpr double TURN = 2 * 3.141592653589793;
const char* const DEBUGGER = "Game Debugger";

}  // namespace

bool Design_361_361_RotateAroundActor::originUsable() const { return _OriginActor && _OriginActor->isAlive(); }

void Design_361_361_RotateAroundActor::init() {
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->makeAlwaysSimulate();
    // Milliseconds to seconds, read once: a step of 10 gives 0.01.
    _StepSeconds = ScriptCamera::getStepSize() / 1000.0;
    // Measured before the listeners are added, so the first step already has a radius and an
    // angle.
    _customEvent_Initialize();
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_361_361_RotateAroundActor::orbit>(*this, "RotateAroundActor.orbit"));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Design_361_361_RotateAroundActor::draw>(*this, "RotateAroundActor.draw", 4));
}

void Design_361_361_RotateAroundActor::_customEvent_Initialize() {
    if (!originUsable()) return;
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    const auto origin = std::dynamic_pointer_cast<Actor>(_OriginActor);
    if (!self || !origin) return;
    _DistanceX = self->getXCenter() - origin->getXCenter();
    _DistanceY = self->getYCenter() - origin->getYCenter();
    _Distance = std::sqrt(_DistanceX * _DistanceX + _DistanceY * _DistanceY);
    _Direction = std::atan2(_DistanceY, _DistanceX);
}

rt::Dynamic Design_361_361_RotateAroundActor::orbit(std::vector<rt::Dynamic>&) {
    if (!originUsable()) return rt::Dynamic();
    auto* self = dynamic_cast<Actor*>(actor.get());
    auto* origin = dynamic_cast<Actor*>(_OriginActor.get());
    if (!self || !origin) return rt::Dynamic();
    if (!_FixedRadius) {
        _DistanceX = self->getXCenter() - origin->getXCenter();
        _DistanceY = self->getYCenter() - origin->getYCenter();
        _NewDistance = std::sqrt(_DistanceX * _DistanceX + _DistanceY * _DistanceY);
        // With radius 100 and threshold 5, a measured 103 keeps the circle and 108 becomes the new
        // radius. The angle is taken over only together with the radius; otherwise the stored one
        // runs on.
        if (std::abs(_NewDistance - _Distance) > _DistanceThreshold) {
            _Distance = _NewDistance;
            _Direction = std::atan2(_DistanceY, _DistanceX);
        }
    }
    // At speed 90 and a step of 0.01 s the angle grows by 0.9 degrees, about 0.0157 radians.
    _Direction = _Direction + _StepSeconds * _Speed * DEGREES_TO_RADIANS;
    // Brings the angle back into one turn from 0. The floor also serves negative speeds: -0.1
    // becomes about 6.183.
    _Direction = _Direction - std::floor(_Direction / TURN) * TURN;
    // The circle gives a centre, but the position is the top-left corner, hence the half size:
    // origin 200, angle 0, radius 50 and width 20 give x = 240.
    const double x = origin->getXCenter() + std::cos(_Direction) * _Distance - self->getWidth() * 0.5;
    const double y = origin->getYCenter() + std::sin(_Direction) * _Distance - self->getHeight() * 0.5;
    // _Facing is in degrees, so the subtraction is done in degrees and the result turned back:
    // direction 90 with facing 90 gives angle 0.
    if (_PointAway)
        self->setXThenYThenAngle(x, y, (_Direction * RADIANS_TO_DEGREES - _Facing) * DEGREES_TO_RADIANS);
    else
        self->setXThenY(x, y);
    return rt::Dynamic();
}

rt::Dynamic Design_361_361_RotateAroundActor::draw(std::vector<rt::Dynamic>& args) {
    if (!Script::sceneHasBehavior(DEBUGGER)) return rt::Dynamic();
    if (!ScriptValues::asBoolean(Script::getValueForScene(DEBUGGER, "_Enabled"))) return rt::Dynamic();
    if (!originUsable()) return rt::Dynamic();
    const auto g = args.empty() ? nullptr : args[0].as<com::tessary::graphics::G>();
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    const auto origin = std::dynamic_pointer_cast<Actor>(_OriginActor);
    if (!g || !self || !origin) return rt::Dynamic();
    g->strokeColor = rt::Std::toInt(ScriptValues::asNumber(Script::getValueForScene(DEBUGGER, "_CustomColor")));
    g->strokeSize = rt::Std::toInt(ScriptValues::asNumber(Script::getValueForScene(DEBUGGER, "_StrokeThickness")));
    g->translateToScreen();
    g->drawCircle(origin->getXCenter(), origin->getYCenter(), _Distance);
    g->drawLine(origin->getXCenter(), origin->getYCenter(), self->getXCenter(), self->getYCenter());
    return rt::Dynamic();
}

}  // namespace scripts
