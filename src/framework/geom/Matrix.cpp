/*
 * Builds, combines and inverts 2D affine transforms and maps points through them. Most changes end
 * in setTo(), which receives all six numbers already computed, so no formula reads a half-updated
 * matrix. rotate() and concat() both go through concatValue(), the one place where two matrices
 * are multiplied. The methods that take shared pointers accept null.
 */
#include "framework/geom/Matrix.h"

#include "framework/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

#include <cmath>

namespace fw {

namespace {
// Zero is a real value here and is kept; only null is replaced, which lets a missing a or d become
// 1.
double orDefault(const rt::Dynamic& v, double fallback) { return v.isNull() ? fallback : v.toFloat(); }
}  // namespace

Matrix::Matrix(const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c, const rt::Dynamic& d, const rt::Dynamic& tx,
               const rt::Dynamic& ty)
    : Matrix(orDefault(a, 1), orDefault(b, 0), orDefault(c, 0), orDefault(d, 1), orDefault(tx, 0), orDefault(ty, 0)) {}

MatrixPtr Matrix::clone() const { return std::make_shared<Matrix>(a, b, c, d, tx, ty); }

void Matrix::copyFrom(const MatrixPtr& m) {
    // A null source leaves this matrix as it was.
    if (m) setTo(m->a, m->b, m->c, m->d, m->tx, m->ty);
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

void Matrix::identity() { setTo(1, 0, 0, 1, 0, 0); }

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    // Scaling acts on the output coordinates, so a, c and tx, which make up x', take sx, and b, d
    // and ty take sy. The translation grows too: tx = 10 scaled by 2 becomes 20.
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    // Turns about the origin, so an existing translation is turned as well. A quarter turn has cs
    // near 0 and sn = 1, which sends (1, 0) to (0, 1).
    concatValue(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concatValue(const Matrix& m) {
    // All six results are worked out before any field is written, because each old value is needed
    // more than once and `m` may be this very matrix. The order matters: a move by 10 followed by
    // a scale of 2 gives ntx = 10 * 2 + 0 = 20, while the scale followed by the move gives 10.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::concat(const MatrixPtr& m) {
    if (m) concatValue(*m);
}

void Matrix::invert() {
    double det = a * d - b * c;
    // Only a determinant of exactly 0 comes here, which keeps the divisions below from dividing by
    // zero.
    if (det == 0) {
        setTo(0, 0, 0, 0, -tx, -ty);
        return;
    }
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // Uses the inverted factors to undo the old translation. For a = 2, d = 4, tx = 10, ty = 8 the
    // determinant is 8, na = 0.5, nd = 0.25, and the new translation is (-5, -2); the point (1, 1)
    // goes to (12, 12) and back to (1, 1).
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::createBox(double sx, double sy, double rotation, double x, double y) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    // Equals an identity matrix put through rotate, then scale, then translate. With unequal
    // scales this differs from scaling first: b takes sy and c takes sx.
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, x, y);
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y) {
    // Gradient space runs from -819.2 to 819.2 along its x axis.
    double sx = width / 1638.4, sy = height / 1638.4;
    double cs = std::cos(rotation), sn = std::sin(rotation);
    // The translation is the box's centre because gradient space is centred on 0. For a 200 by 100
    // box at (0, 0) without rotation, -819.2 maps to x = 0 and 819.2 to x = 200. After a quarter
    // turn the same axis runs from y = 0 to y = 100, since b is scaled by the height.
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, x + width / 2, y + height / 2);
}

std::shared_ptr<Point> Matrix::transformPoint(const std::shared_ptr<Point>& p) const {
    // A null point gives (0, 0) itself, not the origin moved by this transform.
    if (!p) return std::make_shared<Point>();
    double ox, oy;
    apply(p->x, p->y, ox, oy);
    return std::make_shared<Point>(ox, oy);
}

std::shared_ptr<Point> Matrix::deltaTransformPoint(const std::shared_ptr<Point>& p) const {
    if (!p) return std::make_shared<Point>();
    // Leaves out tx and ty, as suits a distance or direction, which a translation does not alter.
    return std::make_shared<Point>(a * p->x + c * p->y, b * p->x + d * p->y);
}

std::string Matrix::toString() const {
    using rt::Std;
    return "(a=" + Std::floatToString(a) + ", b=" + Std::floatToString(b) + ", c=" + Std::floatToString(c) +
           ", d=" + Std::floatToString(d) + ", tx=" + Std::floatToString(tx) + ", ty=" + Std::floatToString(ty) + ")";
}

// concatValue, apply and equals are not in this list, so they are reached from C++ only; concat is
// the by-name way to multiply.
static const bool registered = rt::ClassBuilder<Matrix>("openfl.geom.Matrix")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .field<&Matrix::a>("a")
                                   .field<&Matrix::b>("b")
                                   .field<&Matrix::c>("c")
                                   .field<&Matrix::d>("d")
                                   .field<&Matrix::tx>("tx")
                                   .field<&Matrix::ty>("ty")
                                   .method<&Matrix::clone>("clone")
                                   .method<&Matrix::copyFrom>("copyFrom")
                                   .method<&Matrix::setTo>("setTo")
                                   .method<&Matrix::identity>("identity")
                                   .method<&Matrix::translate>("translate")
                                   .method<&Matrix::scale>("scale")
                                   .method<&Matrix::rotate>("rotate")
                                   .method<&Matrix::concat>("concat")
                                   .method<&Matrix::invert>("invert")
                                   .method<&Matrix::createGradientBox>("createGradientBox")
                                   .method<&Matrix::createBox>("createBox")
                                   .method<&Matrix::transformPoint>("transformPoint")
                                   .method<&Matrix::deltaTransformPoint>("deltaTransformPoint")
                                   .done();

}  // namespace fw
