#pragma once
// Splits a simple polygon into convex pieces (Bayazit's decomposition): cut
// at a reflex vertex towards the closest vertex it sees, or towards a new
// point on the edge it faces, and recurse. Physics shapes must be convex,
// so polygon regions and terrain go through it.

#include "framework/geom/Point.h"
#include "runtime/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace com::tessary::utils {

class PolyDecompBayazit;
using PolyDecompBayazitPtr = std::shared_ptr<PolyDecompBayazit>;

class PolyDecompBayazit : public rt::Object {
public:
    // The smallest normal double: rules out exact coincidences only.
    static constexpr double EPSILON = 2.2250738585072014e-308;

    // The outline, closed implicitly, is normalised: close points merged,
    // points on a line through their neighbours dropped, turned to the left.
    // The given list is not changed; pieces share its point objects.
    explicit PolyDecompBayazit(std::vector<fw::PointPtr> points = {});
    explicit PolyDecompBayazit(const rt::ArrayPtr& points);

    std::vector<fw::PointPtr> points;
    rt::ArrayPtr get_points() const;
    void set_points(const rt::ArrayPtr& list);

    // Twice the signed area of the triangle a, b, c.
    static double area(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c);
    static bool left(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c);
    static bool leftOn(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c);
    static bool right(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c);
    static bool rightOn(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c);
    static double sqdist(const fw::PointPtr& a, const fw::PointPtr& b);
    // Where the lines through a1, a2 and b1, b2 cross; null when parallel.
    static fw::PointPtr getIntersection(const fw::PointPtr& a1, const fw::PointPtr& a2, const fw::PointPtr& b1,
                                        const fw::PointPtr& b2);

    // Cyclic index; null on an empty outline.
    fw::PointPtr at(int i) const;
    bool isReflex(int i) const;
    // Points lower..upper inclusive, wrapping past the end when lower >= upper.
    PolyDecompBayazitPtr polyFromRange(int lower, int upper) const;
    void combineClosePoints();
    void combineColinearPoints();
    void makeCCW();

    // Calls onPiece once per convex piece, depth first, the smaller half of
    // every cut before the larger. Fewer than 3 points give nothing.
    void decompose(const std::function<void(const PolyDecompBayazitPtr&)>& onPiece);
    void decompose(const rt::FunctionPtr& onPiece);

private:
    void normalise();
    void decomposeWithin(const std::function<void(const PolyDecompBayazitPtr&)>& onPiece, int& budget);
};

}  // namespace com::tessary::utils
