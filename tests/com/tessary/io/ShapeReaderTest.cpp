// Shapes in physics units: polygon centring and winding, circle centres,
// wireframe outlines, and polygons Box2D would refuse.

#include "com/tessary/io/ShapeReader.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

namespace shape_reader_test {

using com::tessary::io::ShapeReader;
using Points = std::vector<ShapeReader::Point>;

namespace {

// Each case pairs a vertex list with the verdict CheckVertexDirection must give, judged by the
// cross product of consecutive edges. For (0,0), (10,0), (10,10) it is 10*10 - 0*0 = 100,
// positive, so the order is right; swapping the last two points gives -100 and a false result.
// Lists with no turn at all, collinear or of two points, count as right.
TEST(ShapeReaderTest, WindingIsDecidedByTheFirstTurn) {
    struct Case {
        std::vector<b2Vec2> v;
        bool right;
    };
    // The fourth case shows that a zero turn settles nothing: its first three points are
    // collinear, and the verdict comes from the next turn, 5*(-10) - 0*0 = -50.
    std::vector<Case> cases = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},
        {{{0, 0}, {10, 10}, {10, 0}}, false},
        {{{0, 0}, {5, 5}, {10, 10}}, true},                 // collinear
        {{{0, 0}, {5, 0}, {10, 0}, {10, -10}}, false},      // first turns 0, then wrong
        {{{0, 0}, {1, 1}}, true},
    };
    for (auto& c : cases) EXPECT_EQ(ShapeReader::CheckVertexDirection(c.v), c.right);

    std::vector<b2Vec2> wrong = {{0, 0}, {10, 10}, {10, 0}};
    // A false result reports the order as found, not as left: the vector is reversed in place by
    // the same call. The list becomes (10,0), (10,10), (0,0), whose turn is +100, so the second
    // call returns true.
    EXPECT_FALSE(ShapeReader::EnsureCorrectVertexDirection(wrong));
    EXPECT_EQ(wrong[0].x, 10);
    EXPECT_EQ(wrong[2].x, 0);
    EXPECT_TRUE(ShapeReader::CheckVertexDirection(wrong));
    EXPECT_TRUE(ShapeReader::EnsureCorrectVertexDirection(wrong));
}

TEST(ShapeReaderTest, PolygonIsCentredOnTheFrameWithTruncatedOffsets) {
    Points square = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    // Points are in pixels, and ten pixels make one physics unit. Half of the 32-pixel frame is
    // subtracted first, so corner 0 becomes -16 and then -1.6, and corner 32 becomes 1.6.
    auto p = ShapeReader::createPolygon("TdxPolygon", square, 32, 32).polygon;
    ASSERT_TRUE(p);
    ASSERT_EQ(p->m_count, 4);
    for (int i = 0; i < 4; ++i) {
        // Comparing absolute values leaves the vertex order open, since Box2D's hull building may
        // start at another corner than the input did.
        EXPECT_NEAR(std::abs(p->m_vertices[i].x), 1.6, 1e-6);
        EXPECT_NEAR(std::abs(p->m_vertices[i].y), 1.6, 1e-6);
    }
    // Width 33: the offset is -16, so x runs from -1.6 to 1.6.
    auto q = ShapeReader::createPolygon("TdxPolyRegion", square, 33, 32).polygon;
    ASSERT_TRUE(q);
    // Both start values lie far outside the expected range of about -1.6 to 1.6, so the first
    // vertex replaces them.
    float lo = 100, hi = -100;
    for (int i = 0; i < q->m_count; ++i) {
        lo = std::min(lo, q->m_vertices[i].x);
        hi = std::max(hi, q->m_vertices[i].x);
    }
    EXPECT_NEAR(lo, -1.6, 1e-6);
    EXPECT_NEAR(hi, 1.6, 1e-6);
    // A type name that is not one of the polygon or wireframe kinds fills neither member of the
    // result, even though the points themselves are valid.
    EXPECT_FALSE(ShapeReader::createPolygon("TdxCircle", square, 32, 32).polygon);
    EXPECT_FALSE(ShapeReader::createPolygon("TdxCircle", square, 32, 32).wireframe);
}

TEST(ShapeReaderTest, PolygonsBox2DWouldRefuseAreTracedAndNotMade) {
    rt::TraceCapture traces;
    // Nine vertices is one more than Box2D's limit of eight per polygon; the step 0.698 is about a
    // ninth of a full turn.
    Points nine;
    for (int i = 0; i < 9; ++i) nine.push_back({10 * std::cos(i * 0.698), 10 * std::sin(i * 0.698)});
    // The other three inputs have no area to enclose: points on one line, one point repeated four
    // times, and fewer than three points.
    Points line = {{0, 0}, {10, 10}, {20, 20}};
    Points point = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    Points two = {{0, 0}, {10, 0}};
    for (auto* pts : {&nine, &line, &point, &two}) {
        // Clearing per shape makes the count below mean exactly one trace for this shape, not a
        // running total.
        traces.clear();
        EXPECT_FALSE(ShapeReader::createPolygon("TdxPolygon", *pts).polygon);
        EXPECT_EQ(traces.lines().size(), 1u);
    }
    // Box2D's hull walk cannot close over these (points near 1 beside
    // points near 1e31): it would assert, so the shape is skipped.
    traces.clear();
    EXPECT_FALSE(ShapeReader::makePolygon({{-1.55f, -1.55f}, {1.55f, -2.49696207f}, {2.27586462e29f, 2.22747281e23f}, {1.53021091e31f, 2.19124095e29f}}));
    EXPECT_EQ(traces.lines().size(), 1u);
    // Eight vertices sit exactly on the limit and must still be accepted.
    Points eight;
    for (int i = 0; i < 8; ++i) eight.push_back({10 * std::cos(i * 0.785), 10 * std::sin(i * 0.785)});
    EXPECT_TRUE(ShapeReader::createPolygon("TdxPolygon", eight).polygon);
}

TEST(ShapeReaderTest, CircleCentreIsRelativeToTheFrame) {
    // The given position is the corner of the circle's bounding box, so the centre is position +
    // radius - half the frame. Here that is 0 + 8 - 8 = 0; in the second case it is 4 + 8 - 16 =
    // -4 pixels, or -0.4 units.
    auto a = ShapeReader::createCircle(8, 0, 0, 16, 16);
    EXPECT_NEAR(a->m_radius, 0.8, 1e-6);
    EXPECT_NEAR(a->m_p.x, 0, 1e-6);
    EXPECT_NEAR(a->m_p.y, 0, 1e-6);
    auto b = ShapeReader::createCircle(8, 4, 4, 32, 32);
    EXPECT_NEAR(b->m_p.x, -0.4, 1e-6);
    EXPECT_NEAR(b->m_p.y, -0.4, 1e-6);
}

TEST(ShapeReaderTest, WireframeOfFourPointsIsAClosedOutlineOfFourEdges) {
    Points pts = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    auto w = ShapeReader::createPolygon("TdxWireframe", pts).wireframe;
    ASSERT_TRUE(w);
    // Unlike polygons, wireframes are scaled but not centred: the corner at (0,0) stays there and
    // 100 pixels become 10 units.
    EXPECT_NEAR(w->width, 10, 1e-6);
    EXPECT_NEAR(w->height, 5, 1e-6);
    ASSERT_EQ(w->edges.size(), 4u);
    std::vector<b2Vec2> v = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& e = *w->edges[k];
        EXPECT_EQ(e.m_vertex1, v[k % 4]);
        EXPECT_EQ(e.m_vertex2, v[(k + 1) % 4]);
        // The neighbours wrap round the outline. For k = 0 the edge runs from (0,0) to (10,0),
        // with (0,5) before it and (10,5) after it.
        EXPECT_EQ(e.m_vertex0, v[(k + 3) % 4]);
        EXPECT_EQ(e.m_vertex3, v[(k + 2) % 4]);
        EXPECT_FALSE(e.m_oneSided);
    }
    // An empty point list still yields a wireframe object, with no edges, so callers get no null
    // here.
    EXPECT_TRUE(ShapeReader::createPolygon("TdxWireframe", {}).wireframe->edges.empty());
}

TEST(ShapeReaderTest, ExtentsAreBoundedByTheirStartValues) {
    // The results fit a minimum that starts at 10000000 and a maximum that starts at 0, hence 0 -
    // 10000000 for an empty list. With x from -3 to -1 the maximum stays 0, giving 0 - (-3) = 3
    // instead of 2.
    EXPECT_EQ(ShapeReader::getWidth({}), -10000000);
    EXPECT_EQ(ShapeReader::getWidth({{-3, 0}, {-1, 0}}), 3);  // measured from 0
    EXPECT_EQ(ShapeReader::getHeight({{0, 2}, {0, 7}}), 5);
}

}  // namespace

}  // namespace shape_reader_test
