#pragma once
// A point or vector in pixels.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace fw {

class Point;
using PointPtr = std::shared_ptr<Point>;

class Point : public rt::Object {
public:
    Point(double x = 0, double y = 0) : x(x), y(y) {}

    double x;
    double y;

    double get_length() const;
    // Scales to length `thickness`; a negative one points the other way and
    // the zero vector stays where it is.
    void normalize(double thickness);
    PointPtr clone() const;
    PointPtr add(const PointPtr& v) const;
    PointPtr subtract(const PointPtr& v) const;
    void offset(double dx, double dy);
    void setTo(double nx, double ny);
    void copyFrom(const PointPtr& p);
    bool equals(const PointPtr& p) const;

    static double distance(const PointPtr& p1, const PointPtr& p2);
    static PointPtr polar(double len, double angle);
    // p1 at f = 1, p2 at f = 0.
    static PointPtr interpolate(const PointPtr& p1, const PointPtr& p2, double f);

    std::string toString() const override;
};

}  // namespace fw
