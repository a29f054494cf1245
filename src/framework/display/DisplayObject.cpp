/*
 * Turns an object's position, scale, rotation and clip into matrices, boxes and hit tests, and
 * stamps the object and its parents when something that shows is written. Measuring starts in
 * localBounds, which subclasses override. The resulting box is carried by its corners through
 * localMatrix into the parent, or through concatenatedMatrix to the top of the tree and back down
 * into another object's space. The parent link is a plain pointer, so methods that hand out an
 * owner lock a weak pointer first. At the end the class registers its methods by name, then its
 * number properties.
 */
#include "framework/display/DisplayObject.h"

#include "framework/display/BlendMode.h"
#include "framework/display/ChangeStamps.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/Stage.h"
#include "framework/display/Transform.h"
#include "framework/events/Event.h"
#include "framework/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/NumberAccessors.h"
#include "runtime/TypeCast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

void Bounds::add(double x, double y) {
    // The first point sets both extremes; growing from the zeros the fields start with would pull
    // the origin into a box that may lie far from it.
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void Bounds::add(const Bounds& other) {
    // An empty box still holds zeros in its fields, and adding them would stretch this one to the
    // origin.
    if (other.empty) return;
    add(other.minX, other.minY);
    add(other.maxX, other.maxY);
}

// All four corners are needed, since a rotation can make any of them the outermost. A box from (0,
// 0) to (10, 20) turned by 90 degrees has corners at (0, 0), (0, 10), (-20, 0) and (-20, 10), so
// it becomes 20 wide and 10 high; the two opposite corners alone would not do for other angles.
void Bounds::addTransformed(const Bounds& local, const Matrix& m) {
    if (local.empty) return;
    double x, y;
    m.apply(local.minX, local.minY, x, y);
    add(x, y);
    m.apply(local.maxX, local.minY, x, y);
    add(x, y);
    m.apply(local.minX, local.maxY, x, y);
    add(x, y);
    m.apply(local.maxX, local.maxY, x, y);
    add(x, y);
}

DisplayObject::DisplayObject() : version_(ChangeStamps::next()) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::markChanged() {
    // With the counter at 7, opening a run takes stamp 8. The first write under a parent puts 8 on
    // the object and on the chain above it; a sibling written next stamps itself, finds 8 on the
    // parent and stops there.
    if (const std::uint64_t run = ChangeStamps::run()) {
        version_ = run;
        for (DisplayObject* p = parent_; p && p->version_ != run; p = p->parent_) p->version_ = run;
        return;
    }
    // With no run open the whole chain up to the top shares one new stamp, so a version remembered
    // for an ancestor no longer matches after a change deep below it. The cost of a write grows
    // with the depth of the object.
    const std::uint64_t stamp = ChangeStamps::next();
    version_ = stamp;
    for (DisplayObject* p = parent_; p; p = p->parent_) p->version_ = stamp;
}

double DisplayObject::set_rotation(double v) {
    // Kept in (-180, 180].
    double r = std::fmod(v, 360.0);
    // fmod keeps the sign of v and stays within (-360, 360), so a single correction is enough: 190
    // becomes -170, -190 becomes 170 and -180 becomes 180.
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    // Compared after folding, so writing 370 to an object already at 10 takes no stamp.
    return updateField(rotation_, r);
}

double DisplayObject::set_alpha(double v) {
    // clamp would let a NaN through, as its comparisons with NaN are false, and updateField would
    // then see a difference on each later write, NaN being unequal to itself.
    if (std::isnan(v)) v = 0;
    return updateField(alpha_, std::clamp(v, 0.0, 1.0));
}

rt::Dynamic DisplayObject::set_blendMode(const rt::Dynamic& v) {
    // A value that is not a number, a mode name included, is stored as null, which blendModeCode
    // reads as NORMAL.
    blendMode_ = v.isNumeric() ? rt::Dynamic(v.toInt()) : rt::Dynamic();
    // Stamped without comparing, so writing the same mode again still counts as a change.
    markChanged();
    return blendMode_;
}

int DisplayObject::blendModeCode() const { return BlendMode::codeOf(blendMode_); }

// A copy goes out so that a caller who edits the rectangle cannot alter the clip without a stamp.
// The edit takes effect once the rectangle is set again.
RectanglePtr DisplayObject::get_scrollRect() const { return scrollRect_ ? scrollRect_->clone() : nullptr; }

RectanglePtr DisplayObject::set_scrollRect(const RectanglePtr& r) {
    if (r) {
        scrollRect_ = Rectangle(r->x, r->y, r->width, r->height);
    } else {
        scrollRect_.reset();
    }
    markChanged();
    // Hands back a fresh copy of what was stored, not the rectangle passed in.
    return get_scrollRect();
}

// A plain object has no content and leaves the box empty. Its width and height are then 0, and
// without a clip the size setters leave its scale alone.
void DisplayObject::localBounds(Bounds& out, bool) {}

namespace {
// A clip replaces the measured content, even where the content is smaller. Its box starts at (0,
// 0) because the scroll shift has already moved the clip's corner there, which is why localMatrix
// is used here and not contentMatrix.
Bounds boundsInParent(DisplayObject& o, bool withStrokes) {
    Bounds local;
    o.localBounds(local, withStrokes);
    if (const auto& sr = o.scrollRectValue()) {
        // Reset first, because add can only grow a box and the unclipped content would stay in it.
        local = Bounds{};
        local.add(0, 0);
        local.add(sr->width, sr->height);
    }
    Bounds out;
    out.addTransformed(local, o.localMatrix());
    return out;
}
}  // namespace

double DisplayObject::get_width() { return boundsInParent(*this, true).width(); }

double DisplayObject::get_height() { return boundsInParent(*this, true).height(); }

void DisplayObject::sizeInParent(double& width, double& height) {
    const Bounds b = boundsInParent(*this, true);
    width = b.width();
    height = b.height();
}

// The scale is worked out from the unscaled width, not from the present scale, so repeated writes
// do not build on each other. With content 50 wide, writing 100 gives a scale of 2, or of -2 if
// the object was mirrored, which keeps the flip.
double DisplayObject::set_width(double v) {
    Bounds local;
    localBounds(local, true);
    double w = scrollRect_ ? scrollRect_->width : local.width();
    // Guards the division: no scale can give content without width a size. The caller still gets v
    // back, as from any assignment.
    if (w == 0) return v;
    updateField(scaleX_, (scaleX_ < 0 ? -v : v) / w);
    return v;
}

// Works as set_width does, on the other axis: the clip's height if there is one, else the
// content's with strokes, and the sign of scaleY kept.
double DisplayObject::set_height(double v) {
    Bounds local;
    localBounds(local, true);
    double h = scrollRect_ ? scrollRect_->height : local.height();
    if (h == 0) return v;
    updateField(scaleY_, (scaleY_ < 0 ? -v : v) / h);
    return v;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::get_parent() const {
    if (!parent_) return nullptr;
    // Locking gives null when no shared pointer owns the parent or when the parent is already
    // being destroyed.
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stagePointer() const {
    // Starts at the object itself, so a stage asked for its stage finds itself.
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // Asked on every reuse of an actor. Only a stage answers yes, and no
    // stage has virtual bases, so a tree half made or half gone is answered
    // right as well.
    return rt::TypeCast::cast<Stage>(const_cast<DisplayObject*>(o));
}

std::shared_ptr<Stage> DisplayObject::get_stage() const {
    Stage* s = stagePointer();
    if (!s) return nullptr;
    return std::static_pointer_cast<Stage>(s->weak_from_this().lock());
}

std::shared_ptr<DisplayObject> DisplayObject::get_root() const {
    // Stops one below the stage. Off stage the result is the topmost object, and a stage, having
    // no parent, gives itself.
    const DisplayObject* o = this;
    while (o->parent_ && !dynamic_cast<Stage*>(o->parent_)) o = o->parent_;
    return std::static_pointer_cast<DisplayObject>(const_cast<DisplayObject*>(o)->weak_from_this().lock());
}

// Applies scale first, then rotation, then position. At 90 degrees with scaleX 2 and scaleY 1 the
// matrix has a = 0, b = 2, c = -1, d = 0 (up to rounding), so the object's x axis runs down the
// parent's y axis at double length.
Matrix DisplayObject::localMatrix() const {
    double rad = rotation_ * std::numbers::pi / 180.0;
    double cs = 1, sn = 0;
    // An unturned object skips the sine and cosine and gets exact zeros in b and c.
    if (rotation_ != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return Matrix(cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_);
}

// The scales are the lengths of the matrix's two axes and the angle is that of the x axis, so a
// skew is not kept. A flip in x comes back in another form: a = -1, b = 0, c = 0, d = 1 gives
// scaleX 1, scaleY -1 and rotation 180, which draws the same. The fields are written directly, so
// the whole matrix costs one stamp.
void DisplayObject::setLocalMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirrored matrix keeps its flip in scaleY.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    // Unturned (every actor that does not rotate, each step it moves): the
    // angle is the zero atan2 would give, its sign included.
    rotation_ = m.b == 0 && m.a > 0 ? m.b : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
    markChanged();
}

Matrix DisplayObject::contentMatrix() const {
    if (!scrollRect_) return localMatrix();
    // The shift comes before the local matrix, so it is scaled and turned along with the content.
    // With a clip at x = 10, scaleX 2 and the object at x = 5, content at 10 moves to 0 and lands
    // at 5 in the parent.
    Matrix m(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
    m.concatValue(localMatrix());
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = contentMatrix();
    // Goes from the inside out, as the order of matrices matters, and takes each ancestor's
    // content matrix so that scrolled parents move what is in them.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concatValue(p->contentMatrix());
    return m;
}

std::shared_ptr<Transform> DisplayObject::get_transform() {
    return std::make_shared<Transform>(std::static_pointer_cast<DisplayObject>(self()));
}

namespace {
RectanglePtr boundsIn(DisplayObject& o, const std::shared_ptr<DisplayObject>& target, bool withStrokes) {
    Bounds local;
    o.localBounds(local, withStrokes);
    Matrix m;
    // For no target, or the object itself, the matrix stays the identity, which spares the way up
    // and back with its rounding.
    if (target && target.get() != &o) {
        m = o.concatenatedMatrix();
        // The way leads through the top of the tree: up from the object, then down by the inverse
        // of the target's matrix. The result has meaning only if both hang under the same top.
        Matrix inv = target->concatenatedMatrix();
        inv.invert();
        m.concatValue(inv);
    }
    Bounds out;
    out.addTransformed(local, m);
    if (out.empty) return std::make_shared<Rectangle>();
    return std::make_shared<Rectangle>(out.minX, out.minY, out.width(), out.height());
}
}  // namespace

RectanglePtr DisplayObject::getBounds(const std::shared_ptr<DisplayObject>& target) { return boundsIn(*this, target, true); }

RectanglePtr DisplayObject::getRect(const std::shared_ptr<DisplayObject>& target) { return boundsIn(*this, target, false); }

std::shared_ptr<Point> DisplayObject::localToGlobal(const std::shared_ptr<Point>& p) const {
    if (!p) return std::make_shared<Point>();
    double x, y;
    concatenatedMatrix().apply(p->x, p->y, x, y);
    return std::make_shared<Point>(x, y);
}

std::shared_ptr<Point> DisplayObject::globalToLocal(const std::shared_ptr<Point>& p) const {
    if (!p) return std::make_shared<Point>();
    Matrix inv = concatenatedMatrix();
    inv.invert();
    double x, y;
    inv.apply(p->x, p->y, x, y);
    return std::make_shared<Point>(x, y);
}

bool DisplayObject::hitTestPoint(double x, double y, bool) {
    // The point is brought into the object's own space instead of the box into the stage's, so a
    // turned object is tested against its own box and not against the larger upright one around
    // it.
    Matrix inv = concatenatedMatrix();
    inv.invert();
    double lx, ly;
    inv.apply(x, y, lx, ly);
    Bounds b;
    localBounds(b, true);
    // The edges count as hits. An empty box has to be ruled out by its flag, since its zeros would
    // otherwise match a point at exactly (0, 0).
    return !b.empty && lx >= b.minX && lx <= b.maxX && ly >= b.minY && ly <= b.maxY;
}

// Nearest parent first, with the object itself left out. The entries are owning pointers, so the
// ancestors on the path stay alive as long as the path does, even if a listener takes the tree
// apart.
std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::propagationPath() const {
    std::vector<std::shared_ptr<EventDispatcher>> path;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        if (auto sp = std::static_pointer_cast<EventDispatcher>(p->weak_from_this().lock())) path.push_back(std::move(sp));
    }
    return path;
}

// Follows the parent links as they stand, so callers must ask while the child is attached: before
// it is unlinked for a removal, after it is linked for an addition.
bool DisplayObject::heardOnPath(const std::string& type) const {
    if (hasEventListener(type)) return true;
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        if (p->hasEventListener(type)) return true;
    return false;
}

std::string DisplayObject::toString() const { return rt::Object::toString(); }

// Method pointers to virtual methods dispatch on the object, so a subclass that overrides
// get_width or set_width is reached through these entries as well.
static const bool registered = rt::ClassBuilder<DisplayObject>("openfl.display.DisplayObject", "openfl.events.EventDispatcher")
                                   .noConstructor()
                                   .method<&DisplayObject::get_x>("get_x")
                                   .method<&DisplayObject::set_x>("set_x")
                                   .method<&DisplayObject::get_y>("get_y")
                                   .method<&DisplayObject::set_y>("set_y")
                                   .method<&DisplayObject::get_scaleX>("get_scaleX")
                                   .method<&DisplayObject::set_scaleX>("set_scaleX")
                                   .method<&DisplayObject::get_scaleY>("get_scaleY")
                                   .method<&DisplayObject::set_scaleY>("set_scaleY")
                                   .method<&DisplayObject::get_rotation>("get_rotation")
                                   .method<&DisplayObject::set_rotation>("set_rotation")
                                   .method<&DisplayObject::get_alpha>("get_alpha")
                                   .method<&DisplayObject::set_alpha>("set_alpha")
                                   .method<&DisplayObject::get_visible>("get_visible")
                                   .method<&DisplayObject::set_visible>("set_visible")
                                   .method<&DisplayObject::get_name>("get_name")
                                   .method<&DisplayObject::set_name>("set_name")
                                   .method<&DisplayObject::get_blendMode>("get_blendMode")
                                   .method<&DisplayObject::set_blendMode>("set_blendMode")
                                   .method<&DisplayObject::get_filters>("get_filters")
                                   .method<&DisplayObject::set_filters>("set_filters")
                                   .method<&DisplayObject::get_scrollRect>("get_scrollRect")
                                   .method<&DisplayObject::set_scrollRect>("set_scrollRect")
                                   .method<&DisplayObject::get_mouseEnabled>("get_mouseEnabled")
                                   .method<&DisplayObject::set_mouseEnabled>("set_mouseEnabled")
                                   .method<&DisplayObject::get_cacheAsBitmap>("get_cacheAsBitmap")
                                   .method<&DisplayObject::set_cacheAsBitmap>("set_cacheAsBitmap")
                                   .method<&DisplayObject::get_shader>("get_shader")
                                   .method<&DisplayObject::set_shader>("set_shader")
                                   .method<&DisplayObject::get_width>("get_width")
                                   .method<&DisplayObject::set_width>("set_width")
                                   .method<&DisplayObject::get_height>("get_height")
                                   .method<&DisplayObject::set_height>("set_height")
                                   .method<&DisplayObject::get_parent>("get_parent")
                                   .method<&DisplayObject::get_stage>("get_stage")
                                   .method<&DisplayObject::get_root>("get_root")
                                   .method<&DisplayObject::get_transform>("get_transform")
                                   .method<&DisplayObject::getBounds>("getBounds")
                                   .method<&DisplayObject::getRect>("getRect")
                                   .method<&DisplayObject::localToGlobal>("localToGlobal")
                                   .method<&DisplayObject::globalToLocal>("globalToLocal")
                                   .method<&DisplayObject::hitTestPoint>("hitTestPoint")
                                   .done();

namespace {

// Tweens write these every step (an actor's fade, a slide): unboxed.
template <auto Get, auto Set>
bool unboxed(const char* name) {
    // Both functions go through the accessors and not the fields, so a tweened alpha is still
    // clamped, a rotation still folded and a change still stamped. Get and Set are template
    // arguments, which leaves the lambdas with nothing to capture.
    return rt::NumberAccessors::addProperty(
        "openfl.display.DisplayObject", name, [](rt::Object& o) -> double { return (static_cast<DisplayObject&>(o).*Get)(); },
        [](rt::Object& o, double v) { (static_cast<DisplayObject&>(o).*Set)(v); });
}

// After the class's registration above, in the same file.
const bool unboxedRegistered = registered && unboxed<&DisplayObject::get_x, &DisplayObject::set_x>("x") &&
                               unboxed<&DisplayObject::get_y, &DisplayObject::set_y>("y") &&
                               unboxed<&DisplayObject::get_alpha, &DisplayObject::set_alpha>("alpha") &&
                               unboxed<&DisplayObject::get_scaleX, &DisplayObject::set_scaleX>("scaleX") &&
                               unboxed<&DisplayObject::get_scaleY, &DisplayObject::set_scaleY>("scaleY") &&
                               unboxed<&DisplayObject::get_rotation, &DisplayObject::set_rotation>("rotation") &&
                               unboxed<&DisplayObject::get_width, &DisplayObject::set_width>("width") &&
                               unboxed<&DisplayObject::get_height, &DisplayObject::set_height>("height");

}  // namespace

}  // namespace fw
