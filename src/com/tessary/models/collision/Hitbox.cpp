/*
 * Tests an offset box against other hitboxes and against the cached box of another mask's actor.
 * Positions are worked out from the parent actor at each test, so a hitbox needs a parent before
 * it can collide. A hit stores bounds in lastBounds and then calls checkedBySelf, while a miss
 * changes neither. Changes to offset or size go through setSide, which tells the owning list to
 * update.
 */
#include "com/tessary/models/collision/Hitbox.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/collision/MaskCalls.h"
#include "com/tessary/models/collision/Masklist.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::collision {

Hitbox::Hitbox(int width, int height, int x, int y, bool solid, int groupID) {
    _class = CLASS_NAME;
    _width = width;
    // Kept in step with the box from the start, so lastBounds has the right size before the first
    // hit.
    lastBounds->width = width;
    _height = height;
    lastBounds->height = height;
    _x = x;
    _y = y;
    this->groupID = groupID;
    this->solid = solid;
    // Filed under the class name that both casts assume.
    setCheck(CLASS_NAME, [](Mask& self, Mask& other) {
        return static_cast<Hitbox&>(self).collideHitbox(static_cast<Hitbox&>(other));
    });
}

// Copies the box, solidity and group only; the parent, the list and the last bounds are not
// carried over.
std::shared_ptr<Hitbox> Hitbox::clone() const { return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID); }

double Hitbox::boxX() const { return requireParent().colX + _x; }
double Hitbox::boxY() const { return requireParent().colY + _y; }

bool Hitbox::collideHitbox(Hitbox& other) {
    const double x = boxX(), y = boxY();
    if (!overlaps(x, y, _width, _height, other.boxX(), other.boxY(), other._width, other._height)) return false;
    // Records this box, not the other one or the area they share.
    lastBounds->setTo(x, y, _width, _height);
    checkedBySelf();
    return true;
}

bool Hitbox::collideMask(Mask& other) {
    auto& p = requireParent();
    auto& o = other.requireParent();
    // The other side is its actor's whole cached box at the actor's position, with no mask offset
    // added.
    if (!overlaps(boxX(), boxY(), _width, _height, o.colX, o.colY, o.cacheWidth, o.cacheHeight)) return false;
    // The parent's box moved on by its own size, as the movement code expects.
    lastBounds->setTo(p.colX + p.cacheWidth, p.colY + p.cacheHeight, p.cacheWidth, p.cacheHeight);
    checkedBySelf();
    return true;
}

void Hitbox::update() {
    // A hitbox outside a list, or one whose parent is gone, has nothing to pass on.
    if (list && !parent.expired()) list->update();
}

int Hitbox::setSide(int& field, int value) {
    // Writing the value already held returns early and so triggers no list update.
    if (field == value) return value;
    field = value;
    if (list) {
        // The field is written first, so the list already sees the new side when it updates.
        list->update();
    } else if (!parent.expired()) {
        update();
    }
    return field;
}

int Hitbox::set_x(int value) { return setSide(_x, value); }
int Hitbox::set_y(int value) { return setSide(_y, value); }
int Hitbox::set_width(int value) { return setSide(_width, value); }
int Hitbox::set_height(int value) { return setSide(_height, value); }

namespace {
const bool registered = rt::ClassBuilder<Hitbox>("com.tessary.models.collision.Hitbox", Mask::CLASS_NAME)
                            .constructor<int, int, int, int, bool, int>()
                            .field<&Hitbox::_width>("_width")
                            .field<&Hitbox::_height>("_height")
                            .field<&Hitbox::_x>("_x")
                            .field<&Hitbox::_y>("_y")
                            .method<&Hitbox::clone>("clone")
                            .methodAdapter("collideHitbox", 1, &calls::test<Hitbox, Hitbox, &Hitbox::collideHitbox>)
                            .method<&Hitbox::get_x>("get_x")
                            .method<&Hitbox::get_y>("get_y")
                            .method<&Hitbox::get_width>("get_width")
                            .method<&Hitbox::get_height>("get_height")
                            .method<&Hitbox::set_x>("set_x")
                            .method<&Hitbox::set_y>("set_y")
                            .method<&Hitbox::set_width>("set_width")
                            .method<&Hitbox::set_height>("set_height")
                            .done();
}

}  // namespace com::tessary::models::collision
