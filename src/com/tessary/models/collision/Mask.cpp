/*
 * Decides whether two actors' collision shapes overlap and keeps a record of the hit. A test is
 * looked up by the other mask's class name, first in this mask's table and then in the other's,
 * and the function found there gives the answer. The base test compares the boxes of the two
 * parents, so both masks need a living parent before they meet. The second half exposes the same
 * members by name and converts dynamic values on the way in and out.
 */
#include "com/tessary/models/collision/Mask.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/collision/CollisionInfo.h"
#include "com/tessary/models/collision/MaskCalls.h"
#include "com/tessary/models/collision/Masklist.h"
#include "framework/display/Graphics.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"

#include <algorithm>

namespace com::tessary::models::collision {

// Derived constructors run after this one, so they can overwrite _class and replace either entry;
// Pixelmask does both for its own class name and the Mask entry.
Mask::Mask() : lastBounds(std::make_shared<fw::Rectangle>(0, 0, 0, 0)), _class(CLASS_NAME) {
    setCheck(Mask::CLASS_NAME, [](Mask& self, Mask& other) { return self.collideMask(other); });
    setCheck(Masklist::CLASS_NAME,
             [](Mask& self, Mask& other) { return self.collideMasklist(static_cast<Masklist&>(other)); });
}

Mask::~Mask() = default;

// Replacing in place keeps one entry per class name, so checkFor can stop at its first match.
void Mask::setCheck(const std::string& className, CheckFn check) {
    for (auto& entry : _check) {
        if (entry.className == className) {
            entry.check = check;
            return;
        }
    }
    _check.push_back({className, check});
}

Mask::CheckFn Mask::checkFor(const std::string& className) const {
    for (const auto& entry : _check) {
        // The names share their package: the last letter tells most apart.
        const std::string& name = entry.className;
        // Cheap comparisons come first, the full one last. Equal sizes and a non-empty name
        // together mean className is not empty either, which back() requires.
        if (name.size() == className.size() && !name.empty() && name.back() == className.back() && name == className)
            return entry.check;
    }
    return nullptr;
}

// The temporary lock ends inside this call, so the reference carries no ownership: use it only
// while something else keeps the actor alive.
MaskActor& Mask::requireParent() const {
    auto* p = parent.lock().get();
    if (!p) rt::ScriptError::nullObjectReference();
    return *p;
}

// A mask that no shared pointer owns locks to null here, which leaves lastCheckedMask empty.
void Mask::checkedBySelf() {
    auto me = weak_from_this().lock();
    lastCheckedMask = std::static_pointer_cast<Mask>(me);
}

bool Mask::collide(Mask& other) {
    if (parent.expired()) throw rt::ScriptError("Mask must be attached to a parent Entity");
    // The key is the exact class name, not the inheritance chain: a Masklist is not found under
    // the Hitbox name although it derives from it.
    if (auto check = checkFor(other._class)) return check(*this, other);
    // Sides are swapped here, so the other mask runs its own test as self. A bare mask has no
    // Pixelmask entry, for example, but a Pixelmask has one for Mask. With no entry on either side
    // the pair does not collide.
    if (auto check = other.checkFor(_class)) return check(other, *this);
    return false;
}

bool Mask::collideMask(Mask& other) {
    auto& a = requireParent();
    auto& b = other.requireParent();
    if (!overlaps(a.colX, a.colY, a.cacheWidth, a.cacheHeight, b.colX, b.colY, b.cacheWidth, b.cacheHeight)) return false;
    // Holds this parent's whole box, not the intersection. A miss returns earlier and leaves the
    // previous record: a box at x 0 with width 32 misses one at x 32, since 32 > 32 is false.
    lastBounds->setTo(a.colX, a.colY, a.cacheWidth, a.cacheHeight);
    checkedBySelf();
    return true;
}

// Turned round so that the list walks its members against this mask; the list, too, records the
// hit.
bool Mask::collideMasklist(Masklist& list) { return list.collide(*this); }

// A null parent detaches the mask and skips update, which is virtual and lets a subclass refresh
// its own bounds.
void Mask::assignTo(const std::shared_ptr<MaskActor>& parent) {
    this->parent = parent;
    if (parent) update();
}

void Mask::update() {}

void Mask::debugDraw(const std::shared_ptr<fw::Graphics>&, double, double) {}

void Mask::projectMask(const fw::Point& axis, CollisionInfo& info) {
    auto& p = requireParent();
    const fw::Point& o = rt::ScriptError::deref(p.currOffset);
    const double w = p.cacheWidth;
    const double h = p.cacheHeight;
    // The four corners relative to the offset: top left, top right, bottom left, bottom right. The
    // dot product of each with the axis gives its position along it. A 10 by 20 box with offset
    // (5, 10) spans -5 to 5 on axis (1, 0); on (2, 0) it spans -10 to 10, as the axis is not
    // normalised.
    const double xs[] = {-o.x, w - o.x, -o.x, w - o.x};
    const double ys[] = {-o.y, -o.y, h - o.y, h - o.y};
    double lo = 9999999999.0;
    double hi = -9999999999.0;
    for (int i = 0; i < 4; ++i) {
        const double v = xs[i] * axis.x + ys[i] * axis.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    info.min = lo;
    info.max = hi;
}

namespace {

// Fields the mask's own code keeps in step: writes by name are ignored.
template <rt::Dynamic (*Get)(rt::Object&)>
rt::Dynamic keep(rt::Object& self, const rt::Dynamic&) {
    return Get(self);
}

rt::Dynamic getList(rt::Object& self) {
    auto* list = static_cast<Mask&>(self).list;
    return list ? rt::Dynamic(list->weak_from_this().lock()) : rt::Dynamic();
}

rt::Dynamic setList(rt::Object& self, const rt::Dynamic& value) {
    // Stored as a bare pointer, so the mask does not keep the list alive.
    static_cast<Mask&>(self).list = value.as<Masklist>().get();
    return getList(self);
}

rt::Dynamic getCollideTypes(rt::Object& self) {
    // Each read builds a new array: pushing to it does not change the mask, only writing the field
    // does.
    auto out = rt::Array::make();
    for (int g : static_cast<Mask&>(self).collideTypes) out->push(g);
    return out;
}

rt::Dynamic setCollideTypes(rt::Object& self, const rt::Dynamic& value) {
    auto& types = static_cast<Mask&>(self).collideTypes;
    // Cleared before the value is examined, so a value that is not an array leaves no groups.
    types.clear();
    if (auto list = value.asArray()) {
        for (const auto& item : list->items()) types.push_back(item.toInt());
    }
    return getCollideTypes(self);
}

rt::Dynamic getClassName(rt::Object& self) { return static_cast<Mask&>(self)._class; }

// The table as callables on the mask, for reading.
rt::Dynamic getCheck(rt::Object& self) {
    auto table = rt::Map::make();
    auto me = std::static_pointer_cast<Mask>(self.self());
    // The callables hold the mask weakly, so a table kept by a script does not keep the mask
    // alive. Each also holds the function found at the time of reading; a later setCheck does not
    // reach it.
    std::weak_ptr<Mask> weak = me;
    for (const auto& entry : me->_check) {
        auto check = entry.check;
        table->set(entry.className, rt::makeClosure(entry.className, 1, [weak, check](std::vector<rt::Dynamic>& args) {
                       auto other = args.empty() ? nullptr : args[0].as<Mask>();
                       return rt::Dynamic(check(rt::ScriptError::deref(weak.lock()), rt::ScriptError::deref(other)));
                   }));
    }
    return table;
}

rt::Dynamic callCollideMasklist(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto list = args.empty() ? nullptr : args[0].as<Masklist>();
    return static_cast<Mask&>(*self).collideMasklist(rt::ScriptError::deref(list));
}

rt::Dynamic callAssignTo(rt::Object* self, std::vector<rt::Dynamic>& args) {
    // A missing argument counts as null and detaches the mask.
    static_cast<Mask&>(*self).assignTo(args.empty() ? nullptr : args[0].as<MaskActor>());
    return {};
}

rt::Dynamic callProjectMask(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto axis = args.size() > 0 ? args[0].as<fw::Point>() : nullptr;
    auto info = args.size() > 1 ? args[1].as<CollisionInfo>() : nullptr;
    // The result is written into the second argument's min and max; the call itself returns an
    // empty value.
    static_cast<Mask&>(*self).projectMask(rt::ScriptError::deref(axis), rt::ScriptError::deref(info));
    return {};
}

// Initialising this constant performs the registration. The strings are the names scripts use, so
// they must not follow a rename of the members. Writing parent by name sets the plain field,
// without the update that assignTo makes.
const bool registered = rt::ClassBuilder<Mask>("com.tessary.models.collision.Mask")
                            .field<&Mask::parent>("parent")
                            .field<&Mask::groupID>("groupID")
                            .fieldAdapter("list", rt::FieldType::Object, &getList, &setList)
                            .field<&Mask::lastBounds>("lastBounds")
                            .field<&Mask::lastCheckedMask>("lastCheckedMask")
                            .field<&Mask::lastColID>("lastColID")
                            .field<&Mask::solid>("solid")
                            .fieldAdapter("collideTypes", rt::FieldType::Object, &getCollideTypes, &setCollideTypes)
                            .fieldAdapter("_class", rt::FieldType::String, &getClassName, &keep<&getClassName>)
                            .fieldAdapter("_check", rt::FieldType::Object, &getCheck, &keep<&getCheck>)
                            .methodAdapter("collide", 1, &calls::test<Mask, Mask, &Mask::collide>)
                            .methodAdapter("collideMask", 1, &calls::test<Mask, Mask, &Mask::collideMask>)
                            .methodAdapter("collideMasklist", 1, &callCollideMasklist)
                            .methodAdapter("assignTo", 1, &callAssignTo)
                            .method<&Mask::update>("update")
                            .method<&Mask::debugDraw>("debugDraw")
                            .methodAdapter("projectMask", 2, &callProjectMask)
                            .done();

}  // namespace

}  // namespace com::tessary::models::collision
