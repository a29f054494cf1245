/*
 * Does vector arithmetic on x and y. normalize, offset, setTo and copyFrom change the point in
 * place, while clone, add, subtract, polar and interpolate return a new one and leave their
 * operands alone. Null arguments are accepted throughout, with a neutral result chosen for each
 * method.
 */
#include "framework/geom/Point.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

#include <cmath>

namespace fw {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
    double len = get_length();
    // Dividing by a zero length would turn both coordinates into NaN.
    if (len == 0) return;
    // For (3, 4) and a thickness of 10 the length is 5, k is 2 and the result is (6, 8).
    double k = thickness / len;
    x *= k;
    y *= k;
}

PointPtr Point::clone() const { return std::make_shared<Point>(x, y); }

// A null operand counts as the zero vector, so the result is then a plain copy; subtract does the
// same.
PointPtr Point::add(const PointPtr& v) const { return std::make_shared<Point>(x + (v ? v->x : 0), y + (v ? v->y : 0)); }

PointPtr Point::subtract(const PointPtr& v) const { return std::make_shared<Point>(x - (v ? v->x : 0), y - (v ? v->y : 0)); }

void Point::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Point::setTo(double nx, double ny) {
    x = nx;
    y = ny;
}

void Point::copyFrom(const PointPtr& p) {
    if (p) setTo(p->x, p->y);
}

// Compares exactly, with no tolerance, so points that differ only by rounding are unequal. Null
// equals nothing.
bool Point::equals(const PointPtr& p) const { return p && p->x == x && p->y == y; }

double Point::distance(const PointPtr& p1, const PointPtr& p2) {
    // A result of 0 therefore means either that the points coincide or that one is missing.
    if (!p1 || !p2) return 0;
    return std::hypot(p1->x - p2->x, p1->y - p2->y);
}

// The angle is in radians from the positive x axis; with y down, a positive angle turns clockwise
// on screen.
PointPtr Point::polar(double len, double angle) { return std::make_shared<Point>(len * std::cos(angle), len * std::sin(angle)); }

PointPtr Point::interpolate(const PointPtr& p1, const PointPtr& p2, double f) {
    if (!p1 || !p2) return std::make_shared<Point>();
    // Starts from p2 and moves towards p1: with p1.x = 10, p2.x = 0 and f = 0.25, x is 2.5. f is
    // not clamped, so values outside 0 to 1 continue along the line beyond the points.
    return std::make_shared<Point>(p2->x + f * (p1->x - p2->x), p2->y + f * (p1->y - p2->y));
}

std::string Point::toString() const { return "(x=" + rt::Std::floatToString(x) + ", y=" + rt::Std::floatToString(y) + ")"; }

static const bool registered = rt::ClassBuilder<Point>("openfl.geom.Point")
                                   .constructor<double, double>()
                                   .field<&Point::x>("x")
                                   .field<&Point::y>("y")
                                   .method<&Point::get_length>("get_length")
                                   .method<&Point::normalize>("normalize")
                                   .method<&Point::clone>("clone")
                                   .method<&Point::add>("add")
                                   .method<&Point::subtract>("subtract")
                                   .method<&Point::offset>("offset")
                                   .method<&Point::setTo>("setTo")
                                   .method<&Point::copyFrom>("copyFrom")
                                   .method<&Point::equals>("equals")
                                   .staticMethod<&Point::distance>("distance")
                                   .staticMethod<&Point::polar>("polar")
                                   .staticMethod<&Point::interpolate>("interpolate")
                                   .done();

}  // namespace fw
