/*
 * Gives an image-based mask its size, position and table entries. Each test works out where the
 * two shapes lie in the scene, writes that into scratch objects taken from Utils and answers
 * false. Those objects are shared, so their contents last only until the next test.
 */
#include "com/tessary/models/collision/Pixelmask.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/collision/MaskCalls.h"
#include "com/tessary/utils/Utils.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace com::tessary::models::collision {

// The image is checked first, as the size is read from it. Offset and size are set directly, since
// the mask has no parent or list to refresh yet.
Pixelmask::Pixelmask(const rt::Dynamic& source, int x, int y) {
    _data = source.as<fw::BitmapData>();
    if (!_data) throw rt::ScriptError("Invalid Pixelmask source image.");
    setUp();
    _width = _data->get_width();
    _height = _data->get_height();
    _x = x;
    _y = y;
}

Pixelmask::Pixelmask(rt::EmptyInstance) { setUp(); }

void Pixelmask::setUp() {
    // Must match the key of the entry below, or two pixel masks would not find each other's test.
    _class = CLASS_NAME;
    threshold = 1;
    _rect = utils::Utils::rect;
    _point = utils::Utils::point;
    _point2 = utils::Utils::point2;
    setCheck(Mask::CLASS_NAME, [](Mask& self, Mask& other) { return self.collideMask(other); });
    setCheck(CLASS_NAME, [](Mask& self, Mask& other) {
        return static_cast<Pixelmask&>(self).collidePixelmask(static_cast<Pixelmask&>(other));
    });
    setCheck(Hitbox::CLASS_NAME, [](Mask& self, Mask& other) {
        return static_cast<Pixelmask&>(self).collideHitbox(static_cast<Hitbox&>(other));
    });
}

// An actor at x 100 and an offset of 8 give 108. Without a parent this raises the null-reference
// error.
void Pixelmask::placeSelf() {
    auto& p = requireParent();
    auto& point = rt::ScriptError::deref(_point);
    point.x = p.colX + _x;
    point.y = p.colY + _y;
}

bool Pixelmask::collideMask(Mask& other) {
    placeSelf();
    auto& o = other.requireParent();
    rt::ScriptError::deref(_rect).setTo(o.colX, o.colY, o.cacheWidth, o.cacheHeight);
    // This answer is final: Mask::collide found an entry here and does not try the other side's.
    return false;
}

bool Pixelmask::collideHitbox(Hitbox& other) {
    placeSelf();
    auto& o = other.requireParent();
    rt::ScriptError::deref(_rect).setTo(o.colX + other._x, o.colY + other._y, other._width, other._height);
    return false;
}

bool Pixelmask::collidePixelmask(Pixelmask& other) {
    placeSelf();
    auto& o = other.requireParent();
    // A second point is needed because placeSelf has just filled the first.
    auto& point2 = rt::ScriptError::deref(_point2);
    point2.x = o.colX + other._x;
    point2.y = o.colY + other._y;
    return false;
}

std::shared_ptr<fw::BitmapData> Pixelmask::set_data(const std::shared_ptr<fw::BitmapData>& value) {
    _data = value;
    // A null image raises the error here, before the size changes.
    auto& image = rt::ScriptError::deref(value);
    _width = image.get_width();
    _height = image.get_height();
    // Comes after both sizes so that the refresh sees the new ones.
    update();
    return _data;
}

namespace {
// Writing _data by name replaces only the image; set_data also adjusts the size.
const bool registered =
    rt::ClassBuilder<Pixelmask>("com.tessary.models.collision.Pixelmask", Hitbox::CLASS_NAME)
        .constructor<rt::Dynamic, int, int>()
        .field<&Pixelmask::threshold>("threshold")
        .field<&Pixelmask::_data>("_data")
        .field<&Pixelmask::_rect>("_rect")
        .field<&Pixelmask::_point>("_point")
        .field<&Pixelmask::_point2>("_point2")
        .methodAdapter("collidePixelmask", 1, &calls::test<Pixelmask, Pixelmask, &Pixelmask::collidePixelmask>)
        .method<&Pixelmask::get_data>("get_data")
        .method<&Pixelmask::set_data>("set_data")
        .done();
}

}  // namespace com::tessary::models::collision
