/*
 * Cuts a polygon outline into convex pieces and hands them to a callback. Construction cleans the
 * point list and fixes its winding, and the side tests in the decomposition rely on that
 * direction. The decomposition looks for a reflex vertex, chooses a cut from it, builds two
 * outlines with polyFromRange, which go through the same constructor, and recurses into both. All
 * levels draw on one visit budget. Points travel as shared objects, so both ends of a cut belong
 * to both pieces.
 */
#include "com/tessary/utils/PolyDecompBayazit.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace com::tessary::utils {

namespace {

// Start value for the nearest-hit searches. They compare with a strict less-than, so a squared
// distance that overflows to infinity is never chosen.
constexpr double kFar = std::numeric_limits<double>::max();

const fw::Point& need(const fw::PointPtr& p) {
    if (!p) rt::ScriptError::nullObjectReference();
    return *p;
}

// A null list reads as an empty outline, but an entry that is null or not a Point raises a script
// error. The outline keeps the caller's point objects, not copies.
std::vector<fw::PointPtr> pointsOf(const rt::ArrayPtr& list) {
    std::vector<fw::PointPtr> out;
    if (!list) return out;
    out.reserve(static_cast<std::size_t>(list->length()));
    for (const rt::Dynamic& item : list->items()) {
        auto p = item.as<fw::Point>();
        if (!p) rt::ScriptError::nullObjectReference();
        out.push_back(std::move(p));
    }
    return out;
}

// The determinant getIntersection tests; 0 for parallel lines.
double crossDet(const fw::Point& a1, const fw::Point& a2, const fw::Point& b1, const fw::Point& b2) {
    double A1 = a2.y - a1.y, B1 = a1.x - a2.x;
    double A2 = b2.y - b1.y, B2 = b1.x - b2.x;
    return A1 * B2 - A2 * B1;
}

}  // namespace

PolyDecompBayazit::PolyDecompBayazit(std::vector<fw::PointPtr> pts) : points(std::move(pts)) {
    // Nulls must be caught before normalising, since combineColinearPoints dereferences its points
    // without a check.
    for (const fw::PointPtr& p : points) need(p);
    normalise();
}

PolyDecompBayazit::PolyDecompBayazit(const rt::ArrayPtr& list) : points(pointsOf(list)) {
    normalise();
}

// The order matters. Next to a duplicate, an edge has no length and its determinant is 0, so the
// colinear pass would drop both copies and lose the corner. makeCCW comes last because it reads
// the turn at one corner, which a duplicate or a point on a straight edge would make 0.
void PolyDecompBayazit::normalise() {
    combineClosePoints();
    combineColinearPoints();
    makeCCW();
}

// The list is new but the points are shared: pushing to it leaves the outline alone, moving one of
// its points does not.
rt::ArrayPtr PolyDecompBayazit::get_points() const {
    auto out = rt::Array::make();
    for (const fw::PointPtr& p : points) out->push(p);
    return out;
}

// Takes the points as given. None of the normalising steps runs here, so a caller that needs them
// calls combineClosePoints, combineColinearPoints and makeCCW in that order.
void PolyDecompBayazit::set_points(const rt::ArrayPtr& list) {
    points = pointsOf(list);
}

// The cross product of a to b and a to c, positive when c lies to the left with y pointing up:
// (0,0), (2,0), (0,2) gives 2 * 2 - 0 * 0 = 4.
double PolyDecompBayazit::area(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c) {
    const fw::Point &pa = need(a), &pb = need(b), &pc = need(c);
    return (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
}

bool PolyDecompBayazit::left(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c) {
    return area(a, b, c) > 0;
}

// Unlike left, this accepts a point on the line through a and b. The decomposition mixes the
// strict and the inclusive tests so that a vertex lying exactly on an extension counts for one
// side only.
bool PolyDecompBayazit::leftOn(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c) {
    return area(a, b, c) >= 0;
}

bool PolyDecompBayazit::right(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c) {
    return area(a, b, c) < 0;
}

bool PolyDecompBayazit::rightOn(const fw::PointPtr& a, const fw::PointPtr& b, const fw::PointPtr& c) {
    return area(a, b, c) <= 0;
}

double PolyDecompBayazit::sqdist(const fw::PointPtr& a, const fw::PointPtr& b) {
    const fw::Point &pa = need(a), &pb = need(b);
    double dx = pa.x - pb.x, dy = pa.y - pb.y;
    return dx * dx + dy * dy;
}

// Writes each line as A*x + B*y = C and solves the pair by determinants. For (0,0)-(2,2) and
// (0,2)-(2,0), det is -8 and the result is (-8 / -8, -8 / -8) = (1,1). The lines are unbounded, so
// the crossing may lie outside both point pairs.
fw::PointPtr PolyDecompBayazit::getIntersection(const fw::PointPtr& a1, const fw::PointPtr& a2,
                                                const fw::PointPtr& b1, const fw::PointPtr& b2) {
    const fw::Point &p1 = need(a1), &p2 = need(a2), &q1 = need(b1), &q2 = need(b2);
    double A1 = p2.y - p1.y, B1 = p1.x - p2.x, C1 = A1 * p1.x + B1 * p1.y;
    double A2 = q2.y - q1.y, B2 = q1.x - q2.x, C2 = A2 * q1.x + B2 * q1.y;
    double det = A1 * B2 - A2 * B1;
    if (std::abs(det) <= EPSILON) return nullptr;
    return std::make_shared<fw::Point>((B2 * C1 - B1 * C2) / det, (A1 * C2 - A2 * C1) / det);
}

fw::PointPtr PolyDecompBayazit::at(int i) const {
    const int n = static_cast<int>(points.size());
    if (n == 0) return nullptr;
    // The remainder keeps the sign of i: with 5 points, -1 % 5 is -1 and becomes 4 after the
    // correction.
    int k = i % n;
    if (k < 0) k += n;
    return points[static_cast<std::size_t>(k)];
}

// Holds only for an outline wound counterclockwise, where a right turn points inwards. A straight
// angle is not reflex. An empty outline raises a script error, because at returns null.
bool PolyDecompBayazit::isReflex(int i) const {
    return right(at(i - 1), at(i), at(i + 1));
}

// The result passes through the normalising constructor, so it can hold fewer points than the
// range and start at another one. Indexes outside the outline are skipped, not wrapped.
PolyDecompBayazitPtr PolyDecompBayazit::polyFromRange(int lower, int upper) const {
    const int n = static_cast<int>(points.size());
    std::vector<fw::PointPtr> range;
    auto take = [&](int from, int to) {
        for (int k = std::max(from, 0); k <= to && k < n; ++k) range.push_back(points[static_cast<std::size_t>(k)]);
    };
    if (lower < upper) {
        take(lower, upper);
    } else {
        // With 5 points, 3 to 1 takes 3, 4, 0, 1.
        take(lower, n - 1);
        take(0, upper);
    }
    return std::make_shared<PolyDecompBayazit>(std::move(range));
}

// Keeps a point only if it differs from its successor, so the last of a run of duplicates
// survives. The last point is compared with the first, and a lone point is its own successor and
// is dropped.
void PolyDecompBayazit::combineClosePoints() {
    const int n = static_cast<int>(points.size());
    std::vector<fw::PointPtr> kept;
    for (int i = 0; i < n; ++i)
        if (sqdist(at(i), at(i + 1)) > EPSILON) kept.push_back(at(i));
    points = std::move(kept);
}

// Compares the edge into each point with the edge out of it. The survivors go to a separate list,
// so each test sees the neighbours from before the pass.
void PolyDecompBayazit::combineColinearPoints() {
    const int n = static_cast<int>(points.size());
    std::vector<fw::PointPtr> kept;
    for (int i = 0; i < n; ++i)
        if (std::abs(crossDet(*at(i - 1), *at(i), *at(i), *at(i + 1))) > EPSILON) kept.push_back(at(i));
    points = std::move(kept);
}

// Finds the vertex with the smallest y, and among equals the largest x. In a simple outline that
// extreme corner is convex, so its turn alone tells the winding of the whole.
void PolyDecompBayazit::makeCCW() {
    const int n = static_cast<int>(points.size());
    if (n == 0) return;
    int br = 0;
    for (int i = 1; i < n; ++i) {
        const fw::Point &p = *at(i), &b = *at(br);
        if (p.y < b.y || (p.y == b.y && p.x > b.x)) br = i;
    }
    if (!left(at(br - 1), at(br), at(br + 1))) std::reverse(points.begin(), points.end());
}

void PolyDecompBayazit::decompose(const std::function<void(const PolyDecompBayazitPtr&)>& onPiece) {
    // A simple outline needs at most two visits per reflex vertex plus one;
    // the budget only stops degenerate outlines whose pieces do not shrink.
    int budget = 4 * static_cast<int>(points.size()) + 16;
    // Passed by reference, so the whole recursion counts down one number: 10 points start with 56
    // visits.
    decomposeWithin(onPiece, budget);
}

void PolyDecompBayazit::decompose(const rt::FunctionPtr& onPiece) {
    if (!onPiece) rt::ScriptError::nullObjectReference();
    // Capturing by reference is enough, since the decomposition makes its calls before it returns.
    decompose([&onPiece](const PolyDecompBayazitPtr& piece) { onPiece->call({rt::Dynamic(piece)}); });
}

// Handles one outline: reports it if convex, otherwise cuts it at its first reflex vertex and
// recurses into the halves.
void PolyDecompBayazit::decomposeWithin(const std::function<void(const PolyDecompBayazitPtr&)>& onPiece,
                                        int& budget) {
    const int n = static_cast<int>(points.size());
    // An outline that is too small or comes after the budget has run out is dropped without a
    // call.
    if (n < 3 || budget <= 0) return;
    --budget;

    int i = 0;
    while (i < n && !isReflex(i)) ++i;
    if (i == n) {
        // Hands over this very object, not a copy, so it must already be owned by a shared_ptr, as
        // the pieces from polyFromRange are.
        onPiece(std::static_pointer_cast<PolyDecompBayazit>(shared_from_this()));
        return;
    }

    double lowerDist = kFar, upperDist = kFar;
    int lowerIndex = 0, upperIndex = 0;
    fw::PointPtr lowerHit, upperHit;
    for (int j = 0; j < n; ++j) {
        // Where the edge into i, extended, meets the outline.
        if (left(at(i - 1), at(i), at(j)) && rightOn(at(i - 1), at(i), at(j - 1))) {
            fw::PointPtr p = getIntersection(at(i - 1), at(i), at(j), at(j - 1));
            // getIntersection works on unbounded lines, so this test keeps crossings ahead of
            // vertex i and rejects those behind it.
            if (p && right(at(i + 1), at(i), p)) {
                double d = sqdist(at(i), p);
                if (d < lowerDist) {
                    lowerDist = d;
                    lowerHit = p;
                    // The edge hit runs from j - 1 to j, so this is the first vertex past the hit.
                    lowerIndex = j;
                }
            }
        }
        // Where the edge out of i, extended backwards, meets the outline.
        if (left(at(i + 1), at(i), at(j + 1)) && rightOn(at(i + 1), at(i), at(j))) {
            fw::PointPtr p = getIntersection(at(i + 1), at(i), at(j), at(j + 1));
            if (p && left(at(i - 1), at(i), p)) {
                double d = sqdist(at(i), p);
                if (d < upperDist) {
                    upperDist = d;
                    upperHit = p;
                    // Here the edge runs from j to j + 1, so this is the last vertex before the
                    // hit. The candidates for a cut lie from lowerIndex to upperIndex.
                    upperIndex = j;
                }
            }
        }
    }

    PolyDecompBayazitPtr lowerPiece, upperPiece;
    // If both hits are on the edge from 4 to 5, lowerIndex is 5 and upperIndex 4. With 6 points
    // the closing edge gives 0 and 5, which the modulo also matches.
    if (lowerIndex == (upperIndex + 1) % n) {
        // Both extensions hit one edge and no vertex lies between them: cut
        // to a new point halfway between the hits. A missing hit means the
        // outline is not simple; it yields nothing more.
        if (!lowerHit || !upperHit) return;
        auto s = std::make_shared<fw::Point>((lowerHit->x + upperHit->x) * 0.5, (lowerHit->y + upperHit->y) * 0.5);
        lowerPiece = polyFromRange(i, upperIndex);
        // Added at the end, the new point closes the lower piece from upperIndex back to i, and
        // the upper piece from i back to lowerIndex.
        lowerPiece->points.push_back(s);
        upperPiece = polyFromRange(lowerIndex, i);
        upperPiece->points.push_back(s);
    } else {
        // Lets the loop run past the end: with 8 points, 6 to 1 becomes 6 to 9. at wraps the
        // index, and j % n turns 9 back into 1.
        if (upperIndex < lowerIndex) upperIndex += n;
        double closestDist = kFar;
        int closestIndex = 0;
        for (int j = lowerIndex; j <= upperIndex; ++j) {
            // Accepts only vertices between the two extensions. A cut to one of them leaves no
            // reflex angle at i in either half.
            if (leftOn(at(i - 1), at(i), at(j)) && rightOn(at(i + 1), at(i), at(j))) {
                double d = sqdist(at(i), at(j));
                if (d < closestDist) {
                    closestDist = d;
                    closestIndex = j % n;
                }
            }
        }
        lowerPiece = polyFromRange(i, closestIndex);
        upperPiece = polyFromRange(closestIndex, i);
    }

    // Sizes are compared after normalising, and equal sizes take the upper piece first. This order
    // decides the order of the onPiece calls.
    if (lowerPiece->points.size() < upperPiece->points.size()) {
        lowerPiece->decomposeWithin(onPiece, budget);
        upperPiece->decomposeWithin(onPiece, budget);
    } else {
        upperPiece->decomposeWithin(onPiece, budget);
        lowerPiece->decomposeWithin(onPiece, budget);
    }
}

namespace {
// The cast selects the decompose overload that takes a script function. The std::function form
// stays for C++ callers.
const bool registered =
    rt::ClassBuilder<PolyDecompBayazit>("com.tessary.utils.PolyDecompBayazit")
        .constructor<rt::ArrayPtr>()
        .method<&PolyDecompBayazit::get_points>("get_points")
        .method<&PolyDecompBayazit::set_points>("set_points")
        .method<&PolyDecompBayazit::at>("at")
        .method<&PolyDecompBayazit::isReflex>("isReflex")
        .method<&PolyDecompBayazit::polyFromRange>("polyFromRange")
        .method<&PolyDecompBayazit::combineClosePoints>("combineClosePoints")
        .method<&PolyDecompBayazit::combineColinearPoints>("combineColinearPoints")
        .method<&PolyDecompBayazit::makeCCW>("makeCCW")
        .method<static_cast<void (PolyDecompBayazit::*)(const rt::FunctionPtr&)>(&PolyDecompBayazit::decompose)>(
            "decompose")
        .staticMethod<&PolyDecompBayazit::area>("area")
        .staticMethod<&PolyDecompBayazit::left>("left")
        .staticMethod<&PolyDecompBayazit::leftOn>("leftOn")
        .staticMethod<&PolyDecompBayazit::right>("right")
        .staticMethod<&PolyDecompBayazit::rightOn>("rightOn")
        .staticMethod<&PolyDecompBayazit::sqdist>("sqdist")
        .staticMethod<&PolyDecompBayazit::getIntersection>("getIntersection")
        .done();
}  // namespace

}  // namespace com::tessary::utils
