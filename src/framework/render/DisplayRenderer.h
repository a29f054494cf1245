#pragma once
// Walks a display tree back to front and writes what it shows into a draw
// list: graphics under children, bitmaps, tile maps in tile order. Alpha
// multiplies down the tree, a container's blend mode applies to descendants
// without their own, a scroll rectangle clips by an axis-aligned box, and
// invisible subtrees are skipped. A container whose subtree did not change
// since the list's last frame (same version, same inherited state) is
// copied from that frame instead of walked; tile maps, text, GL views and
// filtered objects change without telling, so subtrees holding them are
// always walked.

#include "framework/geom/Matrix.h"
#include "framework/render/DrawList.h"

#include <array>
#include <deque>
#include <map>
#include <typeinfo>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

class DisplayObject;
class Bitmap;
class Graphics;
class Tilemap;
class TextField;

class DisplayRenderer {
public:
    // Appends `root` and its subtree to `out` (out.width/height give the
    // target size). With `rootMatrix` the root is placed by that matrix
    // instead of its own position, scale and rotation, and its own alpha,
    // visibility and scroll rectangle are ignored, and GL views are left
    // out (drawing into an image).
    void build(DisplayObject& root, DrawList& out, const Matrix* rootMatrix = nullptr);

private:
    struct State {
        Matrix world;
        float alpha;
        int blend;
        bool clipped;
        ClipRect clip;
        std::shared_ptr<class DisplayObjectShader> shader;
    };
    void visit(DisplayObject& o, const State& parent, DrawList& out, bool isRoot, const Matrix* rootMatrix);
    void walk(DisplayObject& o, const State& parent, DrawList& out, bool isRoot, const Matrix* rootMatrix);
    // The object's own drawing and its children under state `s`.
    void drawContent(DisplayObject& o, const State& s, DrawList& out);
    void drawGraphics(const Graphics& g, const State& s, DrawList& out);
    void drawBitmap(Bitmap& b, const State& s, DrawList& out);
    void drawTilemap(Tilemap& t, const State& s, DrawList& out);
    void drawText(TextField& t, const State& s, DrawList& out);
    // Which of the drawn classes `o` is, by cast once for each class.
    enum Kind : unsigned { CONTAINER = 1, SPRITE = 2, SHAPE = 4, BITMAP = 8, TILEMAP = 16, TEXT = 32, VIEW = 64 };
    unsigned kindOf(DisplayObject& o);
    // The image to draw for `src` after the object's colour matrix filters.
    BitmapDataPtr filtered(const BitmapDataPtr& src, DisplayObject& o);

    struct FilteredEntry {
        std::weak_ptr<BitmapData> source;
        std::uint64_t version = 0;
        BitmapDataPtr image;
    };
    std::map<std::pair<std::uint64_t, std::array<double, 20>>, FilteredEntry> filterCache_;
    bool offscreen_ = false;
    // Content drawn so far that may change without a version.
    std::size_t unversioned_ = 0;
    // The children being walked, one list per depth, kept with their
    // capacity so a steady frame copies them without allocating; a deque, so
    // a deeper level added mid-walk leaves the shallower ones in place.
    std::deque<std::vector<std::shared_ptr<DisplayObject>>> held_;
    std::size_t depth_ = 0;
    std::vector<std::pair<const std::type_info*, unsigned>> kinds_;
    const std::type_info* lastType_ = nullptr;
    unsigned lastKind_ = 0;
};

}  // namespace fw
