#pragma once
// An image in memory: straight (not premultiplied) ARGB pixels, so a pixel
// written with setPixel32 reads back exactly. Every write bumps `version()`,
// which tells a renderer its texture copy is stale. A GPU render into the
// image (`draw`) goes the other way: the texture holds the newer pixels and
// the CPU copy is fetched from it only when something next reads it.

#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class BitmapData;
class ColorMatrixFilter;
class ColorTransform;
class RenderContext;
class Matrix;
class OffscreenRenderer;
using BitmapDataPtr = std::shared_ptr<BitmapData>;

class BitmapData : public rt::Object {
public:
    // Channel bits for copyChannel.
    static constexpr int RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8;

    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    // By-name construction: a missing argument takes its default above.
    BitmapData(const rt::Dynamic& width, const rt::Dynamic& height, const rt::Dynamic& transparent, const rt::Dynamic& fillColor);
    ~BitmapData() override;

    int get_width() const { return width_; }
    int get_height() const { return height_; }
    bool get_transparent() const { return transparent_; }
    // False once disposed or once the software copy is dropped. A GPU-only
    // image is still drawn, and drawn into, through its texture.
    bool get_readable() const { return readable_; }
    RectanglePtr get_rect() const;

    // RGB only; 0 outside the image.
    int getPixel(int x, int y) const;
    std::uint32_t getPixel32(int x, int y) const;
    // Keeps the pixel's alpha; outside coordinates are ignored.
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const RectanglePtr& rect, std::uint32_t argb);
    // Copies `rect` of `src` to `dest` here, clipped at every edge of both.
    // Without merging the pixels are replaced; with it they are composited
    // over, after multiplying the source alpha by `alphaBitmap` (read from
    // `alphaPoint`, (0, 0) when null) when one is given.
    void copyPixels(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const BitmapDataPtr& alphaBitmap = nullptr,
                    const PointPtr& alphaPoint = nullptr, bool mergeAlpha = false);
    // Shifts the content; uncovered pixels keep their old values.
    void scroll(int dx, int dy);
    BitmapDataPtr clone() const;
    // Pixels of `src` whose masked value passes `op` against the masked
    // threshold become `color`; others are copied when `copySource`.
    // Returns the number that passed.
    int threshold(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const std::string& op, std::uint32_t thresholdValue,
                  std::uint32_t color = 0, std::uint32_t mask = 0xFFFFFFFF, bool copySource = false);
    void copyChannel(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, int srcChannel, int destChannel);
    // Colour matrix filters only; another filter copies the pixels unchanged.
    void applyFilter(const BitmapDataPtr& src, const RectanglePtr& rect, const PointPtr& dest, const rt::ObjectPtr& filter);
    // ARGB, 4 bytes a pixel, big-endian, row after row.
    std::vector<std::uint8_t> getPixels(const RectanglePtr& rect) const;
    void setPixels(const RectanglePtr& rect, const std::vector<std::uint8_t>& bytes);
    // Renders `source` (a display object or an image) over the current
    // content at once. A display object is placed by `matrix` (identity
    // when null) instead of its own position, scale and rotation; an image
    // is sampled with `smoothing`. `colorTransform` multiplies straight
    // colour (for images its offsets apply too), `blendMode` stands in for
    // normal, and `clipRect` limits the pixels touched. Needs the GL back end.
    // The result stays in the texture until the pixels are next read.
    void draw(const rt::ObjectPtr& source, const std::shared_ptr<Matrix>& matrix = nullptr,
              const std::shared_ptr<ColorTransform>& colorTransform = nullptr, const rt::Dynamic& blendMode = rt::Dynamic(),
              const RectanglePtr& clipRect = nullptr, bool smoothing = false);
    void lock() {}
    void unlock() {}
    // Frees the pixels (and, through the version, any texture).
    void dispose();
    // Drops the software pixels; a texture made from them stays drawable.
    void disposeSoftwareBuffer();
    bool isDisposed() const { return disposed_; }

    // The image's texture on `gl`, made or uploaded again when the pixels
    // changed since.
    int getTexture(const std::shared_ptr<RenderContext>& gl);
    // Makes this a GPU-only image of the given size around a texture made
    // on `gl`: not readable, no pixels. Disposing deletes the texture.
    void adoptTexture(const std::shared_ptr<RenderContext>& gl, int texture, int width, int height);
    int adoptedTexture() const { return adoptedTexture_; }

    // Images of more pixels are refused before any memory is taken for them
    // (8192 x 8192: 256 MB of pixels), decoded or made by the engine.
    static constexpr std::uint64_t MAX_PIXELS = 8192ull * 8192ull;
    // A small file may describe a picture of many pixels: a decoded picture
    // may take at most this many bytes (4096 x 4096 pixels), and decoded
    // pictures still alive at most MAX_DECODED_HELD together.
    static constexpr std::uint64_t MAX_DECODED_BYTES = 64ull << 20;
    static constexpr std::uint64_t MAX_DECODED_HELD = 256ull << 20;
    // Whether a picture of w x h fits MAX_PIXELS (and is not empty).
    static bool fitsPixelLimit(std::uint64_t w, std::uint64_t h) { return w > 0 && h > 0 && w <= MAX_PIXELS / h; }
    // Bytes of the decoded pictures alive now.
    static std::uint64_t decodedBytesHeld();

    // PNG (or JPEG) in memory: null, with a trace naming `name` and saying
    // why, when the bytes are no image, one of more than MAX_PIXELS, one
    // over MAX_DECODED_BYTES or one that would take the decoded pictures
    // held past MAX_DECODED_HELD.
    static BitmapDataPtr fromPngBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "image");
    static BitmapDataPtr fromFile(const std::string& path);
    // The whole image as PNG.
    std::vector<std::uint8_t> encodePng() const;

    const std::vector<std::uint32_t>& pixels() const;
    // Direct write access; marks the image changed.
    std::vector<std::uint32_t>& mutablePixels();
    std::uint64_t version() const { return version_; }
    // A unique number for the life of the process, for texture caches.
    std::uint64_t id() const { return id_; }

    // For renderers: `from` just rendered into this image's texture, so the
    // CPU copy is stale until read back through it.
    void markRenderedOnGpu(OffscreenRenderer* from);
    bool cpuCopyStale() const { return gpuAhead_ != nullptr; }
    // Fetches the pixels a GPU render left in the texture, if any.
    void syncPixels() const;

private:
    bool inside(int x, int y) const { return readable_ && x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::uint32_t fixAlpha(std::uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }
    void touch() { ++version_; }

    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    bool readable_ = true;
    bool disposed_ = false;
    // Filled lazily from the texture after a GPU render, hence mutable.
    mutable std::vector<std::uint32_t> pixels_;
    // The renderer holding newer pixels than `pixels_`; it clears this
    // (by reading back) before it goes away.
    mutable OffscreenRenderer* gpuAhead_ = nullptr;
    std::uint64_t version_ = 1;
    int adoptedTexture_ = 0;
    std::weak_ptr<RenderContext> textureContext_;
    std::uint64_t id_;
    // What this picture counts in decodedBytesHeld(), until its pixels go.
    std::uint64_t decodedBytes_ = 0;
    void countDecoded();
    void releaseDecoded();
};

}  // namespace fw
