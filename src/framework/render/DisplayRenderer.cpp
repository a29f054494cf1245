/*
 * Walks a display tree depth first and turns it into textured triangles in a DrawList. build()
 * starts visit(), which copies an unchanged container's output from the previous list or calls
 * walk(). walk() combines the object's matrix, alpha, blend mode, shader and clip with its
 * parent's, and drawContent() emits the object's own content before visiting its children. State
 * is passed down and copied before it is changed, so siblings do not affect each other. The
 * unversioned_ counter tells visit() when a subtree holds content whose output must not be reused.
 */
#include "framework/render/DisplayRenderer.h"

#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/DisplayObjectShader.h"
#include "framework/display/OpenGLView.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "framework/render/GraphicsTessellator.h"
#include "framework/render/OffscreenRenderer.h"
#include "framework/text/GlyphAtlas.h"
#include "framework/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace fw {

namespace {

// Only the position goes through the matrix. Colours are stored as given, so callers pass them
// already multiplied by alpha.
DrawVertex vertex(const Matrix& m, double x, double y, float u, float v, float r, float g, float b, float a) {
    double ox, oy;
    m.apply(x, y, ox, oy);
    return DrawVertex{float(ox), float(oy), u, v, r, g, b, a};
}

// Shrinks `clip` to the overlap and returns whether anything is left. {0, 0, 100, 100} with {80,
// 50, 40, 40} becomes {80, 50, 20, 40}; boxes that do not meet get a zero width or height instead
// of a negative one.
bool intersectClip(ClipRect& clip, const ClipRect& other) {
    int x0 = std::max(clip.x, other.x), y0 = std::max(clip.y, other.y);
    int x1 = std::min(clip.x + clip.w, other.x + other.w), y1 = std::min(clip.y + clip.h, other.y + other.h);
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return clip.w > 0 && clip.h > 0;
}

// The screen box of (0, 0, w, h) through `m`, on whole pixels.
ClipRect boxOf(const Matrix& m, double w, double h) {
    Bounds local;
    local.add(0, 0);
    local.add(w, h);
    Bounds b;
    b.addTransformed(local, m);
    // Each edge is rounded on its own, so boxes sharing an edge still meet: 0.4 to 10.6 becomes 0
    // to 11. A rotated rectangle yields the upright box around it.
    int x0 = static_cast<int>(std::lround(b.minX)), y0 = static_cast<int>(std::lround(b.minY));
    int x1 = static_cast<int>(std::lround(b.maxX)), y1 = static_cast<int>(std::lround(b.maxY));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Zero sizes are excluded because texture coordinates are computed by dividing by the width and
// height.
bool usable(const BitmapDataPtr& bd) { return bd && !bd->isDisposed() && bd->get_width() > 0 && bd->get_height() > 0; }

// Compares exactly, without tolerance, since copied vertices already contain this state. The clip
// rectangle counts only while clipping is on.
bool sameState(const KeptSubtree& k, const Matrix& world, float alpha, int blend, bool clipped, const ClipRect& clip, const void* shader) {
    const Matrix& m = k.world;
    return m.a == world.a && m.b == world.b && m.c == world.c && m.d == world.d && m.tx == world.tx && m.ty == world.ty && k.alpha == alpha &&
           k.blend == blend && k.clipped == clipped && (!clipped || k.clip == clip) && k.shader == shader;
}

}  // namespace

// A given `rootMatrix` marks an offscreen draw: it replaces the root's own matrix, and the root's
// visibility, alpha and scrollRect are ignored. Its blend mode, shader and filters still apply.
// Offscreen draws do not reuse or record subtrees.
void DisplayRenderer::build(DisplayObject& root, DrawList& out, const Matrix* rootMatrix) {
    // Drop filtered copies whose source is gone.
    for (auto it = filterCache_.begin(); it != filterCache_.end();) {
        it = it->second.source.expired() ? filterCache_.erase(it) : std::next(it);
    }
    offscreen_ = rootMatrix != nullptr;
    State top{Matrix(), 1.0f, BlendMode::NORMAL, false, {}, nullptr};
    visit(root, top, out, true, rootMatrix);
}

// Skips invisible objects, then decides between reuse and a fresh walk. Only containers with
// children are recorded, and only when drawing on screen; everything else goes straight to walk().
void DisplayRenderer::visit(DisplayObject& o, const State& parent, DrawList& out, bool isRoot, const Matrix* rootMatrix) {
    bool own = !(isRoot && rootMatrix);
    if (own && (!o.get_visible() || o.get_alpha() <= 0)) return;
    auto* container = offscreen_ || !(kindOf(o) & CONTAINER) ? nullptr : static_cast<DisplayObjectContainer*>(&o);
    if (!container || container->get_numChildren() == 0) {
        walk(o, parent, out, isRoot, rootMatrix);
        return;
    }
    const KeptSubtree* before = out.previous(&o);
    // The version covers the object itself, while sameState() covers what it inherits. Both must
    // match, because a moved parent changes the vertices of an unchanged child.
    if (before && before->version == o.version() &&
        sameState(*before, parent.world, parent.alpha, parent.blend, parent.clipped, parent.clip, parent.shader.get()) && out.copyPrevious(*before)) {
        return;
    }
    const std::size_t at = out.vertices.size(), entry = out.kept.size(), unversioned = unversioned_;
    // The entry is reserved before the walk so that it precedes those of its descendants. It is
    // looked up again by index afterwards, as the list may have grown and moved.
    out.kept.emplace_back();
    walk(o, parent, out, isRoot, rootMatrix);
    KeptSubtree& k = out.kept[entry];
    if (unversioned_ != unversioned) return;  // left with no object: never copied
    // The last number counts the descendants' entries: with this entry at 4 and 9 entries after
    // the walk, it is 9 - 4 - 1 = 4.
    k = KeptSubtree{&o, o.version(), parent.world, parent.alpha, parent.blend, parent.clipped, parent.clip, parent.shader.get(), at, out.vertices.size(),
                    out.kept.size() - entry - 1};
}

void DisplayRenderer::walk(DisplayObject& o, const State& parent, DrawList& out, bool isRoot, const Matrix* rootMatrix) {
    bool own = !(isRoot && rootMatrix);
    // Raising the counter stops each container being walked above this object from recording a
    // reusable entry.
    if (auto filters = o.get_filters(); filters && filters->length() > 0) ++unversioned_;

    State s = parent;
    Matrix local = own ? o.localMatrix() : *rootMatrix;
    if (own) s.alpha *= static_cast<float>(o.get_alpha());
    if (auto own = std::dynamic_pointer_cast<DisplayObjectShader>(o.get_shader())) s.shader = own;
    int code = o.blendModeCode();
    // A normal or unset mode leaves the inherited blend in place, so a parent's mode reaches its
    // children.
    if (!o.get_blendMode().isNull() && code != BlendMode::NORMAL) s.blend = code;

    const auto& sr = o.scrollRectValue();
    if (own && sr) {
        // The clip box is taken from the matrix before scrolling: the window stays where the
        // object is, and only the content moves under it.
        Matrix toTarget = local;
        toTarget.concatValue(parent.world);
        ClipRect box = boxOf(toTarget, sr->width, sr->height);
        if (s.clipped) {
            // With nothing left to show, the object and all its children are skipped.
            if (!intersectClip(s.clip, box)) return;
        } else {
            s.clipped = true;
            s.clip = box;
            if (box.w <= 0 || box.h <= 0) return;
        }
        // The shift comes before the object's own matrix, so it is in local units: with sr->x =
        // 50, content at x = 50 lands at the object's origin.
        Matrix shifted(1, 0, 0, 1, -sr->x, -sr->y);
        shifted.concatValue(local);
        local = shifted;
    }
    s.world = local;
    s.world.concatValue(parent.world);

    // Drawing into an image, a layer group is flattened on its own first, so
    // an erasing child clears only the group's pixels, not what lies under it.
    OffscreenRenderer* offscreen = OffscreenRenderer::current();
    if (offscreen_ && offscreen && code == BlendMode::LAYER && !o.get_blendMode().isNull() && out.width > 0 && out.height > 0) {
        auto layer = std::make_shared<BitmapData>(out.width, out.height, true, 0);
        DrawList inner;
        inner.width = out.width;
        inner.height = out.height;
        // Alpha and clip are left out here and applied once when the finished layer is drawn. At
        // alpha 0.5, overlapping children are drawn in full and the group is then halved as one
        // picture, so they do not show through each other.
        State flat = s;
        flat.alpha = 1;
        flat.blend = BlendMode::NORMAL;
        flat.clipped = false;
        drawContent(o, flat, inner);
        offscreen->drawInto(*layer, inner);
        float a = s.alpha;
        double w = out.width, h = out.height;
        // The layer has the target's size and its content already went through the world matrix,
        // so the quad is placed without any transform.
        Matrix id;
        out.setState(layer, false, false, BlendMode::NORMAL, s.clipped ? &s.clip : nullptr, nullptr);
        out.addQuad(vertex(id, 0, 0, 0, 0, a, a, a, a), vertex(id, w, 0, 1, 0, a, a, a, a), vertex(id, w, h, 1, 1, a, a, a, a),
                    vertex(id, 0, h, 0, 1, a, a, a, a));
        return;
    }
    drawContent(o, s, out);
}

void DisplayRenderer::drawContent(DisplayObject& o, const State& s, DrawList& out) {
    const unsigned kind = kindOf(o);
    if (kind & SPRITE) {
        drawGraphics(*static_cast<Sprite&>(o).get_graphics(), s, out);
    } else if (kind & SHAPE) {
        drawGraphics(*static_cast<Shape&>(o).get_graphics(), s, out);
    } else if (kind & BITMAP) {
        drawBitmap(static_cast<Bitmap&>(o), s, out);
    } else if (kind & TILEMAP) {
        // Tilemaps, text and views are redrawn on each build; counting them keeps the containers
        // around them from being copied.
        ++unversioned_;
        drawTilemap(static_cast<Tilemap&>(o), s, out);
    } else if (kind & TEXT) {
        ++unversioned_;
        drawText(static_cast<TextField&>(o), s, out);
    } else if (kind & VIEW) {
        ++unversioned_;
        if (!offscreen_) out.addView(std::static_pointer_cast<OpenGLView>(o.weak_from_this().lock()));
    }
    // Tested apart from the chain above, since one object can have both its own drawing and
    // children. Children come second and so lie on top.
    if (kind & CONTAINER) {
        auto* container = static_cast<DisplayObjectContainer*>(&o);
        // A child may be removed by nobody during the walk, but hold them anyway.
        if (held_.size() <= depth_) held_.emplace_back();
        auto& children = held_[depth_];
        container->forEachChild([&children](const std::shared_ptr<DisplayObject>& c) { children.push_back(c); });
        // The destructor also runs when a visit throws, so depth_ is restored. clear() drops the
        // references but keeps the list's storage for the next container at this depth.
        struct Level {
            std::size_t& depth;
            std::vector<std::shared_ptr<DisplayObject>>& held;
            ~Level() {
                held.clear();
                --depth;
            }
        } level{++depth_, children};
        for (const auto& c : children) visit(*c, s, out, false, nullptr);
    }
}

// Finds which drawing branches fit an object's dynamic type. Runs of one type are answered from
// the last result, other known types from the list, and the dynamic casts run only when a type is
// first met.
unsigned DisplayRenderer::kindOf(DisplayObject& o) {
    const std::type_info* type = &typeid(o);
    if (type == lastType_) return lastKind_;
    auto known = std::find_if(kinds_.begin(), kinds_.end(), [type](const auto& k) { return k.first == type; });
    if (known == kinds_.end()) {
        unsigned kind = 0;
        if (dynamic_cast<DisplayObjectContainer*>(&o)) kind |= CONTAINER;
        if (dynamic_cast<Sprite*>(&o)) kind |= SPRITE;
        if (dynamic_cast<Shape*>(&o)) kind |= SHAPE;
        if (dynamic_cast<Bitmap*>(&o)) kind |= BITMAP;
        if (dynamic_cast<Tilemap*>(&o)) kind |= TILEMAP;
        if (dynamic_cast<TextField*>(&o)) kind |= TEXT;
        if (dynamic_cast<OpenGLView*>(&o)) kind |= VIEW;
        known = kinds_.insert(kinds_.end(), {type, kind});
    }
    lastType_ = type;
    lastKind_ = known->second;
    return lastKind_;
}

void DisplayRenderer::drawGraphics(const Graphics& g, const State& s, DrawList& out) {
    if (g.isEmpty()) return;
    const auto& t = g.tessellated();
    for (const auto& mesh : t.meshes) {
        const GraphicsFill& f = *mesh.fill;
        BitmapDataPtr tex;
        Matrix toUv;
        float r, gr, b, a;
        if (f.type == GraphicsFill::Type::Solid) {
            // The colour is multiplied by alpha: 0xFF8000 at alpha 0.5 gives about 0.5, 0.25, 0
            // and 0.5.
            a = static_cast<float>(f.alpha) * s.alpha;
            r = ((f.color >> 16) & 0xFF) / 255.0f * a;
            gr = ((f.color >> 8) & 0xFF) / 255.0f * a;
            b = (f.color & 0xFF) / 255.0f * a;
        } else {
            if (!usable(f.bitmap)) continue;
            tex = f.bitmap;
            toUv = f.matrix;
            // The inverted fill matrix takes a shape point back to bitmap pixels, and dividing by
            // the size gives texture coordinates. With a fill scaled by 2 and a bitmap 64 wide, x
            // = 32 is pixel 16, so u = 0.25.
            toUv.invert();
            toUv.concatValue(Matrix(1.0 / tex->get_width(), 0, 0, 1.0 / tex->get_height(), 0, 0));
            r = gr = b = a = s.alpha;
        }
        out.setState(tex, f.smooth, f.repeat, s.blend, s.clipped ? &s.clip : nullptr);
        // Six numbers make one triangle, three x and y pairs; an incomplete rest is ignored.
        for (std::size_t i = 0; i + 5 < mesh.xy.size(); i += 6) {
            DrawVertex v[3];
            for (int k = 0; k < 3; ++k) {
                double lx = mesh.xy[i + 2 * k], ly = mesh.xy[i + 2 * k + 1];
                double u = 0, vv = 0;
                if (tex) toUv.apply(lx, ly, u, vv);
                v[k] = vertex(s.world, lx, ly, float(u), float(vv), r, gr, b, a);
            }
            out.addTriangle(v[0], v[1], v[2]);
        }
    }
}

void DisplayRenderer::drawBitmap(Bitmap& bmp, const State& s, DrawList& out) {
    BitmapDataPtr bd = bmp.get_bitmapData();
    if (!usable(bd)) return;
    bd = filtered(bd, bmp);
    Matrix m = s.world;
    static const std::string always = "always", automatic = "auto";
    const std::string& snap = bmp.pixelSnapping();
    // "auto" snaps only bitmaps that are neither scaled nor rotated, while "always" snaps
    // regardless. Only the offset is rounded: tx = 10.6 becomes 11.
    bool translationOnly = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    if (snap == always || (snap == automatic && translationOnly)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    double w = bd->get_width(), h = bd->get_height();
    float a = s.alpha;
    out.setState(bd, bmp.get_smoothing(), false, s.blend, s.clipped ? &s.clip : nullptr, s.shader);
    out.addQuad(vertex(m, 0, 0, 0, 0, a, a, a, a), vertex(m, w, 0, 1, 0, a, a, a, a), vertex(m, w, h, 1, 1, a, a, a, a),
                vertex(m, 0, h, 0, 1, a, a, a, a));
}

void DisplayRenderer::drawTilemap(Tilemap& map, const State& s, DrawList& out) {
    auto tileset = map.get_tileset();
    if (!tileset || !usable(tileset->get_bitmapData()) || map.get_numTiles() == 0) return;
    BitmapDataPtr bd = filtered(tileset->get_bitmapData(), map);
    // Tiles are cut at the map's own box even without an outer clip; an outer clip can only shrink
    // it.
    ClipRect clip = boxOf(s.world, map.clipWidth(), map.clipHeight());
    if (s.clipped && !intersectClip(clip, s.clip)) return;
    if (clip.w <= 0 || clip.h <= 0) return;
    out.setState(bd, map.get_smoothing(), false, s.blend, &clip);
    double iw = 1.0 / bd->get_width(), ih = 1.0 / bd->get_height();
    for (const auto& tile : map.tiles()) {
        if (!tile->visible || !tileset->hasRect(tile->id)) continue;
        const Rectangle& r = tileset->rect(tile->id);
        float a = s.alpha * static_cast<float>(std::clamp(tile->alpha, 0.0, 1.0));
        if (a <= 0) continue;
        // The order matters: a tile is scaled and rotated about its own origin, then moved to its
        // place in the map, then taken through the map's world matrix.
        Matrix m(tile->scaleX, 0, 0, tile->scaleY, 0, 0);
        if (tile->rotation != 0) m.rotate(tile->rotation * std::numbers::pi / 180.0);
        m.translate(tile->x, tile->y);
        m.concatValue(s.world);
        // Turns the tile's pixel rectangle into texture fractions: x = 32 and width 32 in an image
        // 128 wide run from 0.25 to 0.5. A filtered copy has the source's size, so the same
        // rectangles fit.
        float u0 = float(r.x * iw), v0 = float(r.y * ih), u1 = float((r.x + r.width) * iw), v1 = float((r.y + r.height) * ih);
        out.addQuad(vertex(m, 0, 0, u0, v0, a, a, a, a), vertex(m, r.width, 0, u1, v0, a, a, a, a), vertex(m, r.width, r.height, u1, v1, a, a, a, a),
                    vertex(m, 0, r.height, u0, v1, a, a, a, a));
    }
}

void DisplayRenderer::drawText(TextField& field, const State& s, DrawList& out) {
    if (field.runs().empty()) return;
    auto format = field.get_defaultTextFormat();
    auto atlas = GlyphAtlas::forSize(static_cast<int>(std::lround(format->size)));
    if (!atlas) return;
    // Divides the scale out because s.world applies it again: a width of 200 at scale 2 is 100
    // local units. The tiny minimum avoids dividing by zero.
    double boxW = field.get_width() / std::max(1e-9, std::abs(field.get_scaleX()));
    double boxH = field.get_height() / std::max(1e-9, std::abs(field.get_scaleY()));
    ClipRect clip = boxOf(s.world, boxW, boxH);
    if (s.clipped && !intersectClip(clip, s.clip)) return;
    if (clip.w <= 0 || clip.h <= 0) return;
    out.setState(atlas->image(), false, false, s.blend, &clip);
    // A two-pixel gutter as text boxes have.
    const float left = 2;
    float penX = left, baseline = 2 + atlas->ascent();
    const float lineStep = atlas->lineHeight() + static_cast<float>(format->leading);
    for (const auto& run : field.runs()) {
        // Line breaks move the pen only in multiline fields; elsewhere they are dropped and the
        // text continues on the same line.
        if (run.lineBreak) {
            if (field.get_multiline()) {
                penX = left;
                baseline += lineStep;
            }
            continue;
        }
        float a = s.alpha;
        float r = ((run.color >> 16) & 0xFF) / 255.0f * a, g = ((run.color >> 8) & 0xFF) / 255.0f * a, b = (run.color & 0xFF) / 255.0f * a;
        for (char c : run.text) {
            if (c == '\n' || c == '\r') {
                if (field.get_multiline()) {
                    penX = left;
                    baseline += lineStep;
                }
                continue;
            }
            GlyphAtlas::Quad q;
            if (!atlas->glyph(c, penX, q)) continue;
            // The quad's x values are used as they come, since glyph() was given the pen; only the
            // baseline is added here.
            out.addQuad(vertex(s.world, q.x0, baseline + q.y0, q.u0, q.v0, r, g, b, a), vertex(s.world, q.x1, baseline + q.y0, q.u1, q.v0, r, g, b, a),
                        vertex(s.world, q.x1, baseline + q.y1, q.u1, q.v1, r, g, b, a), vertex(s.world, q.x0, baseline + q.y1, q.u0, q.v1, r, g, b, a));
        }
    }
}

// Returns a recoloured copy of the image, or the source itself when it is unreadable or no colour
// matrix filter is set. Other filter types are ignored here.
BitmapDataPtr DisplayRenderer::filtered(const BitmapDataPtr& src, DisplayObject& o) {
    auto filters = o.get_filters();
    if (!filters || filters->length() == 0 || !src->get_readable()) return src;
    std::vector<std::array<double, 20>> matrices;
    for (int i = 0; i < filters->length(); ++i) {
        if (auto f = filters->get(i).as<ColorMatrixFilter>()) matrices.push_back(f->values());
    }
    if (matrices.empty()) return src;
    // The key folds every matrix into one list of numbers.
    std::array<double, 20> key{};
    for (const auto& m : matrices) {
        // The folding depends on order: values 1 then 2 give 1 * 31 + 2 = 33, while 2 then 1 give
        // 63.
        for (std::size_t k = 0; k < 20; ++k) key[k] = key[k] * 31 + m[k];
    }
    auto& e = filterCache_[{src->id(), key}];
    // A new entry has no image and falls through to the rebuild, as does a source whose version
    // has changed since the copy was made.
    if (e.image && e.version == src->version() && !e.source.expired()) return e.image;
    auto img = std::make_shared<BitmapData>(src->get_width(), src->get_height(), true, 0);
    auto& px = img->mutablePixels();
    const auto& sp = src->pixels();
    for (std::size_t i = 0; i < px.size() && i < sp.size(); ++i) {
        // An opaque image's alpha byte is forced to 255 before the matrices read it: 0x00112233
        // becomes 0xFF112233.
        std::uint32_t p = src->get_transparent() ? sp[i] : (sp[i] | 0xFF000000u);
        // Each matrix works on the result of the one before, in filter order.
        for (const auto& m : matrices) p = ColorMatrixFilter::apply(m, p);
        px[i] = p;
    }
    // The source is held weakly, so the cache does not keep it alive and build() can drop the
    // entry once it is gone.
    e = {src, src->version(), img};
    return img;
}

}  // namespace fw
