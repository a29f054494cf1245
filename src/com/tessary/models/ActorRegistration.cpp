// The actor by name: its fields in declaration order, its methods, its
// statics and its creation from an argument list. Box2D's objects (the
// body, its definition and mass data, vectors, shapes, contact tables) have
// no by-name form: they read as null and writes leave them alone.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/models/collision/Masklist.h"
#include "framework/display/Transform.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

// Each topic declares its operations by name from its own file.
void declareDisplay(rt::ClassBuilder<Actor>& actor);
// Motion, tweens, the step, mouse state and life cycle (ActorLifecycle.cpp).
rt::ClassBuilder<Actor>& declareLifecycle(rt::ClassBuilder<Actor>& actor);
// The collision operations, in ActorCollision.cpp.
rt::ClassBuilder<Actor>& declareCollision(rt::ClassBuilder<Actor>& table);

namespace {

using rt::Dynamic;
using rt::FieldType;
using FT = rt::FieldType;

// An entry's position in this table is its slot number, and getActorField and setActorField switch
// on that number rather than on the name. The three must change together: a field inserted before
// "paused" (slot 10) moves "paused" to 11 and shifts all later entries, so the case labels from
// there on need renumbering in both switches. Entries marked FT::Dynamic are the ones that have no
// case and so read as null.
constexpr rt::FieldDecl actorFields[] = {
    {"engine", FT::Object}, {"createTime", FT::Float}, {"ID", FT::Int}, {"groupID", FT::Int},
    {"cachedLayer", FT::Object}, {"layer", FT::Object}, {"typeID", FT::Int}, {"type", FT::Object},
    {"groupsToCollideWith", FT::Object},
    {"recycled", FT::Bool}, {"paused", FT::Bool}, {"isRegion", FT::Bool}, {"isTerrainRegion", FT::Bool},
    {"isTerrain", FT::Bool}, {"destroyed", FT::Bool}, {"drawActor", FT::Bool}, {"isHUD", FT::Bool},
    {"alwaysSimulate", FT::Bool}, {"isCamera", FT::Bool}, {"killLeaveScreen", FT::Bool}, {"physicsMode", FT::Int},
    {"autoScale", FT::Bool}, {"dead", FT::Bool}, {"dying", FT::Bool}, {"fixedRotation", FT::Bool},
    {"ignoreGravity", FT::Bool}, {"defaultGravity", FT::Bool}, {"collidable", FT::Bool}, {"solid", FT::Bool},
    {"resetOrigin", FT::Bool},
    {"realX", FT::Float}, {"realY", FT::Float}, {"realAngle", FT::Float}, {"realScaleX", FT::Float},
    {"realScaleY", FT::Float}, {"lastX", FT::Float}, {"lastY", FT::Float}, {"lastAngle", FT::Float},
    {"lastScale", FT::Object}, {"colX", FT::Float}, {"colY", FT::Float}, {"xSpeed", FT::Float},
    {"ySpeed", FT::Float}, {"rSpeed", FT::Float}, {"continuousCollision", FT::Bool},
    {"tweenLoc", FT::Object}, {"tweenAngle", FT::Object}, {"activeAngleTweens", FT::Int},
    {"activePositionTweens", FT::Int},
    {"cacheWidth", FT::Float}, {"cacheHeight", FT::Float}, {"currAnimation", FT::Object},
    {"currAnimationName", FT::String}, {"animationMap", FT::Object}, {"sprite", FT::Object},
    {"shapeMap", FT::Object}, {"originMap", FT::Object}, {"defaultAnim", FT::String}, {"currOrigin", FT::Object},
    {"currOffset", FT::Object}, {"cacheAnchor", FT::Object}, {"transformObj", FT::Object},
    {"transformPoint", FT::Object}, {"transformMatrix", FT::Object}, {"updateMatrix", FT::Bool},
    {"drawMatrix", FT::Object}, {"label", FT::Object}, {"attachedImages", FT::Object}, {"smoothMove", FT::Bool},
    {"firstMove", FT::Bool}, {"snapOnSet", FT::Bool}, {"drawX", FT::Float}, {"drawY", FT::Float},
    {"moveMultiplier", FT::Float}, {"moveXDistance", FT::Float}, {"moveYDistance", FT::Float},
    {"minMove", FT::Float}, {"maxMove", FT::Float},
    {"behaviors", FT::Object}, {"registry", FT::Object}, {"allListeners", FT::Object},
    {"allListenerReferences", FT::Object}, {"whenCreatedListeners", FT::Object},
    {"whenUpdatedListeners", FT::Object}, {"whenDrawingListeners", FT::Object},
    {"whenKilledListeners", FT::Object}, {"mouseOverListeners", FT::Object}, {"positionListeners", FT::Object},
    {"collisionListeners", FT::Object}, {"positionListenerCount", FT::Int}, {"collisionListenerCount", FT::Int},
    {"mouseState", FT::Int}, {"lastScreenState", FT::Bool}, {"lastSceneState", FT::Bool},
    {"isOnScreenCache", FT::Bool},
    {"body", FT::Dynamic}, {"bodyDef", FT::Dynamic}, {"md", FT::Dynamic}, {"bodyScale", FT::Object},
    {"handlesCollisions", FT::Bool}, {"contacts", FT::Dynamic}, {"regionContacts", FT::Dynamic},
    {"collisions", FT::Dynamic}, {"dummy", FT::Dynamic}, {"zero", FT::Dynamic}, {"contactCount", FT::Int},
    {"collisionsCount", FT::Int}, {"cm", FT::Object},
    {"shape", FT::Object}, {"HITBOX", FT::Object}, {"_mask", FT::Object}, {"colMask", FT::Object},
    {"_x", FT::Float}, {"_y", FT::Float}, {"_moveX", FT::Float}, {"_moveY", FT::Float}, {"_point", FT::Object},
    {"simpleCollisions", FT::Dynamic}, {"collidedList", FT::Object}, {"listChecked", FT::Int},
};
// This catches an entry added or dropped without a look at the switches, but not a reordering: two
// swapped names still count 120 and would quietly read and write each other's members.
static_assert(std::size(actorFields) == 120);

// Builds a fresh map on each read, since the actor's own shapeMap holds C++ structs that have no
// by-name form. Adding or removing keys in the result therefore leaves the actor's shapeMap as it
// was. A name that has masks yields those masks, and the fixture list is looked at only when there
// are none.
Dynamic shapeMapByName(const Actor& a) {
    auto out = rt::Map::make();
    for (const auto& [name, shapes] : a.shapeMap) {
        if (shapes.masks) {
            out->set(name, shapes.masks);
        } else {
            // Fixtures cannot be handed out, but their number can: an animation with three
            // fixtures gives an array of three nulls, and one with none gives an empty array, so
            // the name is still present in the map and the array's length still tells the shape
            // count.
            auto list = rt::Array::make();
            for (std::size_t i = 0; i < shapes.fixtures.size(); ++i) list->push(Dynamic());
            out->set(name, list);
        }
    }
    return out;
}

// The actor holds its engine and layers weakly, so a read must lock first. Once the target is gone
// the lock gives an empty pointer, and that is what gets wrapped instead of a dangling reference.
template <class T>
Dynamic weakValue(const std::weak_ptr<T>& w) {
    return Dynamic(w.lock());
}

// Reads one field by its slot in actorFields. The cast is unchecked, so self must be an Actor.
// Most cases return the member as it stands; the exceptions are the weak pointers, the rebuilt
// shapeMap, the optional defaultAnim and "shape", which is read from _mask.
Dynamic getActorField(int slot, rt::Object& self) {
    auto& a = static_cast<Actor&>(self);
    switch (slot) {
        case 0: return weakValue(a.engine);
        case 1: return a.createTime;
        case 2: return a.ID;
        case 3: return a.groupID;
        case 4: return weakValue(a.cachedLayer);
        case 5: return weakValue(a.layer);
        case 6: return a.typeID;
        case 7: return Dynamic(a.type);
        case 8: return Dynamic(a.groupsToCollideWith);
        case 9: return a.recycled;
        case 10: return a.paused;
        case 11: return a.isRegion;
        case 12: return a.isTerrainRegion;
        case 13: return a.isTerrain;
        case 14: return a.destroyed;
        case 15: return a.drawActor;
        case 16: return a.isHUD;
        case 17: return a.alwaysSimulate;
        case 18: return a.isCamera;
        case 19: return a.killLeaveScreen;
        case 20: return a.physicsMode;
        case 21: return a.autoScale;
        case 22: return a.dead;
        case 23: return a.dying;
        case 24: return a.fixedRotation;
        case 25: return a.ignoreGravity;
        case 26: return a.defaultGravity;
        case 27: return a.collidable;
        case 28: return a.solid;
        case 29: return a.resetOrigin;
        case 30: return a.realX;
        case 31: return a.realY;
        case 32: return a.realAngle;
        case 33: return a.realScaleX;
        case 34: return a.realScaleY;
        case 35: return a.lastX;
        case 36: return a.lastY;
        case 37: return a.lastAngle;
        case 38: return Dynamic(a.lastScale);
        case 39: return a.colX;
        case 40: return a.colY;
        case 41: return a.xSpeed;
        case 42: return a.ySpeed;
        case 43: return a.rSpeed;
        case 44: return a.continuousCollision;
        case 45: return Dynamic(a.tweenLoc);
        case 46: return Dynamic(a.tweenAngle);
        case 47: return a.activeAngleTweens;
        case 48: return a.activePositionTweens;
        case 49: return a.cacheWidth;
        case 50: return a.cacheHeight;
        case 51: return Dynamic(a.currAnimation);
        case 52: return a.currAnimationName;
        case 53: return Dynamic(a.animationMap);
        case 54: return Dynamic(a.sprite);
        case 55: return shapeMapByName(a);
        case 56: return Dynamic(a.originMap);
        // defaultAnim is an optional string: unset reads as null, which keeps "no default
        // animation" distinct from a default whose name is the empty string.
        case 57: return a.defaultAnim ? Dynamic(*a.defaultAnim) : Dynamic();
        case 58: return Dynamic(a.currOrigin);
        case 59: return Dynamic(a.currOffset);
        case 60: return Dynamic(a.cacheAnchor);
        case 61: return Dynamic(a.transformObj);
        case 62: return Dynamic(a.transformPoint);
        case 63: return Dynamic(a.transformMatrix);
        case 64: return a.updateMatrix;
        case 65: return Dynamic(a.drawMatrix);
        case 66: return Dynamic(a.label);
        case 67: return Dynamic(a.attachedImages);
        case 68: return a.smoothMove;
        case 69: return a.firstMove;
        case 70: return a.snapOnSet;
        case 71: return a.drawX;
        case 72: return a.drawY;
        case 73: return a.moveMultiplier;
        case 74: return a.moveXDistance;
        case 75: return a.moveYDistance;
        case 76: return a.minMove;
        case 77: return a.maxMove;
        case 78: return Dynamic(a.behaviors);
        case 79: return Dynamic(a.registry);
        case 80: return Dynamic(a.allListeners);
        case 81: return Dynamic(a.allListenerReferences);
        case 82: return Dynamic(a.whenCreatedListeners);
        case 83: return Dynamic(a.whenUpdatedListeners);
        case 84: return Dynamic(a.whenDrawingListeners);
        case 85: return Dynamic(a.whenKilledListeners);
        case 86: return Dynamic(a.mouseOverListeners);
        case 87: return Dynamic(a.positionListeners);
        case 88: return Dynamic(a.collisionListeners);
        case 89: return a.positionListenerCount;
        case 90: return a.collisionListenerCount;
        case 91: return a.mouseState;
        case 92: return a.lastScreenState;
        case 93: return a.lastSceneState;
        case 94: return a.isOnScreenCache;
        case 98: return Dynamic(a.bodyScale);
        case 99: return a.handlesCollisions;
        case 105: return a.contactCount;
        case 106: return a.collisionsCount;
        case 107: return Dynamic(a.cm);
        // "shape" has no member of its own. Slots 108 and 110 both read _mask, and they differ
        // only when written, where slot 108 goes through set_shape.
        case 108: return Dynamic(a._mask);
        case 109: return Dynamic(a.HITBOX);
        case 110: return Dynamic(a._mask);
        case 111: return Dynamic(a.colMask);
        case 112: return a._x;
        case 113: return a._y;
        case 114: return a._moveX;
        case 115: return a._moveY;
        case 116: return Dynamic(a._point);
        case 118: return Dynamic(a.collidedList);
        case 119: return a.listChecked;
        // Slots 95 to 97, 100 to 104 and 117 land here: the body, its definition and mass data,
        // the contact and collision tables and the two helper values. They stay in the table so
        // that their names are declared and the numbering after them holds.
        default: return Dynamic();
    }
}

// Stores the value without taking ownership, so setting an engine or layer by name does not keep
// it alive. The result is read back from the slot, so the caller gets what was actually stored
// rather than what was passed in.
template <class T>
Dynamic assignWeak(std::weak_ptr<T>& slot, const Dynamic& value) {
    slot = value.as<T>();
    return weakValue(slot);
}

// A box field written by name; the groups' grids file the new box.
Dynamic boxField(Actor& a, double& slot, const Dynamic& v) {
    // The write has to come before boxChanged, so that whatever boxChanged does works from the new
    // size or offset. A new field that shapes the box should go through here too, or the grids
    // keep filing the actor under its old box.
    Dynamic out = rt::assignField(slot, v);
    a.boxChanged();
    return out;
}

// A pause or a life's end set by name: the task walk reaches the timers.
Dynamic timerState(Dynamic set) {
    // The argument is evaluated before this body runs, so the field already has its new value when
    // the flag goes up. The flag is raised for a write of false as well as true, so resuming an
    // actor by name is noticed just as pausing it is.
    behavior::TimedTask::visitAll = true;
    return set;
}

// Writes one field by slot and returns the value of the assignment. Most cases convert and store
// with no further effect, so they bypass whatever the matching method would do; the cases that
// call something other than rt::assignField are those where other state has to follow the write.
Dynamic setActorField(int slot, rt::Object& self, const Dynamic& v) {
    auto& a = static_cast<Actor&>(self);
    switch (slot) {
        case 0: return assignWeak(a.engine, v);
        case 1: return rt::assignField(a.createTime, v);
        case 2: return rt::assignField(a.ID, v);
        case 3: return rt::assignField(a.groupID, v);
        case 4: return assignWeak(a.cachedLayer, v);
        case 5: return assignWeak(a.layer, v);
        case 6: return rt::assignField(a.typeID, v);
        case 7: return rt::assignField(a.type, v);
        case 8: return rt::assignField(a.groupsToCollideWith, v);
        // Besides the timers, the engine has to hear of a change to this flag, through
        // poolFlagWritten. The field is written first so the engine finds the new value. An actor
        // whose engine is gone just keeps the flag.
        case 9: {
            Dynamic written = timerState(rt::assignField(a.recycled, v));
            if (auto owner = a.engine.lock()) owner->poolFlagWritten();
            return written;
        }
        // Only the flag and the timer walk are touched; this does not go through the pause and
        // unpause methods of slots 47 and 73. Both innerUpdate and internalUpdate return at once
        // while the flag is set.
        case 10: return timerState(rt::assignField(a.paused, v));
        case 11: return rt::assignField(a.isRegion, v);
        case 12: return rt::assignField(a.isTerrainRegion, v);
        case 13: return rt::assignField(a.isTerrain, v);
        case 14: return rt::assignField(a.destroyed, v);
        case 15: return rt::assignField(a.drawActor, v);
        case 16: return rt::assignField(a.isHUD, v);
        case 17: return rt::assignField(a.alwaysSimulate, v);
        case 18: return rt::assignField(a.isCamera, v);
        case 19: return rt::assignField(a.killLeaveScreen, v);
        case 20: return rt::assignField(a.physicsMode, v);
        case 21: return rt::assignField(a.autoScale, v);
        case 22: return timerState(rt::assignField(a.dead, v));
        case 23: return timerState(rt::assignField(a.dying, v));
        case 24: return rt::assignField(a.fixedRotation, v);
        case 25: return rt::assignField(a.ignoreGravity, v);
        case 26: return rt::assignField(a.defaultGravity, v);
        case 27: return rt::assignField(a.collidable, v);
        case 28: return rt::assignField(a.solid, v);
        case 29: return rt::assignField(a.resetOrigin, v);
        // In NORMAL_PHYSICS with a body, internalUpdate copies position and angle back from the
        // body, so values written to slots 30 to 32 last only until the next step. In the other
        // modes these fields are the position and angle themselves, and a write stays, except that
        // fixedRotation sets the angle back to 0.
        case 30: return rt::assignField(a.realX, v);
        case 31: return rt::assignField(a.realY, v);
        case 32: return rt::assignField(a.realAngle, v);
        // The next internalUpdate compares the scale with lastScale and marks the drawing matrix
        // stale if they differ. With autoScale on in NORMAL_PHYSICS, updateTweenProperties then
        // also resizes a non-static body through scaleBody, but not while either scale is 0.
        case 33: return rt::assignField(a.realScaleX, v);
        case 34: return rt::assignField(a.realScaleY, v);
        // The last values are what internalUpdate compares against to decide whether the matrix
        // needs rebuilding, and it overwrites them on every pass that is not paused. lastScale is
        // dereferenced there without a test, so it must keep holding an object.
        case 35: return rt::assignField(a.lastX, v);
        case 36: return rt::assignField(a.lastY, v);
        case 37: return rt::assignField(a.lastAngle, v);
        case 38: return rt::assignField(a.lastScale, v);
        // colX, colY, cacheWidth and cacheHeight make up the box that the groups' grids file the
        // actor by, which is why these four go through boxField instead of a plain assignment.
        case 39: return boxField(a, a.colX, v);
        case 40: return boxField(a, a.colY, v);
        case 41: return rt::assignField(a.xSpeed, v);
        case 42: return rt::assignField(a.ySpeed, v);
        // Outside NORMAL_PHYSICS the turn per step is rSpeed * elapsed * 0.001, in degrees: a
        // speed of 90 with an elapsed value of 20 adds 1.8 to realAngle.
        case 43: return rt::assignField(a.rSpeed, v);
        case 44: return rt::assignField(a.continuousCollision, v);
        case 45: return rt::assignField(a.tweenLoc, v);
        // These counts, not the tween objects, tell internalUpdate whether to follow a tween. A
        // count above 0 makes updateTweenProperties copy tweenLoc or tweenAngle onto the actor,
        // and that method gives up if either object is null, even when only the other kind of
        // tween is running.
        case 46: return rt::assignField(a.tweenAngle, v);
        case 47: return rt::assignField(a.activeAngleTweens, v);
        case 48: return rt::assignField(a.activePositionTweens, v);
        case 49: return boxField(a, a.cacheWidth, v);
        case 50: return boxField(a, a.cacheHeight, v);
        case 51: return rt::assignField(a.currAnimation, v);
        case 52: return rt::assignField(a.currAnimationName, v);
        case 53: return rt::assignField(a.animationMap, v);
        case 54: return rt::assignField(a.sprite, v);
        // Slot 55, shapeMap, has no case before this one and falls to the default: it can be read
        // by name, as a rebuilt copy, but writing it changes nothing and yields null.
        case 56: return rt::assignField(a.originMap, v);
        case 57:
            // Null clears the optional instead of being turned into text, so that a later read
            // gives null again. Other values are stored in their string form, and that string is
            // what the assignment returns.
            if (v.isNull()) {
                a.defaultAnim.reset();
                return Dynamic();
            }
            a.defaultAnim = v.toString();
            return *a.defaultAnim;
        case 58: return rt::assignField(a.currOrigin, v);
        case 59: return rt::assignField(a.currOffset, v);
        case 60: return rt::assignField(a.cacheAnchor, v);
        case 61: return rt::assignField(a.transformObj, v);
        case 62: return rt::assignField(a.transformPoint, v);
        case 63: return rt::assignField(a.transformMatrix, v);
        case 64: return rt::assignField(a.updateMatrix, v);
        case 65: return rt::assignField(a.drawMatrix, v);
        case 66: return rt::assignField(a.label, v);
        case 67: return rt::assignField(a.attachedImages, v);
        case 68: return rt::assignField(a.smoothMove, v);
        case 69: return rt::assignField(a.firstMove, v);
        case 70: return rt::assignField(a.snapOnSet, v);
        case 71: return rt::assignField(a.drawX, v);
        case 72: return rt::assignField(a.drawY, v);
        case 73: return rt::assignField(a.moveMultiplier, v);
        case 74: return rt::assignField(a.moveXDistance, v);
        case 75: return rt::assignField(a.moveYDistance, v);
        case 76: return rt::assignField(a.minMove, v);
        case 77: return rt::assignField(a.maxMove, v);
        case 78: return rt::assignField(a.behaviors, v);
        case 79: return rt::assignField(a.registry, v);
        case 80: return rt::assignField(a.allListeners, v);
        case 81: return rt::assignField(a.allListenerReferences, v);
        case 82: return rt::assignField(a.whenCreatedListeners, v);
        case 83: return rt::assignField(a.whenUpdatedListeners, v);
        case 84: return rt::assignField(a.whenDrawingListeners, v);
        case 85: return rt::assignField(a.whenKilledListeners, v);
        case 86: return rt::assignField(a.mouseOverListeners, v);
        case 87: return rt::assignField(a.positionListeners, v);
        case 88: return rt::assignField(a.collisionListeners, v);
        // The counts are kept apart from the lists, and writing one does not adjust the other.
        // innerUpdate runs checkScreenState if positionListenerCount is above 0 or the engine has
        // listeners for the type or group; a list filled by name with its count left at 0 may
        // therefore never be walked. The collision count gates the collision handling in the same
        // way.
        case 89: return rt::assignField(a.positionListenerCount, v);
        case 90: return rt::assignField(a.collisionListenerCount, v);
        case 91: return rt::assignField(a.mouseState, v);
        // checkScreenState reports entering and leaving by comparing with these two flags. Writing
        // false here while the actor is on screen makes the next check report that it has just
        // entered.
        case 92: return rt::assignField(a.lastScreenState, v);
        case 93: return rt::assignField(a.lastSceneState, v);
        case 94: return rt::assignField(a.isOnScreenCache, v);
        case 98: return rt::assignField(a.bodyScale, v);
        case 99: return rt::assignField(a.handlesCollisions, v);
        case 105: return rt::assignField(a.contactCount, v);
        case 106: return rt::assignField(a.collisionsCount, v);
        case 107: return rt::assignField(a.cm, v);
        // Goes through set_shape, whose result is the value of the assignment, whereas "_mask" at
        // slot 110 replaces the member directly. Code that needs the setter's effects must write
        // "shape".
        case 108: return Dynamic(a.set_shape(v.as<collision::Mask>()));
        case 109: return rt::assignField(a.HITBOX, v);
        case 110: return rt::assignField(a._mask, v);
        case 111: return rt::assignField(a.colMask, v);
        case 112: return rt::assignField(a._x, v);
        case 113: return rt::assignField(a._y, v);
        case 114: return rt::assignField(a._moveX, v);
        case 115: return rt::assignField(a._moveY, v);
        case 116: return rt::assignField(a._point, v);
        case 118: return rt::assignField(a.collidedList, v);
        case 119: return rt::assignField(a.listChecked, v);
        default: return Dynamic();
    }
}

// The three helpers let a null argument mean "not given", so that a default can be something other
// than what converting null would give. They index without a bounds check: the argument list must
// be as long as the declared count, with omitted arguments present as null.
bool flag(const std::vector<Dynamic>& args, std::size_t i, bool absent) { return args[i].isNull() ? absent : args[i].toBool(); }
double number(const std::vector<Dynamic>& args, std::size_t i, double absent) { return args[i].isNull() ? absent : args[i].toFloat(); }
int whole(const std::vector<Dynamic>& args, std::size_t i, int absent) { return args[i].isNull() ? absent : args[i].toInt(); }

// As with the fields, the position is the slot that invokeActorMethod switches on, and the number
// is the argument count, optional ones included: "setX" declares 3 though two of them may be null.
// No assertion guards the count here, so an insertion needs the case labels checked by hand.
constexpr rt::MethodDecl actorMethods[] = {
    {"addAnim", 1}, {"addAnimation", 2}, {"addCircularShape", 3}, {"addRectangularShape", 4},
    {"adjustByHeight", 1}, {"adjustByWidth", 1}, {"applyTorque", 1}, {"changeAngularVelocity", 1},
    {"defaultShapeChanged", 0}, {"disableRotation", 0}, {"enableRotation", 0}, {"enableSmoothMotion", 0},
    {"getAngleInDegrees", 0}, {"getAngularDamping", 0}, {"getAngularMass", 0}, {"getAnimation", 0},
    {"getBody", 0}, {"getBounciness", 0}, {"getCurrentFrame", 0}, {"getCurrentImage", 0},
    {"getFriction", 0}, {"getHeight", 0}, {"getID", 0}, {"getIsRegion", 0},
    {"getIsTerrainRegion", 0}, {"getLastCreatedFixture", 0}, {"getLinearDamping", 0}, {"getMass", 0},
    {"getName", 0}, {"getNumFrames", 0}, {"getPhysicsHeight", 0}, {"getPhysicsWidth", 0},
    {"getScreenX", 0}, {"getScreenY", 0}, {"getType", 0}, {"getWidth", 0},
    {"getX", 1}, {"getXCenter", 0}, {"getY", 1}, {"getYCenter", 0},
    {"get_shape", 0}, {"ignoresGravity", 0}, {"innerUpdate", 2}, {"internalUpdate", 2},
    {"isAnimationPlaying", 0}, {"isPaused", 0}, {"moveActorBy", 4}, {"pause", 0},
    {"reloadAnimationGraphics", 1}, {"resetReal", 2}, {"scaleBody", 2}, {"setAngularDamping", 1},
    {"setAngularMass", 1}, {"setAnimation", 1}, {"setBounciness", 1}, {"setCurrentFrame", 1},
    {"setFriction", 1}, {"setIgnoreGravity", 1}, {"setLinearDamping", 1}, {"setLocation", 2},
    {"setMass", 1}, {"setOriginPoint", 2}, {"setScreenX", 1}, {"setScreenY", 1},
    {"setX", 3}, {"setXCenter", 1}, {"setXY", 4}, {"setY", 3},
    {"setYCenter", 1}, {"set_shape", 1}, {"switchAnimation", 2}, {"switchToDefaultAnimation", 0},
    {"toString", 0}, {"unpause", 0}, {"updateChildrenPositions", 0}, {"updateDrawingMatrix", 0},
    {"updateTweenProperties", 0},
};

// Runs one method by slot, converting the arguments to the C++ types. self must point to an Actor,
// since it is dereferenced unchecked, and args must hold the declared number of entries. Methods
// without a result return null.
Dynamic invokeActorMethod(int slot, rt::Object* self, std::vector<Dynamic>& args) {
    auto& a = static_cast<Actor&>(*self);
    switch (slot) {
        case 0: a.addAnim(args[0].as<actor::Animation>()); return {};
        case 1: a.addAnimation(args[0].toString(), args[1].as<graphics::BitmapAnimation>()); return {};
        case 2: a.addCircularShape(args[0].toFloat(), args[1].toFloat(), args[2].toFloat()); return {};
        case 3: a.addRectangularShape(args[0].toFloat(), args[1].toFloat(), args[2].toFloat(), args[3].toFloat()); return {};
        case 4: return a.adjustByHeight(args[0].toBool());
        case 5: return a.adjustByWidth(args[0].toBool());
        case 6: a.applyTorque(args[0].toFloat()); return {};
        case 7: a.changeAngularVelocity(args[0].toFloat()); return {};
        case 8: return a.defaultShapeChanged();
        case 9: a.disableRotation(); return {};
        case 10: a.enableRotation(); return {};
        case 11: a.enableSmoothMotion(); return {};
        case 12: return a.getAngleInDegrees();
        case 13: return a.getAngularDamping();
        case 14: return a.getAngularMass();
        case 15: return a.getAnimation();
        // getBody, and getLastCreatedFixture at slot 25, would return Box2D objects, so they
        // answer null without calling the actor. Their slots must stay, or the later methods would
        // be dispatched one place off.
        case 16: return {};
        case 17: return a.getBounciness();
        case 18: return a.getCurrentFrame();
        case 19: return Dynamic(a.getCurrentImage());
        case 20: return a.getFriction();
        case 21: return a.getHeight();
        case 22: return a.getID();
        case 23: return a.getIsRegion();
        case 24: return a.getIsTerrainRegion();
        case 25: return {};
        case 26: return a.getLinearDamping();
        case 27: return a.getMass();
        case 28: return a.getName();
        case 29: return a.getNumFrames();
        case 30: return a.getPhysicsHeight();
        case 31: return a.getPhysicsWidth();
        case 32: return a.getScreenX();
        case 33: return a.getScreenY();
        case 34: return Dynamic(a.getType());
        case 35: return a.getWidth();
        // Here an omitted flag means true, unlike the optional flags of the setters and of
        // moveActorBy, which default to false. Relying on a plain conversion of null would lose
        // that difference.
        case 36: return a.getX(flag(args, 0, true));
        case 37: return a.getXCenter();
        case 38: return a.getY(flag(args, 0, true));
        case 39: return a.getYCenter();
        case 40: return Dynamic(a.get_shape());
        // With the second argument true, innerUpdate skips HUD and always-simulated actors, so a
        // caller by name that wants those stepped has to pass false.
        case 41: return a.ignoresGravity();
        // This reaches the movement and animation part of a step directly. It skips the listeners
        // and collision events that innerUpdate wraps around it, and it checks only paused, not
        // dying, dead or destroyed.
        case 42: a.innerUpdate(args[0].toFloat(), args[1].toBool()); return {};
        case 43: a.internalUpdate(args[0].toFloat(), args[1].toBool()); return {};
        case 44: return a.isAnimationPlaying();
        case 45: return a.isPaused();
        // The third argument is passed on unconverted because moveActorBy itself takes a dynamic
        // value there; the tween code hands it the actor's groupsToCollideWith in the same place.
        case 46: a.moveActorBy(args[0].toFloat(), args[1].toFloat(), args[2], flag(args, 3, false)); return {};
        case 47: a.pause(); return {};
        case 48: a.reloadAnimationGraphics(whole(args, 0, -1)); return {};
        case 49: a.resetReal(args[0].toFloat(), args[1].toFloat()); return {};
        case 50: a.scaleBody(args[0].toFloat(), args[1].toFloat()); return {};
        case 51: a.setAngularDamping(args[0].toFloat()); return {};
        case 52: a.setAngularMass(args[0].toFloat()); return {};
        case 53: a.setAnimation(args[0].toString()); return {};
        case 54: a.setBounciness(args[0].toFloat()); return {};
        case 55: a.setCurrentFrame(args[0].toInt()); return {};
        case 56: a.setFriction(args[0].toFloat()); return {};
        case 57: a.setIgnoreGravity(args[0].toBool()); return {};
        case 58: a.setLinearDamping(args[0].toFloat()); return {};
        case 59: a.setLocation(args[0].toFloat(), args[1].toFloat()); return {};
        case 60: a.setMass(args[0].toFloat()); return {};
        case 61: a.setOriginPoint(args[0].toInt(), args[1].toInt()); return {};
        case 62: a.setScreenX(args[0].toFloat()); return {};
        case 63: a.setScreenY(args[0].toFloat()); return {};
        case 64: a.setX(args[0].toFloat(), flag(args, 1, false), flag(args, 2, false)); return {};
        case 65: a.setXCenter(args[0].toFloat()); return {};
        case 66: a.setXY(args[0].toFloat(), args[1].toFloat(), flag(args, 2, false), flag(args, 3, false)); return {};
        case 67: a.setY(args[0].toFloat(), flag(args, 1, false), flag(args, 2, false)); return {};
        case 68: a.setYCenter(args[0].toFloat()); return {};
        case 69: return Dynamic(a.set_shape(args[0].as<collision::Mask>()));
        case 70: a.switchAnimation(args[0].toString(), flag(args, 1, false)); return {};
        case 71: a.switchToDefaultAnimation(); return {};
        case 72: return a.toString();
        case 73: a.unpause(); return {};
        case 74: a.updateChildrenPositions(); return {};
        case 75: a.updateDrawingMatrix(); return {};
        case 76: a.updateTweenProperties(); return {};
        default: return {};
    }
}

// Absent (null) arguments take the constructor's defaults; a shape that is
// no collision mask becomes the default box.
rt::ObjectPtr makeActor(std::vector<Dynamic>& args) {
    // The fresh Args carries the constructor's defaults, and each optional field is passed to its
    // helper as its own fallback. With args[5] null, for instance, layerID is assigned the value
    // it already had. ID and groupID have no such fallback and are converted directly.
    Actor::Args a;
    a.ID = args[1].toInt();
    a.groupID = args[2].toInt();
    a.x = number(args, 3, a.x);
    a.y = number(args, 4, a.y);
    a.layerID = whole(args, 5, a.layerID);
    a.width = number(args, 6, a.width);
    a.height = number(args, 7, a.height);
    a.sprite = args[8].as<actor::Sprite>();
    a.behaviorValues = args[9].asMap();
    a.actorType = args[10].as<actor::ActorType>();
    // The positions follow the by-name argument list, not the order of Args. Index 11 is not read,
    // so the numbering goes from 10 to 12 and must not be closed up.
    a.isSensor = flag(args, 12, a.isSensor);
    a.isStationary = flag(args, 13, a.isStationary);
    a.isKinematic = flag(args, 14, a.isKinematic);
    a.canRotate = flag(args, 15, a.canRotate);
    a.mask = args[16].as<collision::Mask>();
    a.autoScale = flag(args, 17, a.autoScale);
    a.ignoreGravity = flag(args, 18, a.ignoreGravity);
    a.physicsMode = whole(args, 19, a.physicsMode);
    return Actor::create(args[0].as<Engine>(), a);
}

// lastCollided is held weakly, so remembering the last actor hit does not keep it alive, and the
// read gives null once it is gone. The setter returns a fresh read, as assignWeak does.
Dynamic getLastCollided() { return Dynamic(Actor::lastCollided.lock()); }
Dynamic setLastCollided(const Dynamic& v) {
    Actor::lastCollided = v.as<engine::SceneActor>();
    return getLastCollided();
}
Dynamic getRecycledAnimation() { return Dynamic(Actor::recycledAnimation); }
Dynamic setRecycledAnimation(const Dynamic& v) {
    Actor::recycledAnimation = v.as<actor::Animation>();
    return getRecycledAnimation();
}
// This pair backs the static "manifold": the name stays declared, but it reads as null and
// swallows writes, as the Box2D instance fields do.
Dynamic noValue() { return {}; }
Dynamic ignoreValue(const Dynamic&) { return {}; }

bool registerActor() {
    rt::ClassBuilder<Actor> actor("com.tessary.models.Actor", "openfl.display.Sprite");
    // The 20 is the argument count makeActor relies on, its highest index being 19. It has to grow
    // with any argument added there.
    actor.constructorFunction(&makeActor, 20)
        .fieldTable(actorFields, &getActorField, &setActorField)
        .methodTable(actorMethods, &invokeActorMethod)
        .staticProperty("manifold", &noValue, &ignoreValue)
        .staticProperty("lastCollided", &getLastCollided, &setLastCollided)
        .staticProperty("recycledAnimation", &getRecycledAnimation, &setRecycledAnimation)
        .staticMethod<&Actor::resetStatics>("resetStatics");
    // These three add their own operations to the same builder, which is passed by reference, so
    // they must run before done() closes the declaration.
    declareDisplay(actor);
    declareLifecycle(actor);
    declareCollision(actor);
    return actor.done();
}

// Initialising this constant is what runs the registration, once, as the program's static objects
// are set up. The order between source files is not fixed by the language, so static initialisers
// elsewhere cannot count on the class being known by name yet.
const bool registeredActor = registerActor();

}  // namespace

// "shape" is a property: only property access reads the mask.
rt::Dynamic Actor::getFieldByName(const std::string& fieldName, bool propertyAccess) {
    // A plain field read of "shape" gives null here, before the lookup can reach slot 108; a
    // property read goes on and returns the mask. Other names take the base class's path whichever
    // kind of access is used.
    if (fieldName == "shape" && !propertyAccess) return {};
    return fw::Sprite::getFieldByName(fieldName, propertyAccess);
}

}  // namespace com::tessary::models
