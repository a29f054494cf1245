#pragma once
// One frame's drawing as plain data: quads in target pixels (y down)
// grouped into batches that share a texture, sampling, blend mode and clip.
// A renderer back end turns each batch into one draw call. Every four
// vertices are one quad, drawn as the triangles a b c and a c d; a lone
// triangle is a quad whose last two corners are the same.

#include "framework/display/BitmapData.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectShader.h"
#include "framework/display/OpenGLView.h"
#include "framework/geom/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

struct DrawVertex {
    float x, y;
    float u, v;
    // Premultiplied colour the texel is multiplied by.
    float r, g, b, a;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect&) const = default;
};

struct DrawBatch {
    // Null draws plain colour.
    BitmapDataPtr texture;
    bool smooth = false;
    bool repeat = false;
    int blendMode = BlendMode::NORMAL;
    bool clipped = false;
    ClipRect clip;
    // Vertices, always whole quads.
    std::size_t first = 0;
    std::size_t count = 0;
    // Colour offsets (0-1) added to the straight colour after the vertex
    // colour multiplied it, then clamped; set by an image's draw.
    bool hasOffsets = false;
    float offsets[4] = {0, 0, 0, 0};
    // Drawn through this program instead of the default one.
    DisplayObjectShaderPtr shader;
    // A view drawn by its own GL code at this point instead of triangles.
    OpenGLViewPtr view;
};

// What a subtree drew last frame and under which inherited state, so an
// unchanged subtree is copied instead of walked again.
struct KeptSubtree {
    const void* object = nullptr;  // null: not to be copied
    std::uint64_t version = 0;
    Matrix world;
    float alpha = 1;
    int blend = 0;
    bool clipped = false;
    ClipRect clip;
    const void* shader = nullptr;
    std::size_t begin = 0, end = 0;  // vertices
    std::size_t descendants = 0;  // entries after this one that lie inside it
};

class DrawList {
public:
    int width = 0, height = 0;
    // The target keeps row 0 at the bottom of GL's framebuffer (an image
    // rendered offscreen), so y is not turned over.
    bool imageTarget = false;
    std::vector<DrawVertex> vertices;
    std::vector<DrawBatch> batches;

    void clear();
    // Starts a batch unless the last one has the same state.
    void setState(const BitmapDataPtr& texture, bool smooth, bool repeat, int blendMode, const ClipRect* clip,
                  const DisplayObjectShaderPtr& shader = nullptr);
    // Joins the lone triangle before it when the two make the quad a b c d
    // (a b c then a c d), so tessellated rectangles stay one quad.
    void addTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // A view's own drawing, in order with the triangles around it.
    void addView(const OpenGLViewPtr& view);
    // Two triangles: a b c, a c d.
    void addQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
    // Whether quad `q` (its first vertex index / 4) is a lone triangle.
    bool isTriangle(std::size_t q) const;

    // Subtrees drawn this frame that a later frame may copy.
    std::vector<KeptSubtree> kept;
    // Vertices copied from the previous frame in this one.
    std::size_t copiedVertices = 0;
    // Starts the next frame: this frame's vertices, batches and kept
    // subtrees become what the next build may copy from.
    void nextFrame();
    // The previous frame's entry for `object`; null when there is none or
    // the target changed size.
    const KeptSubtree* previous(const void* object) const;
    // Appends what `k` drew last frame in its batches' states, and its kept
    // entries moved to where it now lies. False, with nothing added, when an
    // image it drew was disposed or changed size since.
    bool copyPrevious(const KeptSubtree& k);

private:
    void openBatch();
    DrawBatch pending_;
    bool hasPending_ = false;

    std::vector<DrawVertex> previousVertices_;
    std::vector<DrawBatch> previousBatches_;
    std::vector<std::pair<int, int>> previousSizes_;  // of each batch's image
    std::vector<KeptSubtree> previousKept_;
    std::unordered_map<const void*, std::size_t> previousIndex_;
    int previousWidth_ = -1, previousHeight_ = -1;
};

}  // namespace fw
