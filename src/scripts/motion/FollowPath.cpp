#include "scripts/generated/Design_475_475_FollowPath.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Std.h"
#include "scripts/motion/PathNode.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>
#include <limits>

// The actor goes from node to node by velocity alone, at the node's speed
// or the default one, slowing to the remaining distance on the last
// stretch; a node counts as reached only at distance 0. The centre is read
// rounded to whole pixels in both physics modes: unrounded, a simple-physics
// actor closes only part of the remaining distance each step and would
// never arrive.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using motion::PathNode;
using support::ScriptHandler;

constexpr double RADIANS_TO_DEGREES = 57.29577951308402;
const char* const DEBUGGER = "Game Debugger";

double rounded(double v) { return std::floor(v + 0.5); }

// A number block argument as a path text: whole numbers without a point.
std::string numberText(const rt::Dynamic& value) {
    if (value.isInt() || value.isFloat()) return rt::Std::floatToString(value.toFloat());
    return value.toString();
}

}  // namespace

void Design_475_475_FollowPath::init() {
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (self) self->makeAlwaysSimulate();
    _CurrentNode = 0;
    if (self && _JumptoStart && _Coordinates && !_Coordinates->empty()) {
        const rt::Dynamic first = _Coordinates->get(0);
        if (first.isString()) {
            PathNode::split(_XY, first.stringValue());
            if (_XY->length() >= 2) {
                self->setX(PathNode::number(*_XY, 0) - self->getWidth() * 0.5);
                self->setY(PathNode::number(*_XY, 1) - self->getHeight() * 0.5);
            }
        }
    }
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_475_475_FollowPath::move>(*this, "FollowPath.move"));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Design_475_475_FollowPath::draw>(*this, "FollowPath.draw", 4));
}

rt::Dynamic Design_475_475_FollowPath::move(std::vector<rt::Dynamic>&) {
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return rt::Dynamic();
    // A null path counts as an empty one.
    if (!_Coordinates || _Coordinates->empty()) {
        self->setVelocity(0, 0);
        return rt::Dynamic();
    }
    const int count = _Coordinates->length();
    if (_Loop && _CurrentNode >= count) _CurrentNode = 0;
    if (_CurrentNode >= count) return rt::Dynamic();
    const int index = rt::Std::toInt(_CurrentNode);
    if (index < 0) return rt::Dynamic();
    const rt::Dynamic node = _Coordinates->get(index);
    if (!node.isString()) return rt::Dynamic();
    PathNode::split(_XY, node.stringValue());
    if (_XY->length() < 2) return rt::Dynamic();
    _X = PathNode::number(*_XY, 0);
    _Y = PathNode::number(*_XY, 1);
    _CurrentSpeed = _XY->length() >= 3 ? PathNode::number(*_XY, 2) : _DefaultSpeed;
    _DistanceX = _X - rounded(self->getXCenter());
    _DistanceY = _Y - rounded(self->getYCenter());
    _Distance = std::sqrt(_DistanceY * _DistanceY + _DistanceX * _DistanceX);
    _Direction = std::atan2(_DistanceY, _DistanceX) * RADIANS_TO_DEGREES;
    if (_Distance > 0) {
        // A speed that is no number would carry NaN into the body's
        // position for good: the actor waits at this node instead.
        if (std::isnan(_CurrentSpeed)) {
            self->setVelocity(0, 0);
            return rt::Dynamic();
        }
        self->setVelocity(_Direction, std::min(_Distance, _CurrentSpeed));
    } else {
        self->setVelocity(0, 0);
        _CurrentNode = _CurrentNode + 1;
    }
    return rt::Dynamic();
}

rt::Dynamic Design_475_475_FollowPath::draw(std::vector<rt::Dynamic>& args) {
    if (!Script::sceneHasBehavior(DEBUGGER)) return rt::Dynamic();
    if (!ScriptValues::asBoolean(Script::getValueForScene(DEBUGGER, "_Enabled"))) return rt::Dynamic();
    const auto g = args.empty() ? nullptr : args[0].as<com::tessary::graphics::G>();
    if (!g) return rt::Dynamic();
    const double thickness = ScriptValues::asNumber(Script::getValueForScene(DEBUGGER, "_StrokeThickness"));
    g->strokeColor = rt::Std::toInt(ScriptValues::asNumber(Script::getValueForScene(DEBUGGER, "_CustomColor")));
    g->strokeSize = rt::Std::toInt(thickness);
    g->translateToScreen();
    if (!_Coordinates) return rt::Dynamic();
    _First = true;
    for (const rt::Dynamic& entry : _Coordinates->items()) {
        PathNode::split(_XY, entry.toString());
        if (_First) {
            _First = false;
            _FirstX = PathNode::number(*_XY, 0);
            _FirstY = PathNode::number(*_XY, 1);
            _PreviousX = _FirstX;
            _PreviousY = _FirstY;
        } else {
            _X = PathNode::number(*_XY, 0);
            _Y = PathNode::number(*_XY, 1);
            g->drawLine(_PreviousX - ScriptCamera::getScreenX(), _PreviousY - ScriptCamera::getScreenY(), _X - ScriptCamera::getScreenX(),
                        _Y - ScriptCamera::getScreenY());
            _PreviousX = _X;
            _PreviousY = _Y;
        }
        g->fillCircle(_PreviousX - ScriptCamera::getScreenX(), _PreviousY - ScriptCamera::getScreenY(), thickness);
    }
    if (_Loop && !_Coordinates->empty())
        g->drawLine(_PreviousX - ScriptCamera::getScreenX(), _PreviousY - ScriptCamera::getScreenY(), _FirstX - ScriptCamera::getScreenX(),
                    _FirstY - ScriptCamera::getScreenY());
    return rt::Dynamic();
}

void Design_475_475_FollowPath::append(const std::string& node) {
    // A path never given starts here rather than failing.
    if (!_Coordinates) _Coordinates = rt::Array::make();
    _Coordinates->push(rt::Dynamic(node));
}

rt::Dynamic Design_475_475_FollowPath::_customBlock_AddNode(const rt::Dynamic& x, const rt::Dynamic& y) {
    append(numberText(x) + "," + numberText(y));
    return rt::Dynamic();
}

rt::Dynamic Design_475_475_FollowPath::_customBlock_AddNodeWithCustomSpeed(const rt::Dynamic& x, const rt::Dynamic& y, const rt::Dynamic& speed) {
    append(numberText(x) + "," + numberText(y) + "," + numberText(speed));
    return rt::Dynamic();
}

rt::Dynamic Design_475_475_FollowPath::_customBlock_ClearPath() {
    if (_Coordinates) _Coordinates->clear();
    _CurrentNode = 0;
    return rt::Dynamic();
}

}  // namespace scripts
