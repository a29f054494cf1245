/*
 * Keeps an image as rows of ARGB words with straight alpha, and edits, draws, decodes and encodes
 * it. The newest content is either in pixels_ or, after a GPU render, in a texture; gpuAhead_ then
 * names the renderer to fetch it from. CPU edits therefore follow one order: check that the image
 * is readable, call syncPixels, write, then touch to mark the change. Drawing goes the other way,
 * building a draw list for the offscreen renderer. Decoded pictures are also counted in a shared
 * total, which limits how much further decoding may take.
 */
#include "framework/display/BitmapData.h"

#include "framework/app/ProcessStop.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObject.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "framework/geom/ColorTransform.h"
#include "framework/geom/Matrix.h"
#include "framework/gl/RenderContext.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/OffscreenRenderer.h"
#include "framework/system/FileSystem.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

#include <png.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace fw {

namespace {

// Ids start at 1, so 0 is never handed out. The counter has no lock, so images have to be made on
// one thread.
std::uint64_t nextId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// The overlap of a w×h source rectangle at (sx, sy) copied to (dx, dy),
// clipped to both images.
struct CopyArea {
    int sx, sy, dx, dy, w, h;
    // Rectangles that miss each other leave a zero or negative size, so callers test this before
    // they use the area.
    bool empty() const { return w <= 0 || h <= 0; }
};

// A null rect means the whole source and a null dest means (0, 0). Cutting one side moves the
// other by the same amount, so pixels stay paired. With both images 20 wide, a rect at x -2, 10
// wide, copied to x -3 first becomes sx 0, dx -1, w 8, then sx 1, dx 0, w 7: source columns 1 to 7
// land on 0 to 6.
CopyArea clipCopy(const Rectangle* rect, int srcW, int srcH, int dstW, int dstH, const Point* dest) {
    int sx = rect ? static_cast<int>(std::floor(rect->x)) : 0;
    int sy = rect ? static_cast<int>(std::floor(rect->y)) : 0;
    int w = rect ? static_cast<int>(std::floor(rect->width)) : srcW;
    int h = rect ? static_cast<int>(std::floor(rect->height)) : srcH;
    int dx = dest ? static_cast<int>(std::floor(dest->x)) : 0;
    int dy = dest ? static_cast<int>(std::floor(dest->y)) : 0;
    // Clip against the source.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // The left and top cuts come first, so sx and sy are no longer negative when the room to the
    // right and below is measured.
    w = std::min(w, srcW - sx);
    h = std::min(h, srcH - sy);
    // Clip against the destination.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, dstW - dx);
    h = std::min(h, dstH - dy);
    return {sx, sy, dx, dy, w, h};
}

// Blends one straight-alpha pixel over another and gives a straight-alpha result, in integers
// throughout.
std::uint32_t sourceOver(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t sa = src >> 24;
    // Besides saving work, these two exits keep the division below defined: from here on sa is at
    // least 1, so outA255 is at least 255.
    if (sa == 255) return src;
    if (sa == 0) return dst;
    std::uint32_t da = dst >> 24;
    // Straight colour: out = (s·sa + d·da·(1 - sa)) / outA, in 0-255 steps.
    std::uint32_t dw = da * (255 - sa);  // scaled by 255
    // Alpha scaled by 255. For sa 128 over an opaque pixel, dw is 255 * 127 = 32385 and the sum
    // 32640 + 32385 = 65025, which is 255 * 255, so the result is opaque again.
    std::uint32_t outA255 = sa * 255 + dw;
    auto ch = [&](int shift) {
        std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Adding half the divisor rounds to the nearest step. The sum stays near 255 * 65025,
        // about 16.6 million, so 32 bits are enough. White at alpha 128 over opaque black gives
        // 128.
        return (s * sa * 255 + d * dw + outA255 / 2) / outA255;
    };
    std::uint32_t outA = (outA255 + 127) / 255;
    return (outA << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// The words are compared as unsigned numbers, so the highest byte left by the mask weighs most. An
// unknown operator matches nothing.
bool passes(const std::string& op, std::uint32_t v, std::uint32_t t) {
    if (op == "==") return v == t;
    if (op == "!=") return v != t;
    if (op == "<") return v < t;
    if (op == "<=") return v <= t;
    if (op == ">") return v > t;
    if (op == ">=") return v >= t;
    return false;
}

// The position of a channel's byte in an ARGB word. Anything but a single known channel gives -1,
// which copyChannel refuses.
int channelShift(int channel) {
    switch (channel) {
        case BitmapData::RED: return 16;
        case BitmapData::GREEN: return 8;
        case BitmapData::BLUE: return 0;
        case BitmapData::ALPHA: return 24;
        default: return -1;
    }
}

// The write callback for stb_image_write: context is the output vector, and each piece is
// appended, since the encoder may deliver its data in several calls.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

// Negative sizes become 0 and give an image without pixels. The limit is tested on 64-bit values,
// because the product of two ints may not fit in an int.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent), id_(nextId()) {
    // Images the engine makes have the decoded ones' pixel limit: a size
    // grown from content numbers fails here instead of taking gigabytes.
    if (width_ > 0 && height_ > 0 && !fitsPixelLimit(static_cast<std::uint64_t>(width_), static_cast<std::uint64_t>(height_)))
        throw rt::ScriptError("Image of " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels refused: more than " +
                              std::to_string(MAX_PIXELS) + " pixels");
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fixAlpha(fillColor));
}

// The colour goes through a signed 64-bit integer because turning a negative floating-point number
// directly into an unsigned type is undefined. So -1 and 4294967295 both give 0xFFFFFFFF.
BitmapData::BitmapData(const rt::Dynamic& width, const rt::Dynamic& height, const rt::Dynamic& transparent, const rt::Dynamic& fillColor)
    : BitmapData(width.toInt(), height.toInt(), transparent.isNull() ? true : transparent.toBool(),
                 fillColor.isNull() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(static_cast<std::int64_t>(fillColor.toFloat()))) {}

RectanglePtr BitmapData::get_rect() const { return std::make_shared<Rectangle>(0, 0, width_, height_); }

int BitmapData::getPixel(int x, int y) const { return static_cast<int>(getPixel32(x, y) & 0xFFFFFF); }

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // The point is checked before syncPixels, so a read outside the image gives 0 without fetching
    // anything from the GPU.
    if (!inside(x, y)) return 0;
    syncPixels();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (!inside(x, y)) return;
    syncPixels();
    auto& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // The pixel's alpha stays as it was and the top byte of rgb is ignored, so a fully transparent
    // pixel stays invisible.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    touch();
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!inside(x, y)) return;
    syncPixels();
    pixels_[static_cast<std::size_t>(y) * width_ + x] = fixAlpha(argb);
    touch();
}

void BitmapData::fillRect(const RectanglePtr& rect, std::uint32_t argb) {
    if (!readable_ || !rect) return;
    syncPixels();
    int x0 = std::max(0, static_cast<int>(std::floor(rect->x)));
    int y0 = std::max(0, static_cast<int>(std::floor(rect->y)));
    // The far edge is floored as a sum, not the width by itself: x 0.5 with width 1.5 ends at 2
    // and fills columns 0 and 1, while clipCopy would floor that width to 1.
    int x1 = std::min(width_, static_cast<int>(std::floor(rect->x + rect->width)));
    int y1 = std::min(height_, static_cast<int>(std::floor(rect->y + rect->height)));
    std::uint32_t v = fixAlpha(argb);
    for (int y = y0; y < y1; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, std::max(0, x1 - x0), v);
    }
    touch();
}

// Takes one of two routes: without an alpha bitmap or merging, whole rows are copied; otherwise
// each pixel is masked, blended or both.
void BitmapData::copyPixels(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const BitmapDataPtr& alphaBitmap,
                            const PointPtr& alphaPoint, bool mergeAlpha) {
    if (!src || !readable_ || !src->readable_) return;
    CopyArea a = clipCopy(rect.get(), src->width_, src->height_, width_, height_, dest.get());
    if (a.empty()) return;
    // Both images are brought up to date before the snapshot and the row pointers below are taken,
    // as a read-back writes into pixels_.
    syncPixels();
    src->syncPixels();
    // Reading through a copy lets a bitmap copy onto itself.
    const std::vector<std::uint32_t> source = src.get() == this ? pixels_ : std::vector<std::uint32_t>();
    const std::vector<std::uint32_t>& sp = src.get() == this ? source : src->pixels_;
    if (!alphaBitmap && !mergeAlpha) {
        // A plain copy, row by row: only the alpha an opaque side forces.
        const bool forceOpaque = !src->transparent_ || !transparent_;
        for (int y = 0; y < a.h; ++y) {
            const std::uint32_t* from = sp.data() + static_cast<std::size_t>(a.sy + y) * src->width_ + a.sx;
            std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(a.dy + y) * width_ + a.dx;
            if (forceOpaque)
                for (int x = 0; x < a.w; ++x) to[x] = from[x] | 0xFF000000u;
            else
                std::copy_n(from, a.w, to);
        }
        touch();
        return;
    }
    // The alpha point matches the corner of the rectangle as it was asked for, so the corner
    // before clipping is needed here. With rect x 10 and alpha point x 5, source column 12 uses
    // mask column 5 + 12 - 10 = 7, however much was cut off.
    int rx = rect ? static_cast<int>(std::floor(rect->x)) : 0, ry = rect ? static_cast<int>(std::floor(rect->y)) : 0;
    int ax = alphaPoint ? static_cast<int>(std::floor(alphaPoint->x)) : 0, ay = alphaPoint ? static_cast<int>(std::floor(alphaPoint->y)) : 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            int sx = a.sx + x, sy = a.sy + y;
            std::uint32_t s = sp[static_cast<std::size_t>(sy) * src->width_ + sx];
            // The stored alpha of an opaque source is not relied on; it counts as 255.
            if (!src->transparent_) s |= 0xFF000000u;
            if (alphaBitmap) {
                // Outside the alpha bitmap getPixel32 gives 0. Such a pixel becomes fully
                // transparent, and with mergeAlpha the destination then stays as it is.
                std::uint32_t ma = alphaBitmap->getPixel32(ax + sx - rx, ay + sy - ry) >> 24;
                std::uint32_t sa = ((s >> 24) * ma + 127) / 255;
                s = (sa << 24) | (s & 0xFFFFFF);
            }
            auto& d = pixels_[static_cast<std::size_t>(a.dy + y) * width_ + a.dx + x];
            d = fixAlpha(mergeAlpha ? sourceOver(s, d) : s);
        }
    }
    touch();
}

void BitmapData::scroll(int dx, int dy) {
    if (!readable_ || (dx == 0 && dy == 0)) return;
    syncPixels();
    // Reads come from a copy, so the order of the loops cannot overwrite pixels that are still to
    // be moved.
    const std::vector<std::uint32_t> old = pixels_;
    for (int y = 0; y < height_; ++y) {
        int sy = y - dy;
        // Places whose source lies outside the image keep their old pixels; nothing is cleared.
        // Scrolling the row A B C D by dx 1 gives A A B C.
        if (sy < 0 || sy >= height_) continue;
        for (int x = 0; x < width_; ++x) {
            int sx = x - dx;
            if (sx < 0 || sx >= width_) continue;
            pixels_[static_cast<std::size_t>(y) * width_ + x] = old[static_cast<std::size_t>(sy) * width_ + sx];
        }
    }
    touch();
}

// The copy has an id and pixels of its own, so edits on one side do not reach the other.
BitmapDataPtr BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    // Without this, content that a GPU render left newer than pixels_ would be missing from the
    // copy.
    syncPixels();
    c->pixels_ = pixels_;
    // A source without CPU pixels gives a copy without them, so the flags have to follow or pixel
    // access would run into an empty vector.
    c->readable_ = readable_;
    c->disposed_ = disposed_;
    return c;
}

// Sets the pixels whose masked value passes the test to one colour and returns how many passed.
// With op "<", threshold 0x80000000 and mask 0xFF000000 it picks the pixels whose alpha is below
// 128. Those that fail are copied from the source with copySource and left alone without it.
int BitmapData::threshold(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const std::string& op,
                          std::uint32_t thresholdValue, std::uint32_t color, std::uint32_t mask, bool copySource) {
    if (!src || !readable_ || !src->readable_) return 0;
    CopyArea a = clipCopy(rect.get(), src->width_, src->height_, width_, height_, dest.get());
    if (a.empty()) return 0;
    syncPixels();
    // Taken by value so that an image can be tested against itself: writes do not change what
    // later pixels read.
    const std::vector<std::uint32_t> sp = src->pixels();
    int count = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            std::uint32_t s = sp[static_cast<std::size_t>(a.sy + y) * src->width_ + a.sx + x];
            auto& d = pixels_[static_cast<std::size_t>(a.dy + y) * width_ + a.dx + x];
            if (passes(op, s & mask, thresholdValue & mask)) {
                d = fixAlpha(color);
                ++count;
            } else if (copySource) {
                d = fixAlpha(s);
            }
        }
    }
    touch();
    return count;
}

void BitmapData::copyChannel(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, int srcChannel, int destChannel) {
    int ss = channelShift(srcChannel), ds = channelShift(destChannel);
    if (!src || ss < 0 || ds < 0 || !readable_ || !src->readable_) return;
    // An opaque image has no alpha of its own to set, so the call ends before any pixel or the
    // change mark is touched.
    if (ds == 24 && !transparent_) return;
    CopyArea a = clipCopy(rect.get(), src->width_, src->height_, width_, height_, dest.get());
    if (a.empty()) return;
    syncPixels();
    const std::vector<std::uint32_t> sp = src->pixels();
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            std::uint32_t s = sp[static_cast<std::size_t>(a.sy + y) * src->width_ + a.sx + x];
            // Makes the alpha channel of an opaque source read as 255.
            if (!src->transparent_) s |= 0xFF000000u;
            std::uint32_t v = (s >> ss) & 0xFF;
            auto& d = pixels_[static_cast<std::size_t>(a.dy + y) * width_ + a.dx + x];
            // Clears the target byte and puts the new one in; the other three stay. Copying red to
            // alpha, 0x11AA2233 gives v 0xAA and turns 0x00445566 into 0xAA445566.
            d = (d & ~(0xFFu << ds)) | (v << ds);
        }
    }
    touch();
}

void BitmapData::applyFilter(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const rt::ObjectPtr& filter) {
    if (!src || !readable_ || !src->readable_) return;
    CopyArea a = clipCopy(rect.get(), src->width_, src->height_, width_, height_, dest.get());
    if (a.empty()) return;
    // Only a ColorMatrixFilter has values to apply here; with another filter or null, cm is null
    // and the pixels are written as read.
    auto cm = std::dynamic_pointer_cast<ColorMatrixFilter>(filter);
    const auto values = cm ? cm->values() : std::array<double, 20>{};
    syncPixels();
    // A copy, so the source may be this image even when the two areas overlap.
    const std::vector<std::uint32_t> sp = src->pixels();
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            std::uint32_t s = sp[static_cast<std::size_t>(a.sy + y) * src->width_ + a.sx + x];
            if (!src->transparent_) s |= 0xFF000000u;
            pixels_[static_cast<std::size_t>(a.dy + y) * width_ + a.dx + x] = fixAlpha(cm ? ColorMatrixFilter::apply(values, s) : s);
        }
    }
    touch();
}

// Gives four bytes per pixel in the order alpha, red, green, blue, whatever the machine's byte
// order: 0x11223344 becomes 11 22 33 44. A null rect means the whole image. Only the part inside
// the image is returned, so the result can be shorter than the rectangle suggests.
std::vector<std::uint8_t> BitmapData::getPixels(const RectanglePtr& rect) const {
    std::vector<std::uint8_t> out;
    if (!readable_) return out;
    CopyArea a = clipCopy(rect.get(), width_, height_, width_, height_, nullptr);
    if (a.empty()) return out;
    syncPixels();
    out.reserve(static_cast<std::size_t>(a.w) * a.h * 4);
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            std::uint32_t p = pixels_[static_cast<std::size_t>(a.sy + y) * width_ + a.sx + x];
            out.push_back(static_cast<std::uint8_t>(p >> 24));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p));
        }
    }
    return out;
}

// Reads the byte order that getPixels writes. The bytes are laid out for the whole rectangle,
// including any part outside the image.
void BitmapData::setPixels(const RectanglePtr& rect, const std::vector<std::uint8_t>& bytes) {
    if (!readable_ || !rect) return;
    int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    int w = static_cast<int>(std::floor(rect->width)), h = static_cast<int>(std::floor(rect->height));
    syncPixels();
    std::size_t i = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // When fewer than four bytes are left the call ends, and the pixels written so far
            // stay and are marked as changed.
            if (i + 4 > bytes.size()) {
                touch();
                return;
            }
            std::uint32_t p = (std::uint32_t(bytes[i]) << 24) | (std::uint32_t(bytes[i + 1]) << 16) | (std::uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
            // Advances for pixels outside the image too, which keeps the rows aligned: with x -1
            // and width 3, the first four bytes of each row are skipped.
            i += 4;
            if (inside(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = fixAlpha(p);
        }
    }
    touch();
}

// Ends the image's life ahead of its destructor: the adopted texture, the pixels and the decoded
// count are given up, and disposed_ makes draw and getTexture refuse it. Width and height keep
// their values. A second call finds nothing left to free.
void BitmapData::dispose() {
    if (adoptedTexture_ > 0) {
        // The context is held weakly; if it is already gone there is nothing to delete the texture
        // with.
        if (auto gl = textureContext_.lock()) gl->deleteTexture(adoptedTexture_);
        adoptedTexture_ = 0;
    }
    pixels_.clear();
    // clear alone keeps the vector's memory; this asks for it to be given back.
    pixels_.shrink_to_fit();
    releaseDecoded();
    // Drops a pending read-back, which would otherwise fill pixels_ again.
    gpuAhead_ = nullptr;
    readable_ = false;
    disposed_ = true;
    touch();
}

void BitmapData::disposeSoftwareBuffer() {
    // The version stays: a texture made from these pixels is still current,
    // and one a GPU render left newer than them needs no read-back now.
    gpuAhead_ = nullptr;
    pixels_.clear();
    pixels_.shrink_to_fit();
    releaseDecoded();
    // disposed_ stays false, unlike in dispose, so getTexture still works while methods that need
    // CPU pixels do nothing or return an empty result.
    readable_ = false;
}

// Gives a texture id, or 0 when there is none to give. An adopted texture comes first, since it is
// then the image's only content; next the current offscreen renderer's upload; the given context
// is used only without such a renderer.
int BitmapData::getTexture(const std::shared_ptr<RenderContext>& gl) {
    if (disposed_) return 0;
    if (adoptedTexture_ > 0) return adoptedTexture_;
    if (OffscreenRenderer* r = OffscreenRenderer::current()) return static_cast<int>(r->uploadTexture(*this));
    // No renderer of ours: the texture is the context's own.
    if (!gl) return 0;
    adoptTexture(gl, gl->createTexture(), width_, height_);
    return adoptedTexture_;
}

// The texture replaces the CPU content: pixels, pending read-back and decoded count are dropped,
// and the image is no longer readable. It takes the size given here. dispose deletes the texture,
// so the caller must not delete it as well.
void BitmapData::adoptTexture(const std::shared_ptr<RenderContext>& gl, int texture, int width, int height) {
    adoptedTexture_ = texture;
    textureContext_ = gl;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    gpuAhead_ = nullptr;
    pixels_.clear();
    pixels_.shrink_to_fit();
    releaseDecoded();
    readable_ = false;
    touch();
}

// The change is marked before the caller writes. Use the reference at once and ask again for later
// edits: writes through one that was kept go unmarked, and a read-back may overwrite them.
std::vector<std::uint32_t>& BitmapData::mutablePixels() {
    syncPixels();
    touch();
    return pixels_;
}

const std::vector<std::uint32_t>& BitmapData::pixels() const {
    syncPixels();
    return pixels_;
}

void BitmapData::markRenderedOnGpu(OffscreenRenderer* from) {
    touch();
    // A GPU-only image has no CPU copy to go stale.
    if (readable_) gpuAhead_ = from;
}

// Brings pixels_ up to date if a GPU render is newer, and costs one test otherwise. It is const
// because the image's content stays the same and only its location changes. gpuAhead_ is a plain
// pointer, so the renderer has to be alive when this runs.
void BitmapData::syncPixels() const {
    if (!gpuAhead_) return;
    OffscreenRenderer* from = gpuAhead_;
    // Cleared before the read-back, so a call from there that comes back here returns at once
    // instead of recursing.
    gpuAhead_ = nullptr;
    from->readBack(*this, pixels_);
}

// Draws an image or a display object into this one on the GPU. The source becomes a list of
// batches; colour, blend mode and clip are then worked into those batches, and the renderer draws
// the list. Another kind of source draws nothing.
void BitmapData::draw(const rt::ObjectPtr& source, const std::shared_ptr<Matrix>& matrix, const std::shared_ptr<ColorTransform>& colorTransform,
                      const rt::Dynamic& blendMode, const RectanglePtr& clipRect, bool smoothing) {
    if (disposed_ || !source || width_ == 0 || height_ == 0) return;
    OffscreenRenderer* renderer = OffscreenRenderer::current();
    if (!renderer) {
        RT_TRACE("openfl.display.BitmapData", "BitmapData.draw needs the GL renderer; nothing drawn");
        return;
    }
    DrawList list;
    list.width = width_;
    list.height = height_;
    Matrix m = matrix ? *matrix : Matrix();
    if (auto image = std::dynamic_pointer_cast<BitmapData>(source)) {
        if (image->isDisposed() || image->width_ == 0 || image->height_ == 0) return;
        BitmapDataPtr src = image;
        // Never sample the image being drawn into.
        if (src.get() == this || colorTransform) src = image->clone();
        // The colours are changed in the clone made above, so the source image keeps its own. This
        // needs CPU pixels, hence the readable_ test.
        if (colorTransform && src->readable_) {
            for (auto& p : src->pixels_) p = colorTransform->apply(src->transparent_ ? p : (p | 0xFF000000u));
            src->touch();
        }
        double w = image->width_, h = image->height_, ox, oy;
        // Puts a corner through the matrix. Texture coordinates run from 0 to 1 over the image,
        // and vertex colour 1, 1, 1, 1 leaves its colours unchanged.
        auto v = [&](double x, double y, float u, float vv) {
            m.apply(x, y, ox, oy);
            return DrawVertex{float(ox), float(oy), u, vv, 1, 1, 1, 1};
        };
        list.setState(src, smoothing, false, BlendMode::NORMAL, nullptr);
        // The corners go round the image: top left, top right, bottom right, bottom left.
        list.addQuad(v(0, 0, 0, 0), v(w, 0, 1, 0), v(w, h, 1, 1), v(0, h, 0, 1));
    } else if (auto object = std::dynamic_pointer_cast<DisplayObject>(source)) {
        DisplayRenderer walker;
        walker.build(*object, list, &m);
        if (colorTransform) {
            // The alpha multiplier goes into red, green and blue as well, so all four fade
            // together: red multiplier 1 with alpha multiplier 0.5 halves both r and a.
            float am = static_cast<float>(colorTransform->alphaMultiplier);
            float rm = static_cast<float>(colorTransform->redMultiplier) * am, gm = static_cast<float>(colorTransform->greenMultiplier) * am,
                  bm = static_cast<float>(colorTransform->blueMultiplier) * am;
            for (auto& v : list.vertices) {
                v.r *= rm;
                v.g *= gm;
                v.b *= bm;
                v.a *= am;
            }
            if (colorTransform->hasOffsets()) {
                for (auto& b : list.batches) {
                    // Batches with a shader or a view of their own get no offsets.
                    if (b.shader || b.view) continue;
                    b.hasOffsets = true;
                    // Offsets count in steps of 255 and the batch takes fractions: 51 becomes 0.2.
                    b.offsets[0] = static_cast<float>(colorTransform->redOffset / 255.0);
                    b.offsets[1] = static_cast<float>(colorTransform->greenOffset / 255.0);
                    b.offsets[2] = static_cast<float>(colorTransform->blueOffset / 255.0);
                    b.offsets[3] = static_cast<float>(colorTransform->alphaOffset / 255.0);
                }
            }
        }
        // The object may show this very image, and sampling a texture while rendering into it is
        // undefined in OpenGL. One copy, made when first needed, serves all the batches concerned.
        std::shared_ptr<BitmapData> selfCopy;
        for (auto& b : list.batches) {
            if (b.texture.get() == this) {
                if (!selfCopy) selfCopy = clone();
                b.texture = selfCopy;
            }
        }
    } else {
        return;
    }
    int mode = BlendMode::codeOf(blendMode);
    if (!blendMode.isNull() && mode != BlendMode::NORMAL) {
        for (auto& b : list.batches) {
            // Only batches without a special mode take the requested one; parts of the object with
            // their own blend mode keep it.
            if (b.blendMode == BlendMode::NORMAL) b.blendMode = mode;
        }
    }
    if (clipRect) {
        // The start is rounded down and the end up, so pixels covered in part are included: x 1.2
        // with width 2 gives x0 1 and x1 4, which is columns 1 to 3.
        int x0 = std::max(0, static_cast<int>(std::floor(clipRect->x))), y0 = std::max(0, static_cast<int>(std::floor(clipRect->y)));
        int x1 = std::min(width_, static_cast<int>(std::ceil(clipRect->x + clipRect->width)));
        int y1 = std::min(height_, static_cast<int>(std::ceil(clipRect->y + clipRect->height)));
        for (auto& b : list.batches) {
            // A batch that has a clip is cut down to the overlap with the new one; without a clip
            // it starts from the whole image.
            ClipRect c = b.clipped ? b.clip : ClipRect{0, 0, width_, height_};
            int cx0 = std::max(c.x, x0), cy0 = std::max(c.y, y0), cx1 = std::min(c.x + c.w, x1), cy1 = std::min(c.y + c.h, y1);
            b.clipped = true;
            // An empty overlap has to become size 0 with clipped set, so that the batch shows
            // nothing rather than counting as unclipped.
            b.clip = {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
        }
    }
    renderer->drawInto(*this, list);
}

namespace {

constexpr const char* kClass = "fw.display.BitmapData";

// The decoded pictures' bytes alive now (main thread, as all pictures).
std::uint64_t decodedHeld = 0;

// Rounds up, so one byte reads "1 MB" and 1048577 bytes read "2 MB".
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Whether a picture of w x h may be decoded now; traced naming `name` when not.
bool mayDecode(std::uint64_t w, std::uint64_t h, const char* format, const std::string& name) {
    const std::string what = name + ": " + format + " image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused: ";
    if (!BitmapData::fitsPixelLimit(w, h)) {
        RT_TRACE(kClass, what + (w == 0 || h == 0 ? "it is empty" : "more than " + std::to_string(BitmapData::MAX_PIXELS) + " pixels"));
        return false;
    }
    // Four bytes per pixel: 1024 x 1024 takes 4 MB. The pixel limit has been checked by now, which
    // keeps this product small enough for 64 bits.
    const std::uint64_t bytes = w * h * 4;
    if (bytes > BitmapData::MAX_DECODED_BYTES) {
        RT_TRACE(kClass, what + megabytes(bytes) + " decoded, more than the " + megabytes(BitmapData::MAX_DECODED_BYTES) + " a picture may take");
        return false;
    }
    // Measured before any pixel memory is taken, so a refused picture leaves the held total as it
    // was.
    if (decodedHeld + bytes > BitmapData::MAX_DECODED_HELD) {
        RT_TRACE(kClass, what + megabytes(bytes) + " decoded would take the pictures held past " + megabytes(BitmapData::MAX_DECODED_HELD) +
                             " (" + megabytes(decodedHeld) + " held)");
        return false;
    }
    return true;
}

// Turns tightly packed RGBA bytes into ARGB words: 11 22 33 44 becomes 0x44112233. data must hold
// w * h * 4 bytes and still belongs to the caller.
BitmapDataPtr fromRgba(int w, int h, const unsigned char* data) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    auto& px = bd->mutablePixels();
    for (std::size_t i = 0; i < px.size(); ++i) {
        const unsigned char* p = data + i * 4;
        px[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    return bd;
}

// libpng, the reference decoder; the size is checked from the header before
// any pixel memory is taken, and the rows land in the image's own pixels
// (BGRA bytes are ARGB words on a little-endian machine), so a picture costs
// its pixels once.
BitmapDataPtr decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        RT_TRACE(kClass, name + ": PNG image unreadable: " + image.message);
        return nullptr;
    }
    if (!mayDecode(image.width, image.height, "PNG", name)) {
        // Reading has begun but will not be finished, so the decoder's state has to be freed here.
        png_image_free(&image);
        return nullptr;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    bool read = false;
    if constexpr (std::endian::native == std::endian::little) {
        image.format = PNG_FORMAT_BGRA;
        // Row stride 0 means tightly packed rows, which is how pixels_ is laid out.
        read = png_image_finish_read(&image, nullptr, bd->mutablePixels().data(), 0, nullptr) != 0;
    } else {
        image.format = PNG_FORMAT_RGBA;
        // On a big-endian machine BGRA bytes are not ARGB words, so the rows go through a
        // temporary buffer and are converted.
        std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
        read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
        if (read) bd = fromRgba(w, h, rgba.data());
    }
    if (!read) {
        RT_TRACE(kClass, name + ": PNG image unreadable: " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return bd;
}

}  // namespace

BitmapData::~BitmapData() { releaseDecoded(); }

std::uint64_t BitmapData::decodedBytesHeld() { return decodedHeld; }

// Enters the picture in the shared total. Releasing first means that a second call replaces the
// earlier count instead of adding to it.
void BitmapData::countDecoded() {
    releaseDecoded();
    decodedBytes_ = static_cast<std::uint64_t>(pixels_.size()) * 4;
    decodedHeld += decodedBytes_;
}

// Zeroing the picture's own count makes repeated calls harmless: after dispose, the destructor
// subtracts 0. The min keeps the unsigned total from wrapping below zero.
void BitmapData::releaseDecoded() {
    decodedHeld -= std::min(decodedHeld, decodedBytes_);
    decodedBytes_ = 0;
}

// Accepts JPEG as well as PNG, told apart by their first bytes and not by name, which serves only
// for the traces. Failure gives null.
BitmapDataPtr BitmapData::fromPngBytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) {
        RT_TRACE(kClass, name + ": empty, no image");
        return nullptr;
    }
    ProcessStop::checkpoint();
    BitmapDataPtr decoded;
    // png_sig_cmp gives 0 for a match. Data shorter than the 8-byte signature is compared only as
    // far as it goes; a cut-off PNG then fails in decodePng.
    if (png_sig_cmp(bytes.data(), 0, std::min<std::size_t>(bytes.size(), 8)) == 0) {
        decoded = decodePng(bytes, name);
    } else {
        // JPEG through stb_image, with the same checks first. Only JPEG: the
        // library reads other formats too, and a 21-byte PNM header asks for
        // 16 million pixels it then fills from nothing.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
        const int length = static_cast<int>(bytes.size());
        const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
        int w = 0, h = 0, n = 0;
        // Reads the size from the header without decoding, so mayDecode can refuse before the
        // pixels are allocated.
        if (!jpeg || !stbi_info_from_memory(bytes.data(), length, &w, &h, &n)) {
            RT_TRACE(kClass, name + ": no PNG or JPEG image");
            return nullptr;
        }
        if (!mayDecode(static_cast<std::uint64_t>(std::max(w, 0)), static_cast<std::uint64_t>(std::max(h, 0)), "JPEG", name)) return nullptr;
        // The last argument asks for four channels whatever the file holds, which is the layout
        // fromRgba reads.
        unsigned char* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
        if (!data) {
            RT_TRACE(kClass, name + ": JPEG image unreadable: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown fault"));
            return nullptr;
        }
        decoded = fromRgba(w, h, data);
        // fromRgba has copied the pixels, so the decoder's buffer can go.
        stbi_image_free(data);
    }
    // Only a picture that decoded enters the total; it leaves it again when its pixels are dropped
    // or it is destroyed.
    if (decoded) decoded->countDecoded();
    return decoded;
}

// An error raised while reading is traced and becomes null, so callers have one failure case to
// handle.
BitmapDataPtr BitmapData::fromFile(const std::string& path) {
    try {
        auto bytes = FileSystem::readBytes(path);
        return bytes ? fromPngBytes(*bytes, path) : nullptr;
    } catch (const rt::ScriptError& e) {
        RT_TRACE("fw.display.BitmapData", e.message());
        return nullptr;
    }
}

// Gives the image as PNG file bytes, or an empty vector when it has no CPU pixels or no area.
std::vector<std::uint8_t> BitmapData::encodePng() const {
    std::vector<std::uint8_t> out;
    if (!readable_ || width_ == 0 || height_ == 0) return out;
    syncPixels();
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        std::uint32_t p = fixAlpha(pixels_[i]);
        // The encoder wants RGBA bytes, the reverse of the packing in fromRgba: 0x44112233 becomes
        // 11 22 33 44.
        rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    stbi_write_png_to_func(&appendBytes, &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

// Its initializer registers the class, so the methods listed can be reached by name; one that is
// left out stays callable from C++ only.
static const bool registered = rt::ClassBuilder<BitmapData>("openfl.display.BitmapData")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .method<&BitmapData::get_width>("get_width")
                                   .method<&BitmapData::get_height>("get_height")
                                   .method<&BitmapData::get_transparent>("get_transparent")
                                   .method<&BitmapData::get_readable>("get_readable")
                                   .method<&BitmapData::get_rect>("get_rect")
                                   .method<&BitmapData::getPixel>("getPixel")
                                   .method<&BitmapData::getPixel32>("getPixel32")
                                   .method<&BitmapData::setPixel>("setPixel")
                                   .method<&BitmapData::setPixel32>("setPixel32")
                                   .method<&BitmapData::fillRect>("fillRect")
                                   .method<&BitmapData::copyPixels>("copyPixels")
                                   .method<&BitmapData::scroll>("scroll")
                                   .method<&BitmapData::clone>("clone")
                                   .method<&BitmapData::threshold>("threshold")
                                   .method<&BitmapData::copyChannel>("copyChannel")
                                   .method<&BitmapData::applyFilter>("applyFilter")
                                   .method<&BitmapData::draw>("draw")
                                   .method<&BitmapData::lock>("lock")
                                   .method<&BitmapData::unlock>("unlock")
                                   .method<&BitmapData::dispose>("dispose")
                                   .method<&BitmapData::disposeSoftwareBuffer>("disposeSoftwareBuffer")
                                   .method<&BitmapData::getTexture>("getTexture")
                                   .method<&BitmapData::adoptTexture>("adoptTexture")
                                   .done();

}  // namespace fw
