/*
 * Converts pixel points into Box2D circles, polygons and edge outlines in physics units. Polygon
 * points are shifted to the frame's centre, scaled and put in the accepted winding, and
 * makePolygon builds the shape only once its own hull test and a rehearsal of Box2D's steps have
 * both succeeded. Wireframe points skip the shift and that screening, and become one edge a side.
 * The functions keep no state of their own; the scale is read from Engine::physicsScale on every
 * conversion.
 */
#include "com/tessary/io/ShapeReader.h"

#include "com/tessary/Engine.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "runtime/Trace.h"
#include "tdx/io/TdxList.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::io {

namespace {
constexpr const char* kClass = "com.tessary.io.ShapeReader";

// Twice the signed area of the triangle o, a, b: above 0 for one turn, below 0 for the other, 0
// when collinear. The differences are taken in doubles so that float rounding does not decide the
// sign.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// The convex hull of the points, collinear points left out.
std::vector<b2Vec2> hull(std::vector<b2Vec2> p) {
    // Sorting by x, then y, lets one pass forwards build one chain of the hull and one pass
    // backwards the other. In both, a point is popped when the next one makes no strictly positive
    // turn there, which is how collinear points drop out.
    std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> h(2 * p.size(), b2Vec2(0, 0));
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The bound t keeps this pass from popping points of the finished first chain.
    for (std::size_t i = p.size(), t = k + 1; i-- > 1;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The backward pass ends on the starting point again, so the last entry is dropped. One point
    // gives an empty hull, two distinct points give two, and the caller refuses both as having no
    // area.
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}
// Box2D's own steps of b2PolygonShape::Set and of the mass it computes, in
// its float arithmetic: whether they hold for these points. Its hull walk
// asserts when rounding keeps it from closing in eight vertices (points
// near 1e31 apart from points near 1), and its centroid needs an area.
bool box2dHolds(const std::vector<b2Vec2>& vertices) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> ps;
    for (const auto& v : vertices)
        if (std::none_of(ps.begin(), ps.end(), [&](const b2Vec2& q) { return b2DistanceSquared(v, q) < weld * weld; })) ps.push_back(v);
    const int n = static_cast<int>(ps.size());
    if (n < 3) return false;
    // The walk starts from the point with the greatest x, the smaller y deciding a tie, as that
    // one is certain to be on the hull.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[static_cast<std::size_t>(i)].x;
        if (x > x0 || (x == x0 && ps[static_cast<std::size_t>(i)].y < ps[static_cast<std::size_t>(i0)].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<b2Vec2> hull;
    for (int ih = i0;;) {
        // A ninth vertex means the walk has not closed within Box2D's limit of eight; giving up
        // here also ends a walk that would never come back to i0.
        if (hull.size() >= static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
        const b2Vec2 at = ps[static_cast<std::size_t>(ih)];
        hull.push_back(at);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate may not be the current point itself, as r would be zero and every
            // cross product with it 0.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[static_cast<std::size_t>(ie)] - at;
            const b2Vec2 v = ps[static_cast<std::size_t>(j)] - at;
            const float c = b2Cross(r, v);
            // A negative cross product puts j outside the line from the current point to the
            // candidate, so j takes over. On a tie the farther point wins, which leaves points in
            // the middle of a side out of the hull.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    const std::size_t m = hull.size();
    if (m < 3) return false;
    float area = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const b2Vec2 edge = hull[(i + 1) % m] - hull[i];
        // Written as a negated "greater than" so that a length that is not a number is refused
        // along with one that is too short.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
        const b2Vec2 e1 = hull[i] - hull[0];
        const b2Vec2 e2 = hull[(i + 1) % m] - hull[0];
        area += 0.5f * b2Cross(e1, e2);
    }
    // An area that is not a number fails the first test; an infinite one passes it and is caught
    // by the second.
    return area > b2_epsilon && std::isfinite(area);
}
}  // namespace

double ShapeReader::toPhysicalUnits(double pixels) { return pixels / Engine::physicsScale; }

ShapeReader::Point ShapeReader::readPoint(tdx::shape::TdxPoint& view) { return Point{view.getX(), view.getY()}; }

std::vector<ShapeReader::Point> ShapeReader::readPoints(::tdx::io::TdxList& list) {
    std::vector<Point> points;
    int n = list.length();
    // A negative length would turn into a huge size_t, so it is raised to 0 for reserve; the loop
    // then reads nothing.
    points.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) points.push_back(readPoint(list.next<tdx::shape::TdxPoint>()));
    return points;
}

double ShapeReader::winding(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - b.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - b.x);
}

// The first turn that is not zero decides for the whole outline, which holds for convex ones,
// where all turns agree. (0,0), (1,0), (1,1) gives 1 and is accepted; the same points backwards
// give -1. Fewer than three vertices, or only straight runs, count as correct.
bool ShapeReader::CheckVertexDirection(const std::vector<b2Vec2>& v) {
    if (v.size() <= 2) return true;
    double w = 0;
    for (std::size_t i = 0; w == 0 && i < v.size() - 2; ++i) w = winding(v[i], v[i + 1], v[i + 2]);
    return !(w < 0);
}

void ShapeReader::ReverseVertices(std::vector<b2Vec2>& v) { std::reverse(v.begin(), v.end()); }

// The result tells whether the order was already right; after a false the vertices have been
// reversed and are right too.
bool ShapeReader::EnsureCorrectVertexDirection(std::vector<b2Vec2>& v) {
    if (CheckVertexDirection(v)) return true;
    ReverseVertices(v);
    return false;
}

std::shared_ptr<b2CircleShape> ShapeReader::createCircle(double radius, double x, double y, double width,
                                                          double height) {
    auto c = std::make_shared<b2CircleShape>();
    c->m_radius = static_cast<float>(toPhysicalUnits(radius));
    // This works out as x + radius - width / 2. With radius 10, x 0 and width 100 the centre lies
    // at -40 pixels: 10 from the frame's left edge, 40 left of its middle.
    c->m_p.Set(static_cast<float>(toPhysicalUnits(x - (width - 2 * radius) * 0.5)),
               static_cast<float>(toPhysicalUnits(y - (height - 2 * radius) * 0.5)));
    return c;
}

std::shared_ptr<b2PolygonShape> ShapeReader::makePolygon(const std::vector<b2Vec2>& vertices) {
    int n = static_cast<int>(vertices.size());
    // The limit applies to the vertices as given, before welding, because Set is handed this same
    // count and asserts on it.
    if (n > b2_maxPolygonVertices) {
        RT_TRACE(kClass, "Polygon with " + std::to_string(n) + " vertices is over the physics limit of " +
                             std::to_string(b2_maxPolygonVertices) + "; shape skipped.");
        return nullptr;
    }
    // Box2D welds vertices closer than half the linear slop and needs a
    // hull of three or more with an area; it asserts otherwise.
    std::vector<b2Vec2> welded;
    const float weld = 0.5f * b2_linearSlop;
    for (const auto& p : vertices) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            RT_TRACE(kClass, std::string("Polygon with a vertex that is not a number; shape skipped."));
            return nullptr;
        }
        bool unique = std::none_of(welded.begin(), welded.end(),
                                   [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
        if (unique) welded.push_back(p);
    }
    auto h = hull(welded);
    double area = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const auto& a = h[i];
        const auto& b = h[(i + 1) % h.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // The sum above is twice the area, so a unit square adds up to 2 and is halved to 1. Requiring
    // four times b2_epsilon keeps a margin over the single epsilon that box2dHolds asks for in
    // float arithmetic.
    if (h.size() < 3 || area * 0.5 <= 4 * b2_epsilon) {
        RT_TRACE(kClass, "Polygon with " + std::to_string(n) + " vertices has no area; shape skipped.");
        return nullptr;
    }
    // Takes the unwelded vertices, the same ones Set gets below, so that the rehearsal covers what
    // Box2D will really do with them.
    if (!box2dHolds(vertices)) {
        RT_TRACE(kClass, "Polygon with " + std::to_string(n) + " vertices is beyond what the physics can hold; shape skipped.");
        return nullptr;
    }
    auto shape = std::make_shared<b2PolygonShape>();
    shape->Set(vertices.data(), n);
    return shape;
}

ShapeReader::Polygon ShapeReader::createPolygon(const std::string& typeName, const std::vector<Point>& points,
                                                int width, int height) {
    Polygon result;
    // The cast drops the half pixel of an odd size: a width of 5 shifts the points by -2, not
    // -2.5.
    int offX = static_cast<int>(-width * 0.5);
    int offY = static_cast<int>(-height * 0.5);
    if (typeName == "TdxPolygon" || typeName == "TdxPolyRegion") {
        std::vector<b2Vec2> vertices;
        vertices.reserve(points.size());
        for (const auto& p : points)
            vertices.emplace_back(static_cast<float>(toPhysicalUnits(p.x + offX)),
                                  static_cast<float>(toPhysicalUnits(p.y + offY)));
        // Reversing changes only the order, so the outline itself stays the same.
        if (!CheckVertexDirection(vertices)) ReverseVertices(vertices);
        result.polygon = makePolygon(vertices);
    } else if (typeName == "TdxWireframe") {
        std::vector<b2Vec2> vertices;
        vertices.reserve(points.size());
        for (const auto& p : points)
            vertices.emplace_back(static_cast<float>(toPhysicalUnits(p.x)), static_cast<float>(toPhysicalUnits(p.y)));
        auto outline = std::make_shared<WireframeOutline>();
        outline->width = getWidth(vertices);
        outline->height = getHeight(vertices);
        std::size_t n = vertices.size();
        // One edge a side, the last closing the outline. A repeat of the
        // first edge would make every contact on it twice (a landing there
        // was heard twice).
        for (std::size_t k = 0; n >= 2 && k < n; ++k) {
            const auto& v1 = vertices[k % n];
            const auto& v2 = vertices[(k + 1) % n];
            // Edges shorter than the linear slop are left out, so the outline may hold fewer edges
            // than vertices.
            if (b2DistanceSquared(v1, v2) < b2_linearSlop * b2_linearSlop) {
                RT_TRACE(kClass, "Wireframe edge " + std::to_string(k) + " has no length; edge skipped.");
                continue;
            }
            auto e = std::make_shared<b2EdgeShape>();
            e->SetTwoSided(v1, v2);
            // The neighbours on either side of the edge, wrapping round: with four vertices, edge
            // 0 gets vertices 3 and 2.
            e->m_vertex0 = vertices[(k + n - 1) % n];
            e->m_vertex3 = vertices[(k + 2) % n];
            outline->edges.push_back(e);
        }
        result.wireframe = outline;
    }
    return result;
}

double ShapeReader::getWidth(const std::vector<b2Vec2>& v) {
    double hi = 0, lo = 10000000;
    for (const auto& p : v) {
        lo = std::min(lo, static_cast<double>(p.x));
        hi = std::max(hi, static_cast<double>(p.x));
    }
    return hi - lo;
}

double ShapeReader::getHeight(const std::vector<b2Vec2>& v) {
    double hi = 0, lo = 10000000;
    for (const auto& p : v) {
        lo = std::min(lo, static_cast<double>(p.y));
        hi = std::max(hi, static_cast<double>(p.y));
    }
    return hi - lo;
}

}  // namespace com::tessary::io
