/*
 * Does rectangle geometry on a stored corner and size, deriving the right and bottom edges when
 * needed. intersection and unionWith work on edges, convert back to a size and return a new
 * rectangle, never null, which is why intersects can test the result directly. Sizes may be zero
 * or negative; isEmpty treats both as empty.
 */
#include "framework/geom/Rectangle.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

#include <algorithm>

namespace fw {

RectanglePtr Rectangle::clone() const { return std::make_shared<Rectangle>(x, y, width, height); }

// Clears the position as well as the size.
void Rectangle::setEmpty() { setTo(0, 0, 0, 0); }

void Rectangle::setTo(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
}

void Rectangle::copyFrom(const RectanglePtr& r) {
    if (r) setTo(r->x, r->y, r->width, r->height);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not. With x = 0 and
// width = 10, 0 is inside and 10 is outside, so rectangles laid side by side do not both claim the
// shared edge. An empty rectangle contains no point.
bool Rectangle::contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }

// Rectangles that merely touch along an edge do not intersect, and neither does a null one.
bool Rectangle::intersects(const RectanglePtr& r) const { return !intersection(r)->isEmpty(); }

RectanglePtr Rectangle::intersection(const RectanglePtr& r) const {
    if (!r) return std::make_shared<Rectangle>();
    double l = std::max(x, r->x), t = std::max(y, r->y);
    // The overlap runs from the larger of the left and top edges to the smaller of the right and
    // bottom ones. (0, 0, 10, 10) with (5, 5, 10, 10) gives edges 5 and 10 both ways, so (5, 5, 5,
    // 5).
    double rr = std::min(x + width, r->x + r->width), b = std::min(y + height, r->y + r->height);
    if (rr <= l || b <= t) return std::make_shared<Rectangle>();
    return std::make_shared<Rectangle>(l, t, rr - l, b - t);
}

RectanglePtr Rectangle::unionWith(const RectanglePtr& r) const {
    // Without these two checks an empty (0, 0, 0, 0) would stretch the result to the origin. If
    // both are empty, the result is a copy of this one, position included.
    if (!r || r->isEmpty()) return clone();
    if (isEmpty()) return r->clone();
    double l = std::min(x, r->x), t = std::min(y, r->y);
    // For (0, 0, 10, 10) and (20, 5, 10, 10) the far edges are 30 and 15, so the result is (0, 0,
    // 30, 15) and includes the gap between them.
    double rr = std::max(x + width, r->x + r->width), b = std::max(y + height, r->y + r->height);
    return std::make_shared<Rectangle>(l, t, rr - l, b - t);
}

void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    // The size grows by twice the amount because both sides move, which keeps the centre in place.
    // Negative amounts shrink, and the size can pass below 0, after which isEmpty is true.
    width += 2 * dx;
    height += 2 * dy;
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

// Compares the stored numbers exactly, so two empty rectangles at different positions are not
// equal.
bool Rectangle::equals(const RectanglePtr& r) const { return r && r->x == x && r->y == y && r->width == width && r->height == height; }

std::string Rectangle::toString() const {
    using rt::Std;
    return "(x=" + Std::floatToString(x) + ", y=" + Std::floatToString(y) + ", width=" + Std::floatToString(width) +
           ", height=" + Std::floatToString(height) + ")";
}

// unionWith is registered as "union", a name C++ reserves as a keyword and so cannot give to a
// method.
static const bool registered = rt::ClassBuilder<Rectangle>("openfl.geom.Rectangle")
                                   .constructor<double, double, double, double>()
                                   .field<&Rectangle::x>("x")
                                   .field<&Rectangle::y>("y")
                                   .field<&Rectangle::width>("width")
                                   .field<&Rectangle::height>("height")
                                   .method<&Rectangle::get_left>("get_left")
                                   .method<&Rectangle::get_top>("get_top")
                                   .method<&Rectangle::get_right>("get_right")
                                   .method<&Rectangle::get_bottom>("get_bottom")
                                   .method<&Rectangle::clone>("clone")
                                   .method<&Rectangle::isEmpty>("isEmpty")
                                   .method<&Rectangle::setEmpty>("setEmpty")
                                   .method<&Rectangle::setTo>("setTo")
                                   .method<&Rectangle::copyFrom>("copyFrom")
                                   .method<&Rectangle::contains>("contains")
                                   .method<&Rectangle::intersects>("intersects")
                                   .method<&Rectangle::intersection>("intersection")
                                   .method<&Rectangle::unionWith>("union")
                                   .method<&Rectangle::inflate>("inflate")
                                   .method<&Rectangle::offset>("offset")
                                   .method<&Rectangle::equals>("equals")
                                   .done();

}  // namespace fw
