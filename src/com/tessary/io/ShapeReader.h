#pragma once
// Point and shape records to vertex lists and Box2D shapes in physics
// units, with polygon vertices in the winding the physics engine needs.

#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tdx::io {
class TdxList;
}
namespace com::tessary::io::tdx::shape {
class TdxPoint;
}

namespace com::tessary::io {

class ShapeReader {
public:
    // Pixels.
    struct Point {
        double x = 0;
        double y = 0;
    };
    // The closed outline of a wireframe: its edges and the extent of its
    // vertices, in physics units.
    struct WireframeOutline {
        std::vector<std::shared_ptr<b2EdgeShape>> edges;
        double width = 0;
        double height = 0;
    };
    // What createPolygon makes: one of the two, or neither.
    struct Polygon {
        std::shared_ptr<b2PolygonShape> polygon;
        std::shared_ptr<WireframeOutline> wireframe;
    };

    static Point readPoint(tdx::shape::TdxPoint& view);
    static std::vector<Point> readPoints(::tdx::io::TdxList& list);

    static bool CheckVertexDirection(const std::vector<b2Vec2>& v);
    static void ReverseVertices(std::vector<b2Vec2>& v);
    static bool EnsureCorrectVertexDirection(std::vector<b2Vec2>& v);
    // The turn of a, b, c; positive is clockwise on screen (y down).
    static double winding(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c);

    // (x, y): top-left of the circle's bounding square in a frame of the
    // given size (-1 when absent); the centre is relative to the frame's.
    static std::shared_ptr<b2CircleShape> createCircle(double radius, double x, double y, double width = -1,
                                                       double height = -1);
    // "TdxPolygon" / "TdxPolyRegion": a polygon centred on the frame;
    // "TdxWireframe": an outline. A polygon Box2D cannot take (too many or
    // too few distinct vertices, no area) is traced and not made.
    static Polygon createPolygon(const std::string& typeName, const std::vector<Point>& points, int width = 0,
                                 int height = 0);
    // A Box2D polygon of the vertices, or null (traced) when Box2D would
    // refuse them.
    static std::shared_ptr<b2PolygonShape> makePolygon(const std::vector<b2Vec2>& vertices);

    static double getWidth(const std::vector<b2Vec2>& v);
    static double getHeight(const std::vector<b2Vec2>& v);

    static double toPhysicalUnits(double pixels);
};

}  // namespace com::tessary::io
