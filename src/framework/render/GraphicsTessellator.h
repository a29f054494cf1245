#pragma once
// Turns a Graphics command list into triangles in the shape's own space.
// Fills use the even-odd rule over all their sub-paths (so overlapping
// parts cancel), cut into horizontal slabs between every vertex and
// crossing: each slab then splits into trapezoids. No stencil is needed.
// Strokes become quads with round joins and caps, drawn over their fill.

#include "framework/display/DisplayObject.h"
#include "framework/display/Graphics.h"

#include <memory>
#include <vector>

namespace fw {

struct GraphicsMesh {
    std::shared_ptr<const GraphicsFill> fill;
    // x, y pairs, three vertices a triangle.
    std::vector<float> xy;
};

struct TessellatedGraphics {
    std::vector<GraphicsMesh> meshes;
    Bounds fillBounds;
    Bounds strokeBounds;
};

class GraphicsTessellator {
public:
    struct P {
        double x, y;
    };

    static TessellatedGraphics tessellate(const std::vector<GraphicsCommand>& commands);
    // Even-odd triangles of closed polygons.
    static void fillPolygons(const std::vector<std::vector<P>>& polygons, std::vector<float>& out);
    // A polyline of `thickness`, round joins and caps.
    static void strokePolyline(const std::vector<P>& points, double thickness, std::vector<float>& out);
};

}  // namespace fw
