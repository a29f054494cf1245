/*
 * Lets several masks act as one shape. Adding a mask links it to the list and its parent, widens
 * the list's box and merges the groups it collides with; a collision test then walks the members
 * and stops at the first hit. Removal builds the remaining order in a scratch vector and swaps it
 * in. The member vector, the count and the box depend on each other, so changes go through add and
 * the remove methods, which end or interleave with update.
 */
#include "com/tessary/models/collision/Masklist.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/collision/MaskCalls.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace com::tessary::models::collision {

// The parent is stored before the loop because add copies it into each mask. solid starts false
// because add ORs in each member's flag: one solid member makes the list solid.
Masklist::Masklist(const std::vector<MaskPtr>& masks, const std::shared_ptr<MaskActor>& parent) {
    _class = CLASS_NAME;
    _count = 0;
    solid = false;
    this->parent = parent;
    for (const auto& mask : masks) add(mask);
    // An empty list starts with the bounds of having no members too.
    if (masks.empty()) update();
}

namespace {
// A null array gives no members, which the delegating constructor treats as an empty list.
std::vector<MaskPtr> membersOf(const rt::ArrayPtr& masks) {
    std::vector<MaskPtr> members;
    if (masks) {
        for (const auto& item : masks->items()) members.push_back(item.as<Mask>());
    }
    return members;
}
}  // namespace

Masklist::Masklist(const rt::ArrayPtr& masks, const std::shared_ptr<MaskActor>& parent)
    : Masklist(membersOf(masks), parent) {}

Masklist::~Masklist() {
    // After a removal _temp still holds the former order, removed mask included, so both vectors
    // are visited. The comparison with this spares a mask that has since been given to another
    // list.
    for (auto* members : {&_masks, &_temp}) {
        for (const auto& mask : *members) {
            if (mask && mask->list == this) mask->list = nullptr;
        }
    }
}

// The resolved group is written into the mask, so a later change of the parent's group is not
// followed. An inheriting mask without a parent raises the null-reference error.
void Masklist::resolveGroup(Mask& mask) {
    if (mask.groupID == GameModel::INHERIT_ID) mask.groupID = mask.requireParent().groupID;
}

bool Masklist::collide(Mask& other) {
    const bool anyGroup = other._class == CLASS_NAME || other.groupID == GameModel::REGION_ID;
    for (const auto& m : _masks) {
        if (!m) continue;
        resolveGroup(*m);
        // Runs after resolveGroup, since the group table needs the real group and not the inherit
        // marker.
        if (!anyGroup && !GameModel::collides(m->groupID, other.groupID)) continue;
        if (m->collide(other)) {
            // Copies the values into the list's own rectangle, so the member's next test does not
            // alter the list's record.
            lastBounds->setTo(m->lastBounds->x, m->lastBounds->y, m->lastBounds->width, m->lastBounds->height);
            lastCheckedMask = m;
            lastColID = other.groupID;
            return true;
        }
    }
    return false;
}

// Compares every pair of members until one overlaps, with no group filter. The hit is stored on
// the other list, with its member b and the group of a.
bool Masklist::collideMasklist(Masklist& other) {
    for (const auto& a : _masks) {
        if (!a) continue;
        resolveGroup(*a);
        for (const auto& b : other._masks) {
            if (!b) continue;
            resolveGroup(*b);
            if (a->collide(*b)) {
                other.lastBounds->setTo(b->lastBounds->x, b->lastBounds->y, b->lastBounds->width, b->lastBounds->height);
                other.lastCheckedMask = b;
                other.lastColID = a->groupID;
                return true;
            }
        }
    }
    return false;
}

// Members get the parent directly, without an update each; the base call then refreshes the list
// once.
void Masklist::assignTo(const std::shared_ptr<MaskActor>& parent) {
    for (const auto& m : _masks) {
        if (m) m->parent = parent;
    }
    Mask::assignTo(parent);
}

void Masklist::update() {
    // Boxes placed by scripts may sit anywhere: the extent is taken in 64
    // bits and held as integers by clamping.
    std::int64_t l = 100000, t = 100000, r = 0, b = 0;
    // _count can be lower than the vector's size, as during a removal, and scripts can write it;
    // taking the smaller keeps the index in range. With three entries and a count of 2, indices 1
    // and 0 are measured.
    for (int i = std::min<int>(_count, static_cast<int>(_masks.size())) - 1; i >= 0; --i) {
        const auto& m = _masks[static_cast<std::size_t>(i)];
        if (!m) continue;
        auto* box = dynamic_cast<Hitbox*>(m.get());
        // Only a Hitbox has a box to measure, so a bare Mask among the measured members raises the
        // class cast error.
        if (!box) rt::ScriptError::classCastError();
        l = std::min<std::int64_t>(l, box->_x);
        t = std::min<std::int64_t>(t, box->_y);
        r = std::max<std::int64_t>(r, std::int64_t{box->_x} + box->_width);
        b = std::max<std::int64_t>(b, std::int64_t{box->_y} + box->_height);
    }
    // Example: edges at -2000000000 and 2000000000 are 4000000000 apart, which is held as
    // 2147483647.
    auto held = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    _x = held(l);
    _y = held(t);
    // Boxes (0, 0, 16, 16) and (20, 4, 10, 30) give x 0, y 0, width 30, height 34. With no members
    // the starting values remain: position 100000 and size -100000.
    _width = held(r - l);
    _height = held(b - t);
    Hitbox::update();
}

// A null mask raises its error before anything changes. Duplicates are not filtered: a mask added
// twice is stored and counted twice.
MaskPtr Masklist::add(const MaskPtr& mask) {
    auto& m = rt::ScriptError::deref(mask);
    _masks.push_back(mask);
    ++_count;
    m.list = this;
    m.parent = parent;
    solid = solid || m.solid;
    update();
    // Without a parent the group stays open until a list with one handles it.
    if (m.groupID == GameModel::INHERIT_ID) {
        if (auto p = parent.lock()) m.groupID = p->groupID;
    }
    const auto& pairs = GameModel::get()->groupsCollidesWith;
    if (auto found = pairs.find(m.groupID); found != pairs.end()) {
        for (int g : found->second) {
            // Keeps each group once: [1, 2] merged with [2, 3] becomes [1, 2, 3].
            if (std::find(collideTypes.begin(), collideTypes.end(), g) == collideTypes.end()) collideTypes.push_back(g);
        }
    }
    return mask;
}

// A mask that is not a member comes back untouched. Otherwise each occurrence is dropped and the
// rest keep their order. The swap leaves the old order in _temp, which keeps the removed mask
// alive until the next removal clears it.
MaskPtr Masklist::remove(const MaskPtr& mask) {
    if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
    _temp.clear();
    for (const auto& m : _masks) {
        if (m == mask) {
            m->list = nullptr;
            m->parent.reset();
            --_count;
            // Measures the old order, as the lists have not swapped yet.
            update();
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
    return mask;
}

// With [A, B, C], index 4 wraps to 1: B leaves and the backward walk yields [C, A]. A negative
// remainder matches no member. Unlike remove, this leaves the mask's parent set.
void Masklist::removeAt(int index) {
    if (_masks.empty()) return;
    const int i = index % static_cast<int>(_masks.size());
    _temp.clear();
    for (int k = static_cast<int>(_masks.size()) - 1; k >= 0; --k) {
        const auto& m = _masks[static_cast<std::size_t>(k)];
        if (k == i) {
            if (m) m->list = nullptr;
            --_count;
            update();
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
}

void Masklist::removeAll() {
    for (const auto& m : _masks) {
        if (m) m->list = nullptr;
    }
    _count = 0;
    _masks.clear();
    // Also drops the references left over from an earlier removal.
    _temp.clear();
    update();
}

// With three members, index 5 gives the member at 2, -3 the one at 0, and -1 null.
MaskPtr Masklist::getMask(int index) const {
    if (_masks.empty()) return nullptr;
    const int i = index % static_cast<int>(_masks.size());
    return i < 0 ? nullptr : _masks[static_cast<std::size_t>(i)];
}

namespace {

rt::Dynamic listOf(const std::vector<MaskPtr>& masks) {
    auto out = rt::Array::make();
    for (const auto& m : masks) out->push(m ? rt::Dynamic(m) : rt::Dynamic());
    return out;
}

rt::Dynamic getMasks(rt::Object& self) { return listOf(static_cast<Masklist&>(self)._masks); }
rt::Dynamic getTemp(rt::Object& self) { return listOf(static_cast<Masklist&>(self)._temp); }

// The member lists change only through the list's own operations.
template <rt::Dynamic (*Get)(rt::Object&)>
rt::Dynamic keep(rt::Object& self, const rt::Dynamic&) {
    return Get(self);
}

rt::Dynamic callAdd(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto mask = args.empty() ? nullptr : args[0].as<Mask>();
    return static_cast<Masklist&>(*self).add(mask);
}

rt::Dynamic callRemove(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto mask = args.empty() ? nullptr : args[0].as<Mask>();
    auto out = static_cast<Masklist&>(*self).remove(mask);
    // remove hands back a mask it does not hold, so a missing argument ends here as an empty
    // value.
    return out ? rt::Dynamic(out) : rt::Dynamic();
}

const bool registered = rt::ClassBuilder<Masklist>("com.tessary.models.collision.Masklist", Hitbox::CLASS_NAME)
                            .constructor<rt::ArrayPtr, std::shared_ptr<MaskActor>>()
                            .fieldAdapter("_masks", rt::FieldType::Object, &getMasks, &keep<&getMasks>)
                            .fieldAdapter("_temp", rt::FieldType::Object, &getTemp, &keep<&getTemp>)
                            .field<&Masklist::_count>("_count")
                            .methodAdapter("add", 1, &callAdd)
                            .methodAdapter("remove", 1, &callRemove)
                            .method<&Masklist::removeAt>("removeAt")
                            .method<&Masklist::removeAll>("removeAll")
                            .method<&Masklist::getMask>("getMask")
                            .method<&Masklist::get_count>("get_count")
                            .done();

}  // namespace

}  // namespace com::tessary::models::collision
