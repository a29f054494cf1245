#pragma once
// An axis-aligned rectangle: top-left corner and size, in pixels.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace fw {

class Rectangle;
using RectanglePtr = std::shared_ptr<Rectangle>;

class Rectangle : public rt::Object {
public:
    Rectangle(double x = 0, double y = 0, double width = 0, double height = 0) : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;

    double get_left() const { return x; }
    double get_top() const { return y; }
    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }

    RectanglePtr clone() const;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty();
    void setTo(double nx, double ny, double w, double h);
    void copyFrom(const RectanglePtr& r);
    bool contains(double px, double py) const;
    bool intersects(const RectanglePtr& r) const;
    // Empty rectangle (0, 0, 0, 0) when they do not overlap.
    RectanglePtr intersection(const RectanglePtr& r) const;
    // An empty operand does not widen the other.
    RectanglePtr unionWith(const RectanglePtr& r) const;
    void inflate(double dx, double dy);
    void offset(double dx, double dy);
    bool equals(const RectanglePtr& r) const;

    std::string toString() const override;
};

}  // namespace fw
