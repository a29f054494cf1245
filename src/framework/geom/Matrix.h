#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
// translate, scale, rotate and concat apply after the current transform.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace fw {

class Matrix;
class Point;
using MatrixPtr = std::shared_ptr<Matrix>;

class Matrix : public rt::Object {
public:
    Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    // By-name construction: a missing argument takes the identity's value.
    Matrix(const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c, const rt::Dynamic& d, const rt::Dynamic& tx,
           const rt::Dynamic& ty);

    double a, b, c, d, tx, ty;

    MatrixPtr clone() const;
    void copyFrom(const MatrixPtr& m);
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty);
    void identity();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    // Radians, clockwise on screen (y down).
    void rotate(double angle);
    // This transform followed by `m`.
    void concat(const MatrixPtr& m);
    // A singular matrix becomes the zero scale with its translation negated.
    void invert();
    // The box a gradient spans: (x, y, width, height), turned by `rotation`.
    void createGradientBox(double width, double height, double rotation = 0, double x = 0, double y = 0);
    void createBox(double sx, double sy, double rotation = 0, double x = 0, double y = 0);
    std::shared_ptr<Point> transformPoint(const std::shared_ptr<Point>& p) const;
    std::shared_ptr<Point> deltaTransformPoint(const std::shared_ptr<Point>& p) const;

    // Value helpers for the renderer, no allocation.
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // this = this followed by m.
    void concatValue(const Matrix& m);
    bool equals(const Matrix& m) const { return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty; }

    std::string toString() const override;
};

}  // namespace fw
